#pragma once
// Fast answers to "is this component a rect transform / graphic / layout element ...?" for the per-frame
// UI passes. The roles of each dynamic type are found once with dynamic_cast and cached by the type, so
// a pass costs one typeid per component instead of a failed dynamic_cast per role.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine::UI {

class Canvas;
class CanvasGroup;
class Graphic;
class ICanvasElement;
class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;
class RectMask2D;
class RectTransform;
class Selectable;

/// Roles a component type can have.
enum UiKind : uint32_t {
    KindRectTransform = 1u << 0,
    KindGraphic = 1u << 1,
    KindCanvasGroup = 1u << 2,
    KindRectMask = 1u << 3,
    KindCanvas = 1u << 4,
    KindSelectable = 1u << 5,
    KindLayoutElement = 1u << 6,
    KindLayoutController = 1u << 7,
    KindLayoutSelfController = 1u << 8,
    KindLayoutIgnorer = 1u << 9,
    KindCanvasElement = 1u << 10,
};

/// The roles of `c`'s dynamic type (cached per type).
uint32_t UiKindsOf(const Component& c);

/// `c` as T when its type has that role, else null. T is one of the role types above.
template <class T>
T* UiCast(Component* c);
template <>
RectTransform* UiCast<RectTransform>(Component* c);
template <>
Graphic* UiCast<Graphic>(Component* c);
template <>
CanvasGroup* UiCast<CanvasGroup>(Component* c);
template <>
RectMask2D* UiCast<RectMask2D>(Component* c);
template <>
Canvas* UiCast<Canvas>(Component* c);
template <>
Selectable* UiCast<Selectable>(Component* c);
template <>
ILayoutElement* UiCast<ILayoutElement>(Component* c);
template <>
ILayoutController* UiCast<ILayoutController>(Component* c);
template <>
ILayoutIgnorer* UiCast<ILayoutIgnorer>(Component* c);
template <>
ICanvasElement* UiCast<ICanvasElement>(Component* c);

/// The first component of role T on `go` (whether enabled or not), or null.
template <class T>
T* FindUi(const GameObject& go) {
    for (const auto& c : go.Components())
        if (T* t = UiCast<T>(c.get())) return t;
    return nullptr;
}

}  // namespace Engine::UI
