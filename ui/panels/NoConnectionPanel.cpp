/*
 * Wires the retry button once, in Awake, to a new connection check. The GameManager instance is
 * looked up at each click, so a click while there is none does nothing.
 */
#include "ui/panels/NoConnectionPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"

MM_REFLECT(UI::Panels::NoConnectionPanel, "NoConnectionPanel") {
    type.Base<UI::UIPanel>().Field("retryConnectionButton",
                                   &UI::Panels::NoConnectionPanel::retryConnectionButton);
}

namespace UI::Panels {

void NoConnectionPanel::Awake() {
    Engine::UI::Button* button = retryConnectionButton.Get();
    // A missing button is logged because this panel would then offer no way to repeat the check.
    if (!button) {
        Engine::Log::Error("NoConnectionPanel '", gameObject->Path(), "': retryConnectionButton is not set");
        return;
    }
    button->onClick.Subscribe(
        [] {
            if (Game::GameManager* manager = Game::GameManager::Instance)
                manager->CheckConnectionAndStartGameplay();
        },
        this);
}

}  // namespace UI::Panels
