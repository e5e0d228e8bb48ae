#pragma once
// The arcade HUD, the panel of the ArcadeIdle state: the joystick the player walks with, the zoom button
// and the leave button, which takes the player back to the menu (GameManager::UnloadArcadeIdle). Each
// time the panel is shown the leave button stays hidden for LeaveButtonDelay seconds of real time, so a
// tap meant for the runner's last screen cannot end the visit at once. Each zoom press steps the zoom
// index (from 2) and raises ArcadeZoomStateChanged with it; the camera picks its distance from it. The
// skins button opens the skin selection (GameManager::LoadSkinSelection); it is shown from the start,
// as the arcade has no tutorial step to wait for.

#include "engine/tween/Tween.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
}

namespace ArcadeIdle::Scripts {

class VirtualJoystick;

class ArcadeGameplayPanel : public ::UI::UIPanel {
public:
    /// Real seconds the leave button stays hidden after the panel is shown.
    static constexpr float LeaveButtonDelay = 3.0f;

    /// The analytics design event of a zoom press.
    static constexpr const char* ZoomEvent = "ZoomButton";

    /// The leave button, wired when the panel is created.
    Engine::Ref<Engine::UI::Button> nextLevel;
    /// The zoom button, wired when the panel is created.
    Engine::Ref<Engine::UI::Button> zoomButton;
    /// The skins button, wired when the panel is created.
    Engine::Ref<Engine::UI::Button> skinSelectionButton;
    /// The on-screen joystick (live while the panel is shown).
    Engine::Ref<VirtualJoystick> joystick;

    /// The zoom index of the last press (2 before the first).
    int ZoomIndex() const { return _isZoomIndex; }

    /// Wires the leave and zoom buttons.
    void Awake() override;
    /// Shows the panel, hides the leave button and shows it again after LeaveButtonDelay real seconds.
    void OnShowPanel() override;

private:
    void OnZoomClicked();

    Engine::Tween _leaveButtonTween;
    int _isZoomIndex = 2;
};

}  // namespace ArcadeIdle::Scripts
