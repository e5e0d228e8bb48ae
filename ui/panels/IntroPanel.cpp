/*
 * Starts a delayed call when shown and kills it when hidden, so leaving the intro early cannot
 * move the game to Loading afterwards.
 */
#include "ui/panels/IntroPanel.h"

#include "engine/core/ReflectionBuilder.h"
#include "game/GameManager.h"

MM_REFLECT(UI::Panels::IntroPanel, "IntroPanel") {
    type.Base<UI::UIPanel>();
}

namespace UI::Panels {

void IntroPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    // Showing the panel again restarts the wait instead of leaving two calls pending.
    _loadingCall.Kill();
    _loadingCall = Engine::DOVirtual::DelayedCall(
        IntroSeconds,
        [] {
            if (Game::GameManager* manager = Game::GameManager::Instance) manager->ShowLoading();
        },
        this);
}

void IntroPanel::OnHidePanel(bool faded) {
    _loadingCall.Kill();
    UIPanel::OnHidePanel(faded);
}

}  // namespace UI::Panels
