#pragma once
// Runs one runner level: starts it, finishes it as a success or a failure, moves the persisted level
// counter and has the next level prepared by the active level controller. Other components reach the
// shared runner controllers through it (GameManager::Instance->gameplayController).
//
// IsActive is true from StartGameplay until FinishGameplay clears it, at the start of the finish and
// before its delay, so the runner stops reacting at once while the finish event comes later.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/FlowContracts.h"

namespace Casual::Scripts {
class CurrencyController;
}

namespace Game {

class RunnerUpgradeController;
class MaskCollectionController;
class ParticlePoolController;
class BonusGateData;
class RunnerSettings;

class GameplayController : public Engine::Component {
public:
    /// Which controller builds and orders the levels.
    enum class LevelType : int32_t {
        Runner = 0,  ///< built at run time from layout text by the level controller
        Scene = 1,   ///< authored as scenes, driven by the scene level controller
    };

    /// Run by SkipLevel (may be empty).
    std::function<void()> OnLevelSkipped;
    LevelType levelType = LevelType::Runner;
    Engine::Ref<LevelControllerBase> levelController;
    Engine::Ref<CameraControllerBase> cameraController;
    Engine::Ref<PlayerRankSystemBase> playerRankSystem;
    Engine::Ref<Casual::Scripts::CurrencyController> mainCurrency;
    Engine::Ref<SceneLevelControllerBase> sceneLevelController;
    Engine::Ref<RunnerUpgradeController> runnerUpgradeController;
    Engine::Ref<MaskCollectionController> maskCollectionController;
    Engine::Ref<ParticlePoolController> particlePoolController;
    std::shared_ptr<BonusGateData> bonusGateData;
    /// Written by the skin selection scene's controller when that scene is created.
    Engine::Ref<SkinSelectionSceneControllerBase> skinSelectionSceneController;
    std::shared_ptr<RunnerSettings> runnerSettings;
    /// The attribution account's event token for a won level (six characters).
    std::string levelWinEventToken = "lvwn6x";
    /// The gold the level being finished paid at its end, stored with the advanced level counter (the
    /// accepted offer, a points level's result); 0 from the start of each level and for a level won
    /// another way (a skip, a debug jump). The success panel shows it and the multiplier multiplies it.
    double levelReward = 0.0;

    /// True while a runner level is being played.
    bool IsActive() const { return _isActive; }
    void SetIsActive(bool active) { _isActive = active; }

    /// Sets IsActive, raises GameplayStarted and reports the start of the level to analytics.
    void StartGameplay();
    /// Clears IsActive and reports the end to analytics; on success reports the won level to
    /// attribution and advances the level. After `delay` seconds of game time: runs `onFinished` (may
    /// be empty), raises GameplayFinished(success) and plays the success or failure haptic.
    void FinishGameplay(bool success, float delay, std::function<void()> onFinished = {});
    /// Switches to the start camera and prepares the level at the current index.
    void NextLevel();
    /// Sets IsActive, then NextLevel.
    void RetryGameplay();
    /// NextLevel.
    void RestartLevel();
    /// Steps the level back, raises GameplayFinished(true) and plays the success haptic.
    void PrevLevel();
    /// Stores `value` as the level counter, recomputes the index and finishes a won level at once,
    /// which advances the counter to value + 1.
    void GotoLevel(int value);
    /// Advances the level as a won level does, without analytics or attribution; then OnLevelSkipped.
    void SkipLevel();
    /// Shows the leaderboard; `onFinishcallback` (may be empty) runs when it closes.
    void ShowLeaderboard(std::function<void()> onFinishcallback);

    /// The id of the runner level currently built, or nullopt (none built, or scene levels).
    std::optional<int> ActiveLevelId() const;

private:
    void AdvanceLevel();
    /// The runner level controller, or null after an error line when nothing connected it.
    LevelControllerBase* Levels() const;

    bool _isActive = false;
};

}  // namespace Game
