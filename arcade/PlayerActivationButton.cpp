/*
 * Drives a pair of lights from the activation events of one pad, passing every change through
 * ShowGreen so that both are set together.
 */
#include "arcade/PlayerActivationButton.h"

#include "arcade/ActivationArea.h"
#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(ArcadeIdle::Scripts::PlayerActivationButton, "PlayerActivationButton") {
    using T = ArcadeIdle::Scripts::PlayerActivationButton;
    type.Base<Engine::Component>()
        .Field("red", &T::red)
        .Field("green", &T::green)
        .Field("activationArea", &T::activationArea);
}

namespace ArcadeIdle::Scripts {

void PlayerActivationButton::Awake() {
    // Set before the pad is looked up, so the lights start in a known state even when no pad is
    // assigned.
    ShowGreen(false);
    if (ActivationArea* area = activationArea.Get()) {
        area->areaActivated.Subscribe([this] { ShowGreen(true); }, this);
        area->areaDeActivated.Subscribe([this] { ShowGreen(false); }, this);
    }
}

void PlayerActivationButton::ShowGreen(bool on) {
    if (Engine::GameObject* r = red.Get()) r->SetActive(!on);
    if (Engine::GameObject* g = green.Get()) g->SetActive(on);
}

}  // namespace ArcadeIdle::Scripts
