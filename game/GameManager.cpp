/*
 * Moves the game between its top-level states and does the work around those moves: level
 * preparation, banner, runner camera, fog and the additive scenes. The flow methods go through
 * ChangeCurrentGameState, which stores the state first, then announces it and runs a callback,
 * either at once or when the fade calls back. Level work is handed to the GameplayController,
 * whose finish event returns over the bus as FinishSuccess or FinishFail. Awake sets Instance, and
 * Start subscribes to that event before it enters Intro.
 */
#include "game/GameManager.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/RequiredLink.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/Haptics.h"
#include "engine/services/Reachability.h"
#include "game/EventManager.h"
#include "game/GameplayController.h"
#include "game/LevelSaveData.h"
#include "game/PlayerPrefKeys.h"
#include "game/RemoteConfigValues.h"

namespace Game {

GameManager* GameManager::Instance = nullptr;
MM_STATIC_RESET(GameManager::Instance);

MM_REFLECT(GameManager, "GameManager") {
    type.Base<Engine::Component>()
        .Field("gameplayController", &GameManager::gameplayController, Engine::FieldRequired)
        .Field("tavlinSDKManager", &GameManager::tavlinSDKManager, Engine::FieldRequired)
        .Field("arcadeSceneController", &GameManager::arcadeSceneController)
        .Field("handActive", &GameManager::handActive);
}

// ---------------------------------------------------------------- settings

bool GameManager::IsVibrationEnabled() {
    return PlayerPrefKeys::GetBool(PlayerPrefKeys::Keys::IsVibrationEnabled,
                                   PlayerPrefKeys::Defaults::IsVibrationEnabled);
}

void GameManager::SetIsVibrationEnabled(bool enabled) {
    if (IsVibrationEnabled() != enabled)
        PlayerPrefKeys::SetBool(PlayerPrefKeys::Keys::IsVibrationEnabled, enabled);
    // The service is updated even when the stored value already matched, which keeps the two in
    // step. Without a current world just the preference is stored, and Awake passes it on later.
    if (Engine::World* world = Engine::World::Current()) world->Get<Engine::Haptics>().SetEnabled(enabled);
}

bool GameManager::IsAudioEnabled() {
    return PlayerPrefKeys::GetIsAudioEnabled();
}

void GameManager::SetIsAudioEnabled(bool enabled) {
    if (IsAudioEnabled() != enabled) PlayerPrefKeys::SetIsAudioEnabled(enabled);
}

// ---------------------------------------------------------------- lifecycle

void GameManager::Awake() {
    Instance = this;
    Engine::Time::SetTargetFrameRate(60);
    _currentGameState = GameState::None;
    GetWorld().Get<Engine::Haptics>().SetEnabled(IsVibrationEnabled());
}

void GameManager::Start() {
    EventManager::GameplayFinished.Subscribe(this, &GameManager::OnGameplayFinished);
    ChangeCurrentGameState(GameState::Intro);
}

void GameManager::OnDestroy() {
    _connectionTween.Kill();
    // A newer manager may have overwritten Instance in its Awake; the comparison keeps the older
    // one's destruction from clearing it.
    if (Instance == this) Instance = nullptr;
}

// ---------------------------------------------------------------- state changes

bool GameManager::CheckIsFade(GameState oldGameState, GameState newGameState) const {
    // The order of the pair counts: an entry Menu to Gameplay does not cover Gameplay to Menu. A
    // null list behaves like an empty one.
    if (!fadeTransitionList) return false;
    for (const PanelTransition& t : *fadeTransitionList)
        if (t.oldState == oldGameState && t.newState == newGameState) return true;
    return false;
}

void GameManager::ChangeCurrentGameState(GameState newGameState, std::function<void()> onCompleteCallBack) {
    // Callers that hang work on the callback are affected: ReturnMenu called while already in Menu
    // neither prepares a level nor opens the arcade.
    if (newGameState == _currentGameState) return;
    const GameState oldGameState = _currentGameState;
    // Stored before the announcement, so listeners that query CurrentGameState, and changes made
    // from inside a handler or callback, start from the new state, even while the fade is still
    // running.
    _currentGameState = newGameState;
    if (newGameState == GameState::Menu)
        if (TavlinSDKManagerBase* ads = tavlinSDKManager.Get()) ads->HideBanner();
    if (CheckIsFade(oldGameState, newGameState)) {
        // std::function may copy the lambda; the shared flag makes the copies count as one, so the
        // callback runs at most once.
        auto called = std::make_shared<bool>(false);
        Engine::Ref<GameManager> self(this);
        EventManager::OnGameStateFaded(
            newGameState, [self, oldGameState, called, callback = std::move(onCompleteCallBack)] {
                if (*called) {
                    Engine::Log::Error("GameManager: the fade continuation of a change from ",
                                       ToString(oldGameState), " was called again; ignored");
                    return;
                }
                *called = true;
                GameManager* manager = self.Get();
                if (!manager) return;
                // Reads the state as it is now rather than newGameState. If Menu to Gameplay is
                // fading and the state has since moved to FinishFail, listeners hear Menu to
                // FinishFail.
                EventManager::OnGameStateChanged(oldGameState, manager->_currentGameState);
                if (callback) callback();
            });
        return;
    }
    EventManager::OnGameStateChanged(oldGameState, newGameState);
    if (onCompleteCallBack) onCompleteCallBack();
}

// ---------------------------------------------------------------- runner flow

void GameManager::CheckConnectionAndStartGameplay() {
    // Drops a retry that is still waiting, so a call from elsewhere and the timer cannot leave two
    // retry chains running.
    _connectionTween.Kill();
    if (GetWorld().Get<Engine::Reachability>().IsOnline()) {
        if (_currentGameState == GameState::NoConnection) {
            ChangeCurrentGameState(GameState::Menu);
        } else if (_currentGameState == GameState::Menu) {
            // The controller starts before the state changes, so GameplayStarted is raised while
            // the state is still Menu and IsGameplayUnderWay still returns false.
            if (GameplayController* controller =
                    Engine::RequiredLink(gameplayController, *this, "GameManager.gameplayController"))
                controller->StartGameplay();
            if (TavlinSDKManagerBase* ads = tavlinSDKManager.Get()) ads->ShowBanner();
            ChangeCurrentGameState(GameState::Gameplay);
        }
        return;
    }
    _connectionTween = Engine::DOVirtual::DelayedCall(
        ConnectionRetrySeconds, [this] { CheckConnectionAndStartGameplay(); }, this, true);
    ChangeCurrentGameState(GameState::NoConnection);
}

bool GameManager::IsGameplayUnderWay() {
    // Both conditions are needed: FinishGameplay clears the active flag while the state stays
    // Gameplay until the finish event arrives, and a retry can set the flag outside Gameplay.
    if (!Instance || Instance->_currentGameState != GameState::Gameplay) return false;
    const GameplayController* controller = Instance->gameplayController.Get();
    return controller && controller->IsActive();
}

void GameManager::StartGameplay() {
    if (GameplayController* controller =
            Engine::RequiredLink(gameplayController, *this, "GameManager.gameplayController"))
        controller->StartGameplay();
    ChangeCurrentGameState(GameState::Gameplay);
}

void GameManager::OnGameplayFinished(bool success) {
    ChangeCurrentGameState(success ? GameState::FinishSuccess : GameState::FinishFail);
}

void GameManager::RetryGameplay() {
    Engine::Ref<GameplayController> controller = gameplayController;
    if (GameplayController* c = controller.Get()) {
        c->SetIsActive(true);
        c->NextLevel();
    }
    // This second preparation runs after Menu has been announced, so it waits for the fade if that
    // pair fades, and it is dropped if the state was already Menu.
    ChangeCurrentGameState(GameState::Menu, [controller] {
        if (GameplayController* c = controller.Get()) c->NextLevel();
    });
}

void GameManager::ReturnMenuThenNextLevel() {
    Engine::Ref<GameManager> self(this);
    ChangeCurrentGameState(GameState::Menu, [self] {
        GameManager* manager = self.Get();
        if (!manager) return;
        // The level comes first: NextLevel activates the runner's start camera, and on arcade
        // levels LoadArcadeIdle then switches that camera off and moves on to ArcadeLoad from
        // within this same callback.
        if (GameplayController* c = manager->gameplayController.Get()) c->NextLevel();
        if (manager->CheckIsArcadeLevel()) manager->LoadArcadeIdle();
    });
}

void GameManager::ReturnMenu() {
    ReturnMenuThenNextLevel();
}

void GameManager::ReturnMenuCheckRestoration() {
    if (CheckIsRestorationLevel()) {
        ChangeCurrentGameState(GameState::ShopRestoration);
        return;
    }
    ReturnMenuThenNextLevel();
}

bool GameManager::CheckIsRestorationLevel() const {
    if (!TavlinSDK::RemoteConfigValues::isRestorationEnabled) return false;
    const int n = Save::LevelSaveData::GetLevel();
    const int r = TavlinSDK::RemoteConfigValues::restorationRepeatLevel;
    // With r = 5, levels 0, 5 and 10 qualify. Zero cannot be a divisor, so r = 0 leaves level 0 as
    // the one match.
    if (r == 0) return n == 0;
    return n % r == 0;
}

bool GameManager::CheckIsArcadeLevel() const {
    const int n = Save::LevelSaveData::GetLevel();
    const int s = TavlinSDK::RemoteConfigValues::arcadeStartLevel;
    const int p = TavlinSDK::RemoteConfigValues::arcadeRepeatPerLevel;
    // Distance from the first arcade level, s + 1. With s = 3 and p = 4, level 4 gives 0 and level
    // 8 gives 4, both matches; level 5 gives 1 and level 3 gives -1, neither. The 64-bit type
    // keeps the subtraction from overflowing, and p = 0 means no repetition.
    const long long d = static_cast<long long>(n) - s - 1;
    if (d < 0) return false;
    if (p == 0) return d == 0;
    return d % p == 0;
}

void GameManager::OpenMenu() {
    Engine::Ref<GameplayController> controller = gameplayController;
    ChangeCurrentGameState(GameState::Menu, [controller] {
        if (GameplayController* c = controller.Get()) c->NextLevel();
    });
}

void GameManager::ShowLoading() {
    ChangeCurrentGameState(GameState::Loading);
}

// ---------------------------------------------------------------- arcade

void GameManager::SetSceneFog(bool enabled) {
    GetWorld().Get<Engine::RenderSettings>().fog = enabled;
}

bool GameManager::SceneFogEnabled() const {
    return GetWorld().Get<Engine::RenderSettings>().fog;
}

void GameManager::SetArcadeObjectActive(bool active) {
    if (ArcadeSceneControllerBase* arcade = arcadeSceneController.Get())
        arcade->gameObject->SetActive(active);
}

void GameManager::SetRunnerCameraActive(bool active) {
    if (GameplayController* c =
            Engine::RequiredLink(gameplayController, *this, "GameManager.gameplayController"))
        if (CameraControllerBase* camera = c->cameraController.Get()) camera->SetActive(active);
}

void GameManager::LoadArcadeIdle() {
    SetRunnerCameraActive(false);
    ChangeCurrentGameState(GameState::ArcadeLoad);
    SetSceneFog(false);
    // The flag is set in StartArcade, not when the load is requested, so a failed load is tried
    // again on the next visit.
    if (!_arcadeLoaded) {
        Engine::Ref<GameManager> self(this);
        std::shared_ptr<Engine::AsyncOperation> op = GetWorld().LoadSceneAsync(ArcadeSceneName);
        op->completed = [self](Engine::AsyncOperation& done) {
            GameManager* manager = self.Get();
            if (!manager) return;
            if (done.failed) {
                Engine::Log::Error("GameManager: scene '", ArcadeSceneName,
                                   "' could not be loaded; back to the menu");
                manager->UnloadArcadeIdle();
                return;
            }
            manager->StartArcade(&done);
        };
        return;
    }
    // On a revisit the object is active at once, ArcadeIdle is entered after 0.5 s, and the
    // controller's StartArcade follows 1 s later, at 1.5 s. The second change to ArcadeIdle has no
    // effect if the state is still the same.
    SetArcadeObjectActive(true);
    EventManager::OnArcadeLoaded();
    Engine::DOVirtual::DelayedCall(
        0.5f,
        [this] {
            StartArcade(nullptr);
            ChangeCurrentGameState(GameState::ArcadeIdle);
        },
        this);
}

void GameManager::StartArcade(const Engine::AsyncOperation*) {
    EventManager::OnArcadeLoaded();
    _arcadeLoaded = true;
    Engine::DOVirtual::DelayedCall(
        1.0f,
        [this] {
            if (ArcadeSceneControllerBase* arcade = arcadeSceneController.Get()) arcade->StartArcade();
            ChangeCurrentGameState(GameState::ArcadeIdle);
        },
        this);
}

void GameManager::UnloadArcadeIdle() {
    SetSceneFog(true);
    // No callback is passed, so the arcade is hidden and the runner camera restored at once, even
    // when the change to Menu is still fading.
    ChangeCurrentGameState(GameState::Menu);
    SetArcadeObjectActive(false);
    SetRunnerCameraActive(true);
    if (ArcadeSceneControllerBase* arcade = arcadeSceneController.Get()) arcade->FinishArcade();
}

// ---------------------------------------------------------------- skin selection

void GameManager::LoadSkinSelection() {
    // Another request during the load or while the selection is open would load the scene twice
    // and overwrite the return state.
    if (_currentGameState == GameState::SkinSelection || _currentGameState == GameState::SkinSelectionLoading)
        return;
    _skinSelectionReturnState =
        _currentGameState == GameState::Menu ? GameState::Menu : GameState::ArcadeIdle;
    if (TavlinSDKManagerBase* ads = tavlinSDKManager.Get()) ads->HideBanner();
    SetArcadeObjectActive(false);
    // The selection scene brings its own camera; the runner's stands down while it is open.
    if (_skinSelectionReturnState == GameState::Menu) SetRunnerCameraActive(false);
    ChangeCurrentGameState(GameState::SkinSelectionLoading);
    Engine::Ref<GameManager> self(this);
    std::shared_ptr<Engine::AsyncOperation> op = GetWorld().LoadSceneAsync(SkinSelectionSceneName);
    op->completed = [self](Engine::AsyncOperation& done) {
        GameManager* manager = self.Get();
        if (!manager) return;
        if (done.failed) {
            Engine::Log::Error("GameManager: scene '", SkinSelectionSceneName,
                               "' could not be loaded; back to where it was opened from");
            // Undoes the steps taken before the load; the return state recorded then tells whether
            // the arcade object or the runner camera has to come back.
            manager->ChangeCurrentGameState(manager->_skinSelectionReturnState);
            if (manager->_skinSelectionReturnState == GameState::ArcadeIdle)
                manager->SetArcadeObjectActive(true);
            else
                manager->SetRunnerCameraActive(true);
            return;
        }
        manager->OpenSkinSelection(&done);
    };
}

void GameManager::OpenSkinSelection(const Engine::AsyncOperation*) {
    EventManager::OnSkinSelectionLoaded();
    Engine::DOVirtual::DelayedCall(
        1.0f,
        [this] {
            ChangeCurrentGameState(GameState::SkinSelection);
            if (GameplayController* c = gameplayController.Get())
                if (SkinSelectionSceneControllerBase* skins = c->skinSelectionSceneController.Get())
                    skins->gameObject->SetActive(true);
        },
        this);
}

void GameManager::CloseSkinSelection() {
    ChangeCurrentGameState(_skinSelectionReturnState);
    if (_skinSelectionReturnState == GameState::ArcadeIdle)
        SetArcadeObjectActive(true);
    else
        SetRunnerCameraActive(true);
    // The controller ends the selection before the unload of its scene is requested.
    if (GameplayController* c = gameplayController.Get())
        if (SkinSelectionSceneControllerBase* skins = c->skinSelectionSceneController.Get())
            skins->EndSkinSelection();
    GetWorld().UnloadSceneAsync(SkinSelectionSceneName);
    // Has to follow the state change, because entering Menu hides the banner and would undo an
    // earlier call.
    if (TavlinSDKManagerBase* ads = tavlinSDKManager.Get()) ads->ShowBanner();
}

}  // namespace Game
