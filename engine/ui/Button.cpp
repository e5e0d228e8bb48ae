/*
 * Sends pointer clicks and scripted presses through one interactability check, so onClick is
 * raised only when that check passes.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Engine::UI::Button, "Button") {
    type.Base<Engine::UI::Selectable>();
}

namespace Engine::UI {

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace Engine::UI
