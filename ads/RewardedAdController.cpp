/*
 * Turns the ad network's rewarded events into game events and into at most one callback per
 * request. InitializeRewardedAds subscribes the handlers and starts the first load; from then on
 * failed loads, failed displays and closed ads each lead to another load. ShowRewarded parks the
 * request's callbacks in members, and the hidden or display-failed handler later moves one out and
 * drops the rest. adUnitId ties it together: it must be set before the first load, and the
 * handlers ignore events reported for any other unit.
 */
#include "ads/RewardedAdController.h"

#include "ads/AdLoadRetry.h"

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/services/AdNetwork.h"
#include "game/PlayerPrefKeys.h"

namespace TavlinSDK {

Engine::Event<> RewardedAdController::OnRewardedShown;
Engine::Event<> RewardedAdController::OnRewardedLoaded;
MM_STATIC_RESET(RewardedAdController::OnRewardedShown);
MM_STATIC_RESET(RewardedAdController::OnRewardedLoaded);

MM_REFLECT(RewardedAdController, "RewardedAdController") {
    // adUnitId is left out of saves because Awake and SetKeys derive it again from
    // androidAdUnitId; retryAttempt and isRewardReceived describe just the running session.
    type.Base<Engine::Component>()
        .Field("adUnitId", &RewardedAdController::adUnitId, Engine::FieldNotSaved)
        .Field("androidAdUnitId", &RewardedAdController::androidAdUnitId)
        .Field("IOSadUnitId", &RewardedAdController::IOSadUnitId)
        .Field("retryAttempt", &RewardedAdController::retryAttempt, Engine::FieldNotSaved)
        .Field("isRewardReceived", &RewardedAdController::isRewardReceived, Engine::FieldNotSaved);
}

Engine::AdNetwork& RewardedAdController::Network() const {
    return GetWorld().Get<Engine::AdNetwork>();
}

void RewardedAdController::Awake() {
    adUnitId = androidAdUnitId;
}

void RewardedAdController::SetKeys(const std::string& android, const std::string& iOS) {
    androidAdUnitId = android;
    IOSadUnitId = iOS;
    adUnitId = androidAdUnitId;
}

void RewardedAdController::InitializeRewardedAds() {
    if (!_started) {
        _started = true;
        Engine::AdNetwork& network = Network();
        network.OnRewardedAdLoaded.Subscribe(this, &RewardedAdController::OnAdLoaded);
        network.OnRewardedAdLoadFailed.Subscribe(this, &RewardedAdController::OnAdLoadFailed);
        network.OnRewardedAdDisplayed.Subscribe(this, &RewardedAdController::OnAdDisplayed);
        network.OnRewardedAdDisplayFailed.Subscribe(this, &RewardedAdController::OnAdDisplayFailed);
        network.OnRewardedAdReceivedReward.Subscribe(this, &RewardedAdController::OnAdReceivedReward);
        network.OnRewardedAdHidden.Subscribe(this, &RewardedAdController::OnAdHidden);
    }
    LoadRewardedAd();
}

void RewardedAdController::LoadRewardedAd() {
    Network().LoadRewardedAd(adUnitId);
}

bool RewardedAdController::HasRewarded() const {
    return Network().IsRewardedAdReady(adUnitId);
}

void RewardedAdController::ClearCallbacks() {
    onFailedToDisplay = nullptr;
    onAdHiddenWithRewardReceived = nullptr;
    onAdHiddenWithoutRewardReceived = nullptr;
}

void RewardedAdController::ShowRewarded(std::function<void()> failed, std::function<void()> rewarded,
                                        std::function<void()> unrewarded, bool spendAdTicket) {
    // The ticket path never touches the stored callbacks or isRewardReceived. With 3 tickets held,
    // 2 are stored back, the reward callback runs and OnRewardedShown is raised, but no hidden or
    // finished event follows. With 0 tickets the request falls through to a real ad.
    if (spendAdTicket) {
        const int tickets = Game::PlayerPrefKeys::GetAdSkipTicketsHeld();
        if (tickets > 0) {
            Game::PlayerPrefKeys::SetAdSkipTicketsHeld(tickets - 1);
            if (rewarded) rewarded();
            OnRewardedShown.Raise();
            return;
        }
    }
    // This test has to precede the assignments below, which would overwrite the callbacks of the
    // ad on screen.
    if (Network().GetAdState(adUnitId) == Engine::AdState::Showing) {
        // An ad is on screen for an earlier request: that request keeps its callbacks.
        if (failed) failed();
        return;
    }
    // The callbacks are stored and the reward flag cleared before the show call, since the
    // network's handlers read these members. A flag left over from the previous ad would make an
    // unpaid one count as paid.
    onFailedToDisplay = std::move(failed);
    onAdHiddenWithRewardReceived = std::move(rewarded);
    onAdHiddenWithoutRewardReceived = std::move(unrewarded);
    isRewardReceived = false;
    if (HasRewarded()) {
        Network().ShowRewardedAd(adUnitId);
        return;
    }
    // The callback is moved to a local and the members are cleared before it runs, because it may
    // call ShowRewarded again; clearing afterwards would wipe the new request's callbacks.
    std::function<void()> callback = std::move(onFailedToDisplay);
    ClearCallbacks();
    if (callback) callback();
}

// ---------------------------------------------------------------- network events

void RewardedAdController::OnAdLoaded(const std::string& adUnit, const Engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    retryAttempt = 0;
    OnRewardedLoaded.Raise();
}

void RewardedAdController::OnAdLoadFailed(const std::string& adUnit, const Engine::AdError&) {
    if (adUnit != adUnitId) return;
    // The count rises before the delay is computed, so the first failure asks for attempt 1 (2 s
    // by the header's formula) and the third for attempt 3 (8 s).
    ++retryAttempt;
    _reload.Kill();
    _reload = Engine::DOVirtual::DelayedCall(
        LoadRetryDelay(retryAttempt), [this] { LoadRewardedAd(); }, this);
}

void RewardedAdController::OnAdDisplayed(const std::string& adUnit, const Engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    OnRewardedShown.Raise();
}

void RewardedAdController::OnAdDisplayFailed(const std::string& adUnit, const Engine::AdError&,
                                             const Engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    // Shares _reload with the load-failure path, so a retry still waiting there is replaced
    // instead of running beside this one.
    _reload.Kill();
    _reload = Engine::DOVirtual::DelayedCall(
        DisplayFailedReloadDelay, [this] { LoadRewardedAd(); }, this, true);
    std::function<void()> callback = std::move(onFailedToDisplay);
    ClearCallbacks();
    if (callback) callback();
}

void RewardedAdController::OnAdReceivedReward(const std::string& adUnit, const Engine::AdReward& reward,
                                              const Engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    Engine::Log::Info("Rewarded user: ", reward.amount, " ", reward.label);
    // The reward is just recorded here; the request's reward callback waits until OnAdHidden, when
    // the ad has closed.
    isRewardReceived = true;
    OnRewardReceived.Raise();
}

void RewardedAdController::OnAdHidden(const std::string& adUnit, const Engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    LoadRewardedAd();
    OnRewardedHidden.Raise();
    // Copied before the callback runs: a callback that requests another ad resets isRewardReceived
    // to false, yet OnRewardedFinished must still report the result of the ad that just closed.
    const bool paid = isRewardReceived;
    std::function<void()> callback =
        paid ? std::move(onAdHiddenWithRewardReceived) : std::move(onAdHiddenWithoutRewardReceived);
    ClearCallbacks();
    if (callback) callback();
    OnRewardedFinished.Raise(paid);
}

}  // namespace TavlinSDK
