#pragma once
// A pool of thrown notes (see util/GenericPool.h for the rules every pool follows): notes are instances
// of the `poolObject` prefab, handed out active under the given parent and taken back inactive under
// `poolParent`, so a whole run reuses a handful of objects. A pool can be filled ahead with `poolSize`
// inactive notes; a Static pool that runs out grows anyway and says so once.

#include "runner/play/ThrowMoney.h"
#include "util/GenericPool.h"

namespace Game {

class MoneyPool : public Tools::BasicPool<ThrowMoney, Engine::PrefabRef> {
public:
    /// A note, active, scaled to the template's scale and a child of `parent` (its local pose kept);
    /// null (logged) when the template is bad.
    ThrowMoney* GetObjectFromPool(Engine::Transform* parent);
    /// Takes a note back: inactive, on the free stack, under `poolParent`; a second return is harmless.
    void ReturnObjectToPool(ThrowMoney* note);

    /// Free notes now.
    int FreeCount() const { return static_cast<int>(IdleCount()); }

protected:
    /// New notes fly on the notes' layer and know their pool.
    void OnCreated(ThrowMoney& note) override;

private:
    bool _reportedGrowth = false;
};

}  // namespace Game
