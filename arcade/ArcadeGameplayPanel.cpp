/*
 * Connects the HUD's buttons to the game flow and to the tutorial's events. Awake makes all
 * subscriptions and OnDestroy removes those on the shared events. SetHighlight is the one place
 * that switches the upgrade button's ring and pointer, and the ring's active flag doubles as the
 * highlighted state that OnUpgradeClicked reads. The skins button is tested both in OnShowPanel
 * and in CheckSkinButton, because the tutorial can advance while the panel is already open.
 */
#include "arcade/ArcadeGameplayPanel.h"

#include <algorithm>

#include "arcade/TutorialEventManager.h"
#include "arcade/VirtualJoystick.h"
#include "arcade/tutorial/Tutorial.h"
#include "arcade/tutorial/TutorialManager.h"
#include "arcade/upgrades/ArcadeInfoPanelController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/EventManager.h"
#include "game/GameManager.h"

MM_REFLECT(ArcadeIdle::Scripts::ArcadeGameplayPanel, "ArcadeGameplayPanel") {
    using T = ArcadeIdle::Scripts::ArcadeGameplayPanel;
    type.Base<UI::UIPanel>()
        .Field("nextLevel", &T::nextLevel)
        .Field("zoomButton", &T::zoomButton)
        .Field("skinSelectionButton", &T::skinSelectionButton)
        .Field("arcadeUpgradeButton", &T::arcadeUpgradeButton)
        .Field("arcadeUpgradeButtonAnimator", &T::arcadeUpgradeButtonAnimator)
        .Field("arcadeUpgradeButtonTutorial", &T::arcadeUpgradeButtonTutorial)
        .Field("arcadeInfoPanelController", &T::arcadeInfoPanelController)
        .Field("joystick", &T::joystick);
}

