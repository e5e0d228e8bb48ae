#include "arcade/ArcadeGameplayPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"

MM_REFLECT(ArcadeIdle::Scripts::ArcadeGameplayPanel, "ArcadeGameplayPanel") {
    type.Base<UI::UIPanel>().Field("nextLevel", &ArcadeIdle::Scripts::ArcadeGameplayPanel::nextLevel);
}

namespace ArcadeIdle::Scripts {

void ArcadeGameplayPanel::Awake() {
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

void ArcadeGameplayPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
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
