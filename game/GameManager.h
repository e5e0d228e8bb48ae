#pragma once
// The top-level state machine of the game. One instance lives in the main scene for the whole game; it
// owns the current GameState and is the only component that changes it, announces every change on the
// event bus, and loads the two additive scenes: the arcade factory and the skin selection.
//
// A change to a state pair listed in fadeTransitionList is played behind the full-screen fade: the bus
// event GameStateFaded hands the fade handler a continuation, and only when that is called are
// GameStateChanged raised and the change's callback run. Without a fade handler those changes never
// complete; an empty list makes every change immediate.
//
// The connection retry runs in real time (it ignores the time scale); every other delay is game time.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/FlowContracts.h"
#include "game/GameSettings.h"
#include "game/GameTypes.h"

namespace Engine {
struct AsyncOperation;
}

namespace Game {

class GameplayController;

/// A state change that plays behind the fade (UIManager's list uses the same records).
struct PanelTransition {
    GameState oldState = GameState::None;
    GameState newState = GameState::None;
};

class GameManager : public Engine::Component {
public:
    /// The scene of the arcade factory, loaded once and kept.
    static constexpr const char* ArcadeSceneName = "ArcadeIdle Gameplay";
    /// The scene of the skin selection, loaded on every visit.
    static constexpr const char* SkinSelectionSceneName = "SkinSelection";
    /// Real seconds between two connection checks while offline.
    static constexpr float ConnectionRetrySeconds = 5.0f;

    /// The game manager of the running game, set when it is created.
    static GameManager* Instance;

    Engine::Ref<GameplayController> gameplayController;
    /// The state changes played behind the fade; the panel manager shares this same list.
    std::shared_ptr<std::vector<PanelTransition>> fadeTransitionList =
        std::make_shared<std::vector<PanelTransition>>();
    /// The feature switches, held for reference.
    std::shared_ptr<const GameSettings> gameSettings;
    /// The ad facade.
    Engine::Ref<TavlinSDKManagerBase> tavlinSDKManager;
    /// Written by the arcade scene's controller when it is created; empty until then.
    Engine::Ref<ArcadeSceneControllerBase> arcadeSceneController;
    /// When false the on-screen hand pointer turns itself off when it starts.
    bool handActive = true;

    /// The current state; None until the first frame.
    GameState CurrentGameState() const { return _currentGameState; }
    /// True while a run is being played: the flow is in Gameplay and the run has been started. The level's
    /// objects built after the start (on the frame the menu opened and PLAY was tapped) join the run with it.
    static bool IsGameplayUnderWay();

    /// The vibration setting ("IsVibrationEnabled", default on).
    static bool IsVibrationEnabled();
    /// Stores the setting only when it differs, and mirrors it to the haptics service.
    static void SetIsVibrationEnabled(bool enabled);
    /// The sound setting ("IsAudioEnabled", default on).
    static bool IsAudioEnabled();
    /// Stores the setting only when it differs.
    static void SetIsAudioEnabled(bool enabled);

    /// True when (oldGameState, newGameState) is the first matching pair of fadeTransitionList.
    bool CheckIsFade(GameState oldGameState, GameState newGameState) const;
    /// Online: in NoConnection returns to Menu; in Menu starts the level, shows the banner and enters
    /// Gameplay; otherwise nothing. Offline: enters NoConnection and checks again in 5 s of real time.
    void CheckConnectionAndStartGameplay();
    /// Starts the level and enters Gameplay, without the connection check.
    void StartGameplay();
    /// The bus handler of GameplayFinished: FinishSuccess or FinishFail.
    void OnGameplayFinished(bool success);
    /// Marks the level active and prepares it, then enters Menu and prepares it again.
    void RetryGameplay();
    /// Enters Menu, then prepares the next level and opens the arcade on arcade levels.
    void ReturnMenu();
    /// Enters ShopRestoration on restoration levels, otherwise returns to the menu as ReturnMenu does.
    void ReturnMenuCheckRestoration();
    /// Whether the shop restoration step comes at the current level counter.
    bool CheckIsRestorationLevel() const;
    /// Whether the arcade opens at the current level counter.
    bool CheckIsArcadeLevel() const;
    /// Enters Menu and prepares the current level (the loading panel calls it when done).
    void OpenMenu();
    /// Enters Loading (the intro panel calls it).
    void ShowLoading();
    /// Turns the runner camera and fog off, enters ArcadeLoad and loads (first time) or reactivates the
    /// arcade scene.
    void LoadArcadeIdle();
    /// Raises ArcadeLoaded; 1 s later starts the arcade controller and enters ArcadeIdle.
    void StartArcade(const Engine::AsyncOperation* operation);
    /// Leaves the arcade for the menu; the arcade scene stays loaded, inactive.
    void UnloadArcadeIdle();
    /// Hides the banner and the arcade, enters SkinSelectionLoading and loads the skin selection scene.
    /// Opened from the menu, the selection returns to the menu; otherwise to the arcade.
    void LoadSkinSelection();
    /// Raises SkinSelectionLoaded; 1 s later enters SkinSelection and shows its controller's object.
    void OpenSkinSelection(const Engine::AsyncOperation* operation);
    /// Returns to where the selection was opened from (the arcade, or the menu) and unloads its scene.
    void CloseSkinSelection();

    /// True while the scene fog is on (the arcade turns it off).
    bool SceneFogEnabled() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    /// Changes the state; a change to the current state does nothing (and drops the callback).
    void ChangeCurrentGameState(GameState newGameState, std::function<void()> onCompleteCallBack = {});
    void SetSceneFog(bool enabled);
    void SetArcadeObjectActive(bool active);
    void SetRunnerCameraActive(bool active);
    void ReturnMenuThenNextLevel();

    GameState _currentGameState = GameState::None;
    Engine::Tween _connectionTween;
    bool _arcadeLoaded = false;
    /// The state the skin selection was opened from and returns to (ArcadeIdle or Menu).
    GameState _skinSelectionReturnState = GameState::ArcadeIdle;
};

}  // namespace Game