namespace ArcadeIdle::Scripts {

void ArcadeGameplayPanel::Awake() {
    if (Engine::UI::Button* upgrade = arcadeUpgradeButton.Get()) {
        upgrade->onClick.Subscribe([this] { OnUpgradeClicked(); }, this);
        upgrade->gameObject->SetActive(false);
    }
    // The rest position must be read before the SetHighlight call below, which writes _pointerRest
    // back to the pointer and would otherwise move it to (0, 0).
    if (Engine::GameObject* pointer = arcadeUpgradeButtonTutorial.Get())
        if (auto* rect = Engine::UI::RectTransform::Of(*pointer)) _pointerRest = rect->anchoredPosition;
    SetHighlight(false);
    Game::EventManager::ArcadeUpgradePanelUnlocked.Subscribe(this, &ArcadeGameplayPanel::ShowUpgradeButton);
    OpenUpgradePanelTutorial::OpenUpgradePanelTutorialStarted.Subscribe(
        this, &ArcadeGameplayPanel::HighlightUpgradeButton);
    if (Engine::UI::Button* zoom = zoomButton.Get())
        zoom->onClick.Subscribe([this] { OnZoomClicked(); }, this);
    if (Engine::UI::Button* skins = skinSelectionButton.Get())
        skins->onClick.Subscribe(
            [] {
                if (Game::GameManager* manager = Game::GameManager::Instance) manager->LoadSkinSelection();
            },
            this);
    Managers::TutorialEventManager::TutorialFinished.Subscribe(this, &ArcadeGameplayPanel::CheckSkinButton);
    Engine::UI::Button* leave = nextLevel.Get();
    // The leave button is wired last, so when it is missing this return skips nothing but its own
    // click handler.
    if (!leave) {
        Engine::Log::Error("ArcadeGameplayPanel '", gameObject->Path(), "': nextLevel is not set");
        return;
    }
    leave->onClick.Subscribe(
        [] {
            if (Game::GameManager* manager = Game::GameManager::Instance) manager->UnloadArcadeIdle();
        },
        this);
}

void ArcadeGameplayPanel::OnDestroy() {
    // These events outlive the panel, so a subscription left behind would call into a destroyed
    // object. CheckSkinButton may already have removed its own.
    Game::EventManager::ArcadeUpgradePanelUnlocked.Unsubscribe(this, &ArcadeGameplayPanel::ShowUpgradeButton);
    Managers::TutorialEventManager::TutorialFinished.Unsubscribe(this, &ArcadeGameplayPanel::CheckSkinButton);
    OpenUpgradePanelTutorial::OpenUpgradePanelTutorialStarted.Unsubscribe(
        this, &ArcadeGameplayPanel::HighlightUpgradeButton);
}

void ArcadeGameplayPanel::ShowUpgradeButton() {
    if (Engine::UI::Button* upgrade = arcadeUpgradeButton.Get()) upgrade->gameObject->SetActive(true);
}

void ArcadeGameplayPanel::OnUpgradeClicked() {
    if (auto* info = arcadeInfoPanelController.Get()) info->ShowPanel();
    // The highlight is tested before it is cleared, since clearing it switches off the ring that
    // holds the state. A press outside the tutorial step opens the info panel and reports nothing.
    if (!IsUpgradeButtonHighlighted()) return;
    Managers::TutorialEventManager::OnUpgradeButtonClicked();
    SetHighlight(false);
}

void ArcadeGameplayPanel::HighlightUpgradeButton() {
    SetHighlight(true);
}

// The state is the ring's own active flag, with no separate field to keep in step. With no ring
// wired this is false, whatever the pointer shows.
bool ArcadeGameplayPanel::IsUpgradeButtonHighlighted() const {
    const Engine::GameObject* ring = arcadeUpgradeButtonAnimator.Get();
    return ring && ring->ActiveSelf();
}

// Safe to repeat with the same value: both endless tweens are stopped first, then scale and
// position return to their rest values, so a new pulse never starts from a half-finished one.
void ArcadeGameplayPanel::SetHighlight(bool on) {
    _highlightTween.Kill();
    _pointerTween.Kill();
    if (Engine::GameObject* ring = arcadeUpgradeButtonAnimator.Get()) {
        ring->SetActive(on);
        ring->transform->SetLocalScale(glm::vec3(1.0f));
        // The ring swells from scale 1 to 1.15 in 0.4 seconds and shrinks back in the next 0.4,
        // without end until SetHighlight kills the tween.
        if (on)
            _highlightTween = Engine::DOScale(ring->transform, 1.15f, 0.4f)
                                  .SetLoops(-1, Engine::LoopType::Yoyo)
                                  .SetUpdate(true);
    }
    if (Engine::GameObject* pointer = arcadeUpgradeButtonTutorial.Get()) {
        pointer->SetActive(on);
        // The pointer bobs over the button, from its authored place.
        Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(*pointer);
        if (!rect) return;
        rect->SetAnchoredPosition(_pointerRest);
        if (on) {
            // The callback holds a Ref and a copy of the rest position, so each step looks the
            // pointer up again and does nothing once it is gone. The offset is added to the fixed
            // rest position, from 0 up to 30 and back, so the bob cannot drift.
            Engine::Ref<Engine::UI::RectTransform> bob(rect);
            const glm::vec2 rest = _pointerRest;
            _pointerTween = Engine::DOVirtual::Float(
                                0.0f, 30.0f, 0.4f,
                                [bob, rest](float dy) {
                                    if (Engine::UI::RectTransform* r = bob.Get())
                                        r->SetAnchoredPosition(rest + glm::vec2(0.0f, dy));
                                },
                                this)
                                .SetLoops(-1, Engine::LoopType::Yoyo)
                                .SetUpdate(true);
        }
    }
}

void ArcadeGameplayPanel::CheckSkinButton(int id) {
    // The tutorial counts the finished step in its own handler of this event, which may run after this
    // one: step `id` done means at least id + 1 steps completed.
    if (std::max(Managers::TutorialManager::unlockIndex, id + 1) < SkinButtonIndex) return;
    if (Engine::UI::Button* skins = skinSelectionButton.Get()) skins->gameObject->SetActive(true);
    // The condition has been met, so later finished steps need no test; OnShowPanel sets the
    // button itself on each later showing.
    Managers::TutorialEventManager::TutorialFinished.Unsubscribe(this, &ArcadeGameplayPanel::CheckSkinButton);
}

void ArcadeGameplayPanel::OnZoomClicked() {
    // The index only grows and the camera wraps it. With the three default distances the first
    // press sends 3, and 3 mod 3 = 0 picks 14; the next sends 4 and picks 20.
    ++_isZoomIndex;
    Game::EventManager::OnArcadeZoomStateChanged(_isZoomIndex);
    GetWorld().Get<Engine::Analytics>().DesignEvent(ZoomEvent);
}

void ArcadeGameplayPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    if (Engine::UI::Button* skins = skinSelectionButton.Get())
        skins->gameObject->SetActive(Managers::TutorialManager::unlockIndex >= SkinButtonIndex);
    Engine::UI::Button* leave = nextLevel.Get();
    if (!leave) return;
    leave->gameObject->SetActive(false);
    // A timer left from an earlier showing would reveal the button too soon: shown at 0 and again
    // at 2 seconds, the old timer would fire at 3 instead of 5.
    _leaveButtonTween.Kill();
    Engine::Ref<Engine::GameObject> button(leave->gameObject);
    _leaveButtonTween = Engine::DOVirtual::DelayedCall(
        LeaveButtonDelay,
        [button] {
            if (Engine::GameObject* go = button.Get()) go->SetActive(true);
        },
        this, true);
}

}  // namespace ArcadeIdle::Scripts
