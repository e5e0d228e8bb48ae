#pragma once
// Pointer events and the handler interfaces UI components implement. The event system sends each event
// to the first object, from the touched graphic's object up through its parents, that has an enabled
// component implementing the handler, and calls every such component on that object.

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Engine::UI {

class Graphic;

/// The graphic under a screen point.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    glm::vec2 screenPosition{0.0f};
    /// Position in the draw order (higher is on top).
    int depth = -1;
    bool IsValid() const { return gameObject != nullptr; }
};

/// The state of the finger as the handlers see it. Positions are screen pixels.
struct PointerEventData {
    glm::vec2 position{0.0f};
    /// Movement since the previous frame.
    glm::vec2 delta{0.0f};
    /// Where the press began.
    glm::vec2 pressPosition{0.0f};
    /// The graphic under the pointer now, and where the press began.
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// The object that took the press (its down handler, or its click handler when it has none).
    Ref<GameObject> pointerPress;
    /// The object the press landed on, handler or not.
    Ref<GameObject> rawPointerPress;
    /// The object that takes the drag of this press.
    Ref<GameObject> pointerDrag;
    /// The object the pointer is over (the top of the entered chain).
    Ref<GameObject> pointerEnter;
    /// A drag has begun (the finger moved past the threshold).
    bool dragging = false;
    /// Releasing over the pressed object now clicks it.
    bool eligibleForClick = false;
    /// Set by a handler that consumed the event.
    bool used = false;

    void Use() { used = true; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
/// Sent on release over the same object that took the press, unless a drag took the press away.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
/// Sent on press to the object that would take a drag.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
/// Sent when the event system's selected object becomes this one.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(PointerEventData& eventData) = 0;
};
/// Sent when the selection moves away from this object.
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(PointerEventData& eventData) = 0;
};

/// Finding and calling handlers.
class ExecuteEvents {
public:
    /// True when `go` has an enabled component implementing H.
    template <class H>
    static bool CanHandle(const GameObject& go) {
        for (const auto& c : go.Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
        return false;
    }
    /// The first object from `go` up through its parents that can handle H, or null.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (; go; go = go->transform->Parent() ? go->transform->Parent()->gameObject : nullptr)
            if (CanHandle<H>(*go)) return go;
        return nullptr;
    }
    /// Calls `call(handler)` on every enabled H of `go`; false when there is none. A component disabled
    /// by an earlier handler in the same call is skipped.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& call) {
        if (!go || !go->ActiveInHierarchy()) return false;
        bool any = false;
        for (size_t i = 0; i < go->Components().size(); ++i) {
            Component* c = go->Components()[i].get();
            auto* h = dynamic_cast<H*>(c);
            if (!h || !c->IsActiveAndEnabled()) continue;
            call(*h);
            any = true;
        }
        return any;
    }
    /// Executes on GetEventHandler<H>(go); returns the object that handled it, or null.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, std::forward<F>(call));
        return target;
    }
};

}  // namespace Engine::UI
