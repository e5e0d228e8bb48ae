#include "arcade/ArcadeGameplayPanel.h"

#include "arcade/TutorialEventManager.h"
#include "arcade/VirtualJoystick.h"
#include "arcade/tutorial/TutorialManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "game/EventManager.h"
#include "game/GameManager.h"

MM_REFLECT(ArcadeIdle::Scripts::ArcadeGameplayPanel, "ArcadeGameplayPanel") {
    using T = ArcadeIdle::Scripts::ArcadeGameplayPanel;
    type.Base<UI::UIPanel>()
        .Field("nextLevel", &T::nextLevel)
        .Field("zoomButton", &T::zoomButton)
        .Field("skinSelectionButton", &T::skinSelectionButton)
        .Field("joystick", &T::joystick);
}

namespace ArcadeIdle::Scripts {

void ArcadeGameplayPanel::Awake() {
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
    Managers::TutorialEventManager::TutorialFinished.Unsubscribe(this, &ArcadeGameplayPanel::CheckSkinButton);
}

void ArcadeGameplayPanel::CheckSkinButton(int) {
    // The tutorial counts the finished step in its own handler of the same event, which may run after
    // this one: the test waits for the end of the frame's raises.
    Engine::Ref<ArcadeGameplayPanel> self(this);
    _skinCheck.Kill();
    _skinCheck = Engine::DOVirtual::DelayedCall(
        0.0f,
        [self] {
            ArcadeGameplayPanel* panel = self.Get();
            if (!panel || Managers::TutorialManager::unlockIndex < SkinButtonIndex) return;
            if (Engine::UI::Button* skins = panel->skinSelectionButton.Get())
                skins->gameObject->SetActive(true);
            Managers::TutorialEventManager::TutorialFinished.Unsubscribe(
                panel, &ArcadeGameplayPanel::CheckSkinButton);
        },
        this, true);
}

void ArcadeGameplayPanel::OnZoomClicked() {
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
