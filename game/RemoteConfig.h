#pragma once
// Start-up of the remote configuration: checks the service's dependencies, registers the current
// values of RemoteConfigValues as the defaults, fetches with no cache, activates, copies the values
// into the fields and announces the end with OnRemoteConfigFinished.
//
// Until that notification every reader sees the built-in defaults. It is raised at most once per
// launch (true after an activation, false after a failed dependency check or SetTimeOut), except that
// LoadForNoConnection forces one more after its own activation. Every step that touches the fields or
// raises a notification runs on the main thread: the service answers there, on a later frame.
// Continuations that arrive after this component is destroyed are dropped.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/RemoteConfigValues.h"

namespace Engine {
class RemoteConfigService;
struct RemoteFetchTask;
enum class DependencyStatus;
}  // namespace Engine

namespace TavlinSDK {

class RemoteConfig : public Engine::Component {
public:
    /// The tunables' component; the fields are enumerated through its type's registration.
    Engine::Ref<RemoteConfigValues> remoteConfigValues;
    /// Used only when running in the engine's editor, which this build does not have.
    bool isWorkOnEditor = false;
    /// Set by SetTimeOut when it ended the start-up.
    static bool isTimeOut;
    /// True after remote values were activated; false while a fetch runs or after a failed
    /// dependency check.
    static bool isRemoteReady;
    /// The start-up ended (success: values were activated).
    static Engine::Event<bool> OnRemoteConfigFinished;
    /// The service's app is ready.
    static Engine::Event<> OnConfigServiceReady;
    /// True once the dependency check succeeded (the ad facade reads it before reporting revenue).
    static bool isConfigServiceReady;
    /// The service's app handle, kept once the dependency check succeeded.
    Engine::RemoteConfigService* app = nullptr;
    /// OnRemoteConfigFinished has been raised once.
    static bool isInit;
    /// Whether a level id names a level of the catalogue; set by the level catalogue's owner. While
    /// unset, only empty level lists are refused.
    static std::function<bool(int levelId)> isKnownLevel;

    /// Why `document` would leave no playable game, or "" when it may be activated: a level list
    /// (`levelOrder`, `repeatingLevels`) that names no known level, or a `playerMoveSpeed` that is not
    /// a positive number. The service refuses such a document whole and the last good values stay.
    static std::string CheckDocument(const nlohmann::json& document);

    /// Starts LoadRemoteConfig.
    void Awake() override;

    /// Checks the dependencies; on success keeps the app, raises OnConfigServiceReady and runs
    /// AddDefaults; on failure logs the status and ends the start-up with false.
    void LoadRemoteConfig();
    /// Registers the fields' current values as the defaults, then runs FetchDataAsync.
    void AddDefaults();
    /// Fills `defaults` with each field name of RemoteConfigValues and its current value.
    void GetDefaultValues(nlohmann::json& defaults) const;
    /// Clears isRemoteReady and fetches with a cache expiration of zero; FetchComplete follows.
    void FetchDataAsync();
    /// Activates whatever the fetch gave (also after a failed fetch); ActivateComplete follows.
    void FetchComplete(const Engine::RemoteFetchTask& task);
    /// Copies the service's values into the fields, sets isRemoteReady and raises the notification
    /// unless it was raised before and no forced run is pending.
    void ActivateComplete(bool activated);
    /// Ends the start-up with false when it has not ended yet; otherwise nothing.
    static void SetTimeOut();
    /// Runs the whole start-up again and forces a second notification.
    void LoadForNoConnection();

private:
    void OnDependenciesChecked(Engine::DependencyStatus status);
    Engine::RemoteConfigService& Service();

    bool _isForced = false;
};

}  // namespace TavlinSDK
