#pragma once
// Objects registered by handle, in the order they were added: systems keep the components they track
// here (live cameras, enabled canvases) so finding them does not walk the scene graph. Destroyed
// objects are skipped when read and pruned on the next removal.

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

template <class T>
class RefSet {
public:
    /// Adds `item` unless it is already in.
    void Add(T& item) {
        const Ref<T> ref(&item);
        if (std::find(_items.begin(), _items.end(), ref) == _items.end()) _items.push_back(ref);
    }
    /// Removes `item` (and every destroyed object).
    void Remove(T& item) {
        const Handle h = item.GetHandle();
        std::erase_if(_items, [h](const Ref<T>& r) { return r.GetHandle() == h || !r; });
    }
    /// The objects still alive, in the order they were added.
    std::vector<T*> Live() const {
        std::vector<T*> out;
        out.reserve(_items.size());
        for (const Ref<T>& r : _items)
            if (T* item = r.Get()) out.push_back(item);
        return out;
    }

private:
    std::vector<Ref<T>> _items;
};

}  // namespace Engine
