#pragma once
// The arcade HUD, the panel of the ArcadeIdle state: the joystick the player walks with, the zoom button
// and the leave button, which takes the player back to the menu (GameManager::UnloadArcadeIdle). Each
// time the panel is shown the leave button stays hidden for LeaveButtonDelay seconds of real time, so a
// tap meant for the runner's last screen cannot end the visit at once. Each zoom press steps the zoom
// index (from 2) and raises ArcadeZoomStateChanged with it; the camera picks its distance from it. The
// skins button opens the skin selection (GameManager::LoadSkinSelection); it is shown from the start,
// as the arcade has no tutorial step to wait for.
//
// The upgrade button stays hidden until the upgrade menu is unlocked (bus ArcadeUpgradePanelUnlocked) and
// opens the upgrade info panel. The tutorial can highlight it (HighlightUpgradeButton: a pulsing ring and
// a pointer); a press while highlighted reports TutorialEventManager::OnUpgradeButtonClicked and ends the
// highlight.

#include <glm/vec2.hpp>

#include "engine/tween/Tween.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
}

namespace ArcadeIdle::Upgrade::Scripts {
class ArcadeInfoPanelController;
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
    /// The upgrade button: hidden until the upgrade menu is unlocked, opens the info panel.
    Engine::Ref<Engine::UI::Button> arcadeUpgradeButton;
    /// The upgrade button's highlight (a ring behind it); active while the tutorial points at the button.
    Engine::Ref<Engine::GameObject> arcadeUpgradeButtonAnimator;
    /// The pointer at the upgrade button, shown with the highlight.
    Engine::Ref<Engine::GameObject> arcadeUpgradeButtonTutorial;
    /// The upgrade info panel.
    Engine::Ref<::ArcadeIdle::Upgrade::Scripts::ArcadeInfoPanelController> arcadeInfoPanelController;
    /// The on-screen joystick (live while the panel is shown).
    Engine::Ref<VirtualJoystick> joystick;

    /// The zoom index of the last press (2 before the first).
    int ZoomIndex() const { return _isZoomIndex; }

    /// Turns the upgrade button's highlight and pointer on (the tutorial's "open the upgrade menu" step).
    void HighlightUpgradeButton();
    /// True while the upgrade button is highlighted.
    bool IsUpgradeButtonHighlighted() const;

    /// Wires the leave, zoom and upgrade buttons.
    void Awake() override;
    void OnDestroy() override;
    /// Shows the panel, hides the leave button and shows it again after LeaveButtonDelay real seconds.
    void OnShowPanel() override;

private:
    void OnZoomClicked();
    void OnUpgradeClicked();
    void ShowUpgradeButton();
    void SetHighlight(bool on);

    Engine::Tween _leaveButtonTween;
    Engine::Tween _highlightTween;
    Engine::Tween _pointerTween;
    glm::vec2 _pointerRest{0.0f};  // the pointer's authored anchored position, where each bob starts
    int _isZoomIndex = 2;
};

}  // namespace ArcadeIdle::Scripts
