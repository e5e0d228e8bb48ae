/*
 * Target prefers the button set in the field and otherwise looks up the Button on its own object
 * at each call.
 */
#include "ui/components/BackAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Button.h"

MM_REFLECT(UI::BackAction, "BackAction") {
    type.Base<Engine::Component>().Field("button", &UI::BackAction::button);
}

namespace UI {

Engine::UI::Button* BackAction::Target() const {
    if (button) return button.Get();
    return gameObject->GetComponent<Engine::UI::Button>();
}

}  // namespace UI
