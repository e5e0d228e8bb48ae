/*
 * Keeps one interstitial loaded and shows it on request, subject to a cooldown. ShowInterAd either
 * hands the ad to the network and keeps the callback, or runs the callback at once. The network's
 * hidden and display-failed events then clear the on-screen flag, arrange the next load and run
 * the stored callback. Failed loads and closed ads share one reload timer, so a new delay replaces
 * the one pending.
 */
#include "ads/InterAdController.h"

#include "ads/AdLoadRetry.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/AdNetwork.h"
#include "game/RemoteConfig.h"
#include "game/RemoteConfigValues.h"

namespace TavlinSDK {

MM_REFLECT(InterAdController, "InterAdController") {
    type.Base<Engine::Component>()
        .Field("androidAdUnitId", &InterAdController::androidAdUnitId)
        .Field("IOSadUnitId", &InterAdController::IOSadUnitId)
        .Field("interCooldown", &InterAdController::interCooldown, Engine::FieldNotSaved)
        .Field("cooldown", &InterAdController::cooldown, Engine::FieldNotSaved)
        .Field("isInterDisplayed", &InterAdController::isInterDisplayed, Engine::FieldNotSaved)
        .Field("adUnitId", &InterAdController::adUnitId, Engine::FieldNotSaved)
        .Field("retryAttempt", &InterAdController::retryAttempt, Engine::FieldNotSaved);
}

Engine::AdNetwork& InterAdController::Network() const {
    return GetWorld().Get<Engine::AdNetwork>();
}

void InterAdController::Awake() {
    adUnitId = androidAdUnitId;
    RemoteConfig::OnRemoteConfigFinished.Subscribe(this, &InterAdController::SetCooldown);
}

void InterAdController::OnDestroy() {
    RemoteConfig::OnRemoteConfigFinished.Unsubscribe(this, &InterAdController::SetCooldown);
}

void InterAdController::SetKeys(const std::string& android, const std::string& iOS) {
    androidAdUnitId = android;
    IOSadUnitId = iOS;
    adUnitId = androidAdUnitId;
}

// Changes only the length used for the next ad shown; a wait already running in `interCooldown`
// keeps its remaining time.
void InterAdController::SetCooldown(bool) {
    cooldown = static_cast<float>(RemoteConfigValues::interCooldown);
}

void InterAdController::InitializeInterstitialAds() {
    // The handlers are attached once. A second subscription would run them twice per event, so one
    // failed load could count as two and double the wait.
    if (!_started) {
        _started = true;
        Engine::AdNetwork& network = Network();
        network.OnInterstitialLoaded.Subscribe(this, &InterAdController::OnAdLoaded);
        network.OnInterstitialLoadFailed.Subscribe(this, &InterAdController::OnAdLoadFailed);
        network.OnInterstitialDisplayFailed.Subscribe(this, &InterAdController::OnAdDisplayFailed);
        network.OnInterstitialHidden.Subscribe(this, &InterAdController::OnAdHidden);
    }
    LoadInterstitial();
}

void InterAdController::LoadInterstitial() {
    Network().LoadInterstitial(adUnitId);
}

bool InterAdController::HasAd() const {
    return Network().IsInterstitialReady(adUnitId);
}

// Empties the field before the call, because the callback may itself call ShowInterAd and store a
// new callback, which must not be cleared afterwards.
void InterAdController::RunCallback() {
    std::function<void()> callback = std::move(onInterFinishedCallback);
    onInterFinishedCallback = nullptr;
    if (callback) callback();
}

void InterAdController::ShowInterAd(std::function<void()> callback) {
    if (isInterDisplayed) {
        // An interstitial is on screen for an earlier request: that request keeps its callback.
        if (callback) callback();
        return;
    }
    onInterFinishedCallback = std::move(callback);
    if (HasAd() && interCooldown <= 0.0f) {
        Network().ShowInterstitial(adUnitId);
        isInterDisplayed = true;
        // The full wait is set at show time, but Update holds it while the ad is on screen. With
        // `cooldown` = 30 and an ad open for 20 seconds, the next can show 30 seconds of game time
        // after the close, not 10.
        interCooldown = cooldown;
        return;
    }
    RunCallback();
}

void InterAdController::Update() {
    // The last step can take the value slightly below zero, which is why ShowInterAd tests for
    // zero or less.
    if (interCooldown > 0.0f && !isInterDisplayed) interCooldown -= Engine::Time::DeltaTime();
}

// ---------------------------------------------------------------- network events

void InterAdController::OnAdLoaded(const std::string& adUnit, const Engine::AdInfo&) {
    // A successful load ends the run of failures, so the next failure starts again at the shortest
    // wait.
    if (adUnit == adUnitId) retryAttempt = 0;
}

void InterAdController::OnAdLoadFailed(const std::string& adUnit, const Engine::AdError&) {
    if (adUnit != adUnitId) return;
    // Counted before the delay is computed, so the first failure waits 2 seconds, the third 8, and
    // the sixth and later ones 64.
    ++retryAttempt;
    _reload.Kill();
    _reload = Engine::DOVirtual::DelayedCall(
        LoadRetryDelay(retryAttempt), [this] { LoadInterstitial(); }, this);
}

void InterAdController::OnAdDisplayFailed(const std::string& adUnit, const Engine::AdError&,
                                          const Engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    LoadInterstitial();
    isInterDisplayed = false;
    RunCallback();
}

void InterAdController::OnAdHidden(const std::string& adUnit, const Engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    _reload.Kill();
    _reload = Engine::DOVirtual::DelayedCall(
        HiddenReloadDelay, [this] { LoadInterstitial(); }, this, true);
    // The flag is cleared before the event and the callback, so that a ShowInterAd made from
    // either is not treated as a request during a visible ad.
    isInterDisplayed = false;
    OnInterFinished.Raise();
    RunCallback();
}

}  // namespace TavlinSDK
