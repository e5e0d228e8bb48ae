#pragma once
// The arcade HUD, the panel of the ArcadeIdle state: the joystick the player walks with, the zoom button
// and the leave button, which takes the player back to the menu (GameManager::UnloadArcadeIdle). Each
// time the panel is shown the leave button stays hidden for LeaveButtonDelay seconds of real time, so a
// tap meant for the runner's last screen cannot end the visit at once. Each zoom press steps the zoom
// index (from 2) and raises ArcadeZoomStateChanged with it; the camera picks its distance from it. The
// skins button opens the skin selection (GameManager::LoadSkinSelection); it shows once the factory's
// tutorial has reached SkinButtonIndex completed steps (tested when the panel is shown and after every
// finished step until it holds).
//
// The upgrade button stays hidden until the upgrade menu is unlocked (bus ArcadeUpgradePanelUnlocked) and
// opens the upgrade info panel. The tutorial's "open the upgrade menu" step highlights it
// (OpenUpgradePanelTutorialStarted → HighlightUpgradeButton: a pulsing ring and a pointer); a press while
// highlighted reports TutorialEventManager::OnUpgradeButtonClicked and ends the highlight.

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

    /// Completed tutorial steps from which the skins button shows.
    static constexpr int SkinButtonIndex = 20;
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

    /// Wires the leave, zoom and upgrade buttons, the upgrade highlight and the skins button's test.
    void Awake() override;
    void OnDestroy() override;
    /// Shows the panel, hides the leave button and shows it again after LeaveButtonDelay real seconds, and
    /// shows the skins button exactly when the tutorial has reached SkinButtonIndex.
    void OnShowPanel() override;

private:
    void OnZoomClicked();
    void OnUpgradeClicked();
    void ShowUpgradeButton();
    void SetHighlight(bool on);
    /// TutorialFinished: shows the skins button once the tutorial has reached SkinButtonIndex.
    void CheckSkinButton(int id);

    Engine::Tween _leaveButtonTween;
    Engine::Tween _highlightTween;
    Engine::Tween _pointerTween;
    glm::vec2 _pointerRest{0.0f};  // the pointer's authored anchored position, where each bob starts
    int _isZoomIndex = 2;
};

}  // namespace ArcadeIdle::Scripts
