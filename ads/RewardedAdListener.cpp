/*
 * Passes the manager's shared rewarded state on to two bindable events, one for Ready and one for
 * anything else. The subscription lasts from Awake to OnDestroy, so changes are heard while the
 * object is disabled too. OnDisable clears isActive and the next Update sets it, which gives one
 * catch-up per activation.
 */
#include "ads/RewardedAdListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"

namespace TavlinSDK {

MM_REFLECT(RewardedAdListener, "RewardedAdListener") {
    type.Base<Engine::Component>()
        .Field("listenerUpdateType", &RewardedAdListener::listenerUpdateType)
        .Field("isActive", &RewardedAdListener::isActive, Engine::FieldNotSaved);
}

void RewardedAdListener::Awake() {
    TavlinSDKManager::RewardedAdStateChanged.Subscribe(this, &RewardedAdListener::OnRewardedStateChanged);
}

void RewardedAdListener::OnDestroy() {
    TavlinSDKManager::RewardedAdStateChanged.Unsubscribe(this, &RewardedAdListener::OnRewardedStateChanged);
}

void RewardedAdListener::OnDisable() {
    isActive = false;
}

void RewardedAdListener::Update() {
    if (isActive) return;
    isActive = true;
    if (listenerUpdateType == ListenerUpdateType::OnActive) Run(TavlinSDKManager::rewardedState);
}

void RewardedAdListener::OnRewardedStateChanged(TavlinSDKManager::RewardedState state) {
    // An OnActive listener drops a change that arrives while its object is hidden; its next first
    // Update reads rewardedState and catches up.
    if (listenerUpdateType == ListenerUpdateType::OnRewardStateChanged || gameObject->ActiveInHierarchy())
        Run(state);
}

void RewardedAdListener::Run(TavlinSDKManager::RewardedState state) {
    if (state == TavlinSDKManager::RewardedState::Ready)
        onRewardedReady.Raise();
    else
        onRewardedNotReady.Raise();
}

void RewardedAdListener::RewardedReadyTest() {
    Engine::Log::Info("Rewarded Ready");
}

void RewardedAdListener::RewardedNotReadyTest() {
    Engine::Log::Info("Rewarded not Ready");
}

}  // namespace TavlinSDK
