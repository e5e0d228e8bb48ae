#pragma once
// The first panel after launch: one second after it is shown (game time) it moves the game to Loading.

#include "ui/UIPanel.h"

namespace UI::Panels {

class IntroPanel : public UIPanel {
public:
    /// Seconds of game time the intro stays before the loading panel.
    static constexpr float IntroSeconds = 1.0f;

    /// Shows the panel and schedules GameManager::ShowLoading.
    void OnShowPanel() override;
    /// Hides the panel and drops a pending move to Loading.
    void OnHidePanel(bool faded) override;

private:
    Engine::Tween _loadingCall;
};

}  // namespace UI::Panels
