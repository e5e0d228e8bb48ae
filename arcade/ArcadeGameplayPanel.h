#pragma once
// The arcade HUD, the panel of the ArcadeIdle state. Its leave button takes the player back to the menu
// (GameManager::UnloadArcadeIdle). Each time the panel is shown the leave button stays hidden for
// LeaveButtonDelay seconds of real time, so a tap meant for the runner's last screen cannot end the
// visit at once.

#include "engine/tween/Tween.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
}

namespace ArcadeIdle::Scripts {

class ArcadeGameplayPanel : public ::UI::UIPanel {
public:
    /// Real seconds the leave button stays hidden after the panel is shown.
    static constexpr float LeaveButtonDelay = 3.0f;

    /// The leave button, wired when the panel is created.
    Engine::Ref<Engine::UI::Button> nextLevel;

    /// Wires the leave button.
    void Awake() override;
    /// Shows the panel, hides the leave button and shows it again after LeaveButtonDelay real seconds.
    void OnShowPanel() override;

private:
    Engine::Tween _leaveButtonTween;
};

}  // namespace ArcadeIdle::Scripts
