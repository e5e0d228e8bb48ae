#include "engine/ui/UiKinds.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {
namespace {

// What one dynamic type is, and where its interface parts sit relative to its Component part. A complete
// object's layout is fixed by its type, so the offsets found on the first object hold for every object
// of that type.
struct TypeRoles {
    uint32_t kinds = 0;
    std::ptrdiff_t layoutElement = 0, layoutController = 0, layoutIgnorer = 0, canvasElement = 0;
};

template <class I>
std::ptrdiff_t OffsetOf(Component* c, I* part) {
    return part ? reinterpret_cast<char*>(part) - reinterpret_cast<char*>(c) : 0;
}

TypeRoles Classify(Component* p) {
    TypeRoles r;
    uint32_t& k = r.kinds;
    if (dynamic_cast<RectTransform*>(p)) k |= KindRectTransform;
    if (dynamic_cast<Graphic*>(p)) k |= KindGraphic;
    if (dynamic_cast<CanvasGroup*>(p)) k |= KindCanvasGroup;
    if (dynamic_cast<RectMask2D*>(p)) k |= KindRectMask;
    if (dynamic_cast<Canvas*>(p)) k |= KindCanvas;
    if (dynamic_cast<Selectable*>(p)) k |= KindSelectable;
    if (auto* e = dynamic_cast<ILayoutElement*>(p)) {
        k |= KindLayoutElement;
        r.layoutElement = OffsetOf(p, e);
    }
    if (auto* c = dynamic_cast<ILayoutController*>(p)) {
        k |= KindLayoutController;
        r.layoutController = OffsetOf(p, c);
    }
    if (dynamic_cast<ILayoutSelfController*>(p)) k |= KindLayoutSelfController;
    if (auto* i = dynamic_cast<ILayoutIgnorer*>(p)) {
        k |= KindLayoutIgnorer;
        r.layoutIgnorer = OffsetOf(p, i);
    }
    if (auto* e = dynamic_cast<ICanvasElement*>(p)) {
        k |= KindCanvasElement;
        r.canvasElement = OffsetOf(p, e);
    }
    return r;
}

// Roles by type: a direct-mapped table in front of a map. Keyed by the type's type_info object (a type
// seen through two type_info objects only gets two correct entries). Main thread only.
const TypeRoles& RolesOf(const Component& c) {
    struct Slot {
        const std::type_info* type = nullptr;
        const TypeRoles* roles = nullptr;
    };
    // type_info objects sit a few bytes apart in one section: a multiplicative hash spreads them over
    // the table, where the plain low bits would make neighbours collide.
    static Slot table[1024];
    static std::unordered_map<const std::type_info*, TypeRoles> all;
    const std::type_info* type = &typeid(c);
    const std::uint64_t key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type));
    Slot& slot = table[(key * 0x9E3779B97F4A7C15ull) >> 54];
    if (slot.type == type) return *slot.roles;
    auto it = all.find(type);
    if (it == all.end()) it = all.emplace(type, Classify(const_cast<Component*>(&c))).first;
    slot = {type, &it->second};
    return it->second;
}

template <class I>
I* At(Component* c, std::ptrdiff_t offset) {
    return reinterpret_cast<I*>(reinterpret_cast<char*>(c) + offset);
}

}  // namespace

uint32_t UiKindsOf(const Component& c) {
    return RolesOf(c).kinds;
}

// Component-derived roles are static casts once the role is known; interfaces sit at the type's offset.
template <>
RectTransform* UiCast<RectTransform>(Component* c) {
    return c && (UiKindsOf(*c) & KindRectTransform) ? static_cast<RectTransform*>(c) : nullptr;
}
template <>
Graphic* UiCast<Graphic>(Component* c) {
    return c && (UiKindsOf(*c) & KindGraphic) ? static_cast<Graphic*>(c) : nullptr;
}
template <>
CanvasGroup* UiCast<CanvasGroup>(Component* c) {
    return c && (UiKindsOf(*c) & KindCanvasGroup) ? static_cast<CanvasGroup*>(c) : nullptr;
}
template <>
RectMask2D* UiCast<RectMask2D>(Component* c) {
    return c && (UiKindsOf(*c) & KindRectMask) ? static_cast<RectMask2D*>(c) : nullptr;
}
template <>
Canvas* UiCast<Canvas>(Component* c) {
    return c && (UiKindsOf(*c) & KindCanvas) ? static_cast<Canvas*>(c) : nullptr;
}
template <>
Selectable* UiCast<Selectable>(Component* c) {
    return c && (UiKindsOf(*c) & KindSelectable) ? static_cast<Selectable*>(c) : nullptr;
}
template <>
ILayoutElement* UiCast<ILayoutElement>(Component* c) {
    if (!c) return nullptr;
    const TypeRoles& r = RolesOf(*c);
    return (r.kinds & KindLayoutElement) ? At<ILayoutElement>(c, r.layoutElement) : nullptr;
}
template <>
ILayoutController* UiCast<ILayoutController>(Component* c) {
    if (!c) return nullptr;
    const TypeRoles& r = RolesOf(*c);
    return (r.kinds & KindLayoutController) ? At<ILayoutController>(c, r.layoutController) : nullptr;
}
template <>
ILayoutIgnorer* UiCast<ILayoutIgnorer>(Component* c) {
    if (!c) return nullptr;
    const TypeRoles& r = RolesOf(*c);
    return (r.kinds & KindLayoutIgnorer) ? At<ILayoutIgnorer>(c, r.layoutIgnorer) : nullptr;
}
template <>
ICanvasElement* UiCast<ICanvasElement>(Component* c) {
    if (!c) return nullptr;
    const TypeRoles& r = RolesOf(*c);
    return (r.kinds & KindCanvasElement) ? At<ICanvasElement>(c, r.canvasElement) : nullptr;
}

}  // namespace Engine::UI
