#pragma once
// Relays the rewarded readiness state (TavlinSDKManager::RewardedAdStateChanged) to actions bound in
// the scene, typically enabling or disabling a rewarded button.
//
// An OnRewardStateChanged listener runs its actions on every change, even while its object is hidden;
// an OnActive listener runs them on changes only while its object is active, and once each time its
// object becomes active (on its first frame there), with the state current at that moment.

#include <cstdint>

#include "ads/TavlinSDKManager.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace TavlinSDK {

class RewardedAdListener : public Engine::Component {
public:
    /// When the listener acts.
    enum class ListenerUpdateType : int32_t { OnActive = 0, OnRewardStateChanged = 1 };

    ListenerUpdateType listenerUpdateType = ListenerUpdateType::OnActive;
    /// Actions run for the Ready state.
    Engine::Event<> onRewardedReady;
    /// Actions run for the NotReady state.
    Engine::Event<> onRewardedNotReady;
    /// The object has been seen active since it was last disabled.
    bool isActive = false;

    /// Follows the readiness state.
    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;
    /// Refreshes an OnActive listener once after its object becomes active.
    void Update() override;

    /// Writes "Rewarded Ready" to the log (to be bound to an action).
    void RewardedReadyTest();
    /// Writes "Rewarded not Ready" to the log (to be bound to an action).
    void RewardedNotReadyTest();

private:
    void OnRewardedStateChanged(TavlinSDKManager::RewardedState state);
    void Run(TavlinSDKManager::RewardedState state);
};

}  // namespace TavlinSDK
