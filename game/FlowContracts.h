#pragma once
// What the game flow asks of components that later layers provide. game/ is the lowest game layer and
// never includes them, so each such component derives from the base below that names the operations
// the flow calls; GameManager and GameplayController hold references to these bases. A reference that
// is empty (the component is not in the scene) makes the flow skip that call.
//
// Components the flow only hands out, without calling them, are forward-declared and referenced by
// their own type.

#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Component.h"

namespace Game {

/// The runner level controller: orders the levels by the persisted counter and builds the current one.
class LevelControllerBase : public Engine::Component {
public:
    /// Recomputes the current level index from the stored counter.
    virtual void CalculateCurrentLevelIndex() = 0;
    /// Destroys the current level and its character, then builds the level at the current index.
    virtual void PrepareNewLevel() = 0;
    /// Advances the order (unless `retry`) and raises the stored counter by 1.
    virtual void IncreaseLevel(bool retry) = 0;
    /// Steps the order and the stored counter back (the counter not below 1).
    virtual void DecreaseLevel() = 0;
    /// The id of the level currently built, or nullopt while none is.
    virtual std::optional<int> ActiveLevelId() const = 0;
};

/// The controller of levels authored as separate scenes.
class SceneLevelControllerBase : public Engine::Component {
public:
    /// Recomputes the scene index from the stored counter.
    virtual void CalculateCurrentLevelIndex() = 0;
    /// Advances the scene index and raises the stored counter by 1.
    virtual void IncreaseLevel() = 0;
    /// Steps the scene index back (not below 0).
    virtual void DecreaseLevel() = 0;
    /// Unloads the loaded level scene and loads the current one; `onFinishCallback` (may be empty) runs
    /// once it is loaded.
    virtual void PrepareNewLevel(std::function<void()> onFinishCallback) = 0;
};

/// The runner's camera controller.
class CameraControllerBase : public Engine::Component {
public:
    /// Turns the runner cameras on or off (off while the arcade runs).
    virtual void SetActive(bool active) = 0;
    /// Switches to the start view shown in the menu.
    virtual void ActivateStartCamera() = 0;
    /// Shakes the game camera with `intensity` for `time` seconds (ignored while a shake runs).
    virtual void ShakeGameCamera(float intensity, float time) = 0;
    /// The transform of the camera that follows the runner (null when there is none).
    virtual Engine::Transform* GameCameraTransform() const { return nullptr; }
};

/// The ad facade, as far as the flow shows and hides the banner.
class TavlinSDKManagerBase : public Engine::Component {
public:
    /// Shows the banner (or destroys it when ads are off).
    virtual void ShowBanner() = 0;
    /// Hides the banner; it can be shown again.
    virtual void HideBanner() = 0;
};

/// The controller of the arcade scene; it registers itself with GameManager when created.
class ArcadeSceneControllerBase : public Engine::Component {
public:
    /// Starts the arcade mode once its scene is shown.
    virtual void StartArcade() = 0;
    /// Ends the arcade mode when the player leaves it.
    virtual void FinishArcade() = 0;
};

/// The controller of the skin selection scene; it registers itself with GameplayController when created.
class SkinSelectionSceneControllerBase : public Engine::Component {
public:
    /// Ends the skin selection before its scene is unloaded.
    virtual void EndSkinSelection() = 0;
};

/// The leaderboard's rank system.
class PlayerRankSystemBase : public Engine::Component {
public:
    /// Shows the leaderboard; `onFinishCallback` (may be empty) runs when it closes.
    virtual void StartLeaderboard(std::function<void()> onFinishCallback) = 0;
};

/// The runner upgrades, as far as the panel manager prepares them when it is created.
class RunnerUpgradeControllerBase : public Engine::Component {
public:
    /// Reads the stored upgrade levels and sets up the upgrade buttons (called once).
    virtual void Init() = 0;
};

/// The sound effect controller.
class AudioControllerBase : public Engine::Component {
public:
    /// Turns the sound effects off for the session.
    virtual void Disable() = 0;
};

/// The bottom menu bar of the main menu.
class BottomMenuControllerBase : public Engine::Component {
public:
    /// Takes the bottom menu out of use.
    virtual void DisablePanel() = 0;
};

/// The localisation component.
class LocalizationBase : public Engine::Component {
public:
    /// true: the language follows the device's culture; false: it stays as set.
    virtual void SetLanguageDetection(bool detect) = 0;
    /// Sets the current language by name ("English").
    virtual void SetCurrentLanguage(std::string_view language) = 0;
};

}  // namespace Game
