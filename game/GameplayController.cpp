/*
 * Carries a level from preparation through start to finish, handing the level work to the runner
 * or the scene level controller according to levelType. A win asks that controller to advance at
 * once, while the GameplayFinished event, which GameManager turns into its finish state, follows
 * after a delay. NextLevel prepares a level without advancing, so the same call serves after a win
 * and after a loss. The active flag and levelReward are shared by these steps.
 */
#include "game/GameplayController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/RequiredLink.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tween.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/LevelSaveData.h"

namespace Game {

MM_REFLECT(GameplayController, "GameplayController") {
    type.Base<Engine::Component>()
        .Field("levelType", &GameplayController::levelType)
        .Field("levelController", &GameplayController::levelController, Engine::FieldRequired)
        .Field("cameraController", &GameplayController::cameraController, Engine::FieldRequired)
        .Field("playerRankSystem", &GameplayController::playerRankSystem)
        .Field("sceneLevelController", &GameplayController::sceneLevelController)
        .Field("skinSelectionSceneController", &GameplayController::skinSelectionSceneController)
        .Field("levelWinEventToken", &GameplayController::levelWinEventToken);
}

namespace {

std::string LevelText() {
    return std::to_string(Save::LevelSaveData::GetLevel());
}

// Plays a haptic unless vibration is switched off.
void PlayHaptic(Engine::World& world, Engine::HapticType type) {
    if (GameManager::IsVibrationEnabled()) world.Get<Engine::Haptics>().Play(type);
}

}  // namespace

void GameplayController::StartGameplay() {
    // Flag and reward are set before the event, so its listeners already see a running level with
    // no reward.
    _isActive = true;
    levelReward = 0.0;
    EventManager::OnGameplayStarted();
    GetWorld().Get<Engine::Analytics>().ProgressionEvent(Engine::ProgressionStatus::Start, LevelText());
}

LevelControllerBase* GameplayController::Levels() const {
    return Engine::RequiredLink(levelController, *this, "GameplayController.levelController");
}

void GameplayController::AdvanceLevel() {
    switch (levelType) {
        case LevelType::Runner:
            if (LevelControllerBase* c = Levels()) c->IncreaseLevel(false);
            break;
        case LevelType::Scene:
            if (SceneLevelControllerBase* c = sceneLevelController.Get()) c->IncreaseLevel();
            break;
    }
}

void GameplayController::FinishGameplay(bool success, float delay, std::function<void()> onFinished) {
    _isActive = false;
    Engine::World& world = GetWorld();
    // Read before AdvanceLevel, so analytics and the win event name the level just played:
    // finishing level 7 sends "7" even if the counter then moves on.
    const std::string level = LevelText();
    world.Get<Engine::Analytics>().ProgressionEvent(
        success ? Engine::ProgressionStatus::Complete : Engine::ProgressionStatus::Fail, level);
    if (success) {
        world.Get<Engine::Attribution>().TrackEvent(levelWinEventToken, {{"value", level}});
        AdvanceLevel();
    } else {
        levelReward = 0.0;
    }
    Engine::DOVirtual::DelayedCall(
        delay,
        [this, success, onFinished = std::move(onFinished)] {
            // The caller's callback runs before the event, so its work is done by the time
            // GameManager reacts with a finish state.
            if (onFinished) onFinished();
            EventManager::OnGameplayFinished(success);
            PlayHaptic(GetWorld(), success ? Engine::HapticType::Success : Engine::HapticType::Failure);
        },
        this);
}

void GameplayController::NextLevel() {
    if (CameraControllerBase* camera = cameraController.Get()) camera->ActivateStartCamera();
    switch (levelType) {
        case LevelType::Runner:
            if (LevelControllerBase* c = Levels()) c->PrepareNewLevel();
            break;
        case LevelType::Scene:
            if (SceneLevelControllerBase* c = sceneLevelController.Get()) c->PrepareNewLevel({});
            break;
    }
}

void GameplayController::RetryGameplay() {
    // Unlike StartGameplay, this sets the flag without raising GameplayStarted, sending a start
    // event to analytics or clearing levelReward.
    _isActive = true;
    NextLevel();
}

void GameplayController::RestartLevel() {
    NextLevel();
}

void GameplayController::PrevLevel() {
    switch (levelType) {
        case LevelType::Runner:
            if (LevelControllerBase* c = Levels()) c->DecreaseLevel();
            break;
        case LevelType::Scene:
            if (SceneLevelControllerBase* c = sceneLevelController.Get()) c->DecreaseLevel();
            break;
        default:
            return;
    }
    // Announces a win directly instead of through FinishGameplay, whose AdvanceLevel would work
    // against the step back. No progression event is sent here.
    EventManager::OnGameplayFinished(true);
    PlayHaptic(GetWorld(), Engine::HapticType::Success);
}

void GameplayController::GotoLevel(int value) {
    levelReward = 0.0;
    Save::LevelSaveData::SetLevel(value);
    switch (levelType) {
        case LevelType::Runner:
            if (LevelControllerBase* c = Levels()) c->CalculateCurrentLevelIndex();
            break;
        case LevelType::Scene:
            if (SceneLevelControllerBase* c = sceneLevelController.Get()) c->CalculateCurrentLevelIndex();
            break;
    }
    // The finish goes to the controller linked in the manager when there is one, the same one
    // whose active flag IsGameplayUnderWay reads; it may differ from this object. Finishing as a
    // win also advances: GotoLevel(7) reports level 7 as complete, then calls IncreaseLevel.
    GameplayController* target = this;
    if (GameManager::Instance)
        if (GameplayController* managed = GameManager::Instance->gameplayController.Get()) target = managed;
    target->FinishGameplay(true, 0.0f);
}

void GameplayController::SkipLevel() {
    // Advances without a finish event, analytics or preparation; what follows is up to
    // OnLevelSkipped.
    AdvanceLevel();
    if (OnLevelSkipped) OnLevelSkipped();
}

void GameplayController::ShowLeaderboard(std::function<void()> onFinishcallback) {
    PlayerRankSystemBase* rank = playerRankSystem.Get();
    // Without a rank system the callback is not run, so callers cannot rely on it to continue.
    if (!rank) return;
    rank->gameObject->SetActive(true);
    rank->StartLeaderboard(std::move(onFinishcallback));
}

std::optional<int> GameplayController::ActiveLevelId() const {
    // An empty result can mean a scene level as well as a missing level controller.
    if (levelType != LevelType::Runner) return std::nullopt;
    if (LevelControllerBase* c = Levels()) return c->ActiveLevelId();
    return std::nullopt;
}

}  // namespace Game
