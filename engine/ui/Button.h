#pragma once
// A selectable that raises `onClick` when a touch is released over it after going down on it (and no
// drag took the touch away), while it is interactable.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Button : public Selectable, public IPointerClickHandler {
public:
    /// Raised on every click.
    Event<> onClick;

    /// Clicks it from code: raises `onClick` when it is active and interactable; false when it is not.
    bool Press();

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace Engine::UI
