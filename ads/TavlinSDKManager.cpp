/*
 * Connects events from the ad network, the game's event bus and the three ad controllers to a
 * small set of shared values: the readiness state, two ad clocks, two off switches and a saved
 * time scale. Awake must subscribe and hand out the keys before Start initialises the services,
 * and the controllers begin loading after delays once the network reports that it is ready.
 * Requests for ads check the switches and clocks first, then go to a controller or run the
 * caller's callback straight away. Full-screen events of both ad formats meet in one pause and
 * resume pair, while paid revenue goes to analytics and attribution.
 */
#include "ads/TavlinSDKManager.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ads/AdBreakPanelController.h"
#include "ads/AdSkipInfoPanel.h"
#include "ads/AttributionManager.h"
#include "ads/BannerAdController.h"
#include "ads/InterAdController.h"
#include "ads/RewardedAdController.h"
#include "ads/TavlinExecutor.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/tween/Tween.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/LevelSaveData.h"
#include "game/PlayerPrefKeys.h"
#include "game/RemoteConfig.h"
#include "game/RemoteConfigValues.h"

namespace TavlinSDK {

// The event and the state are static, so a button can subscribe and read the readiness without
// holding a manager.
Engine::Event<TavlinSDKManager::RewardedState> TavlinSDKManager::RewardedAdStateChanged;
TavlinSDKManager::RewardedState TavlinSDKManager::rewardedState = TavlinSDKManager::RewardedState::NotReady;
MM_STATIC_RESET(TavlinSDKManager::RewardedAdStateChanged);
MM_STATIC_RESET(TavlinSDKManager::rewardedState);

MM_REFLECT(TavlinSDKManager, "TavlinSDKManager") {
    type.Base<Game::TavlinSDKManagerBase>()
        .Field("interAdController", &TavlinSDKManager::interAdController)
        .Field("bannerAdController", &TavlinSDKManager::bannerAdController)
        .Field("rewardedAdController", &TavlinSDKManager::rewardedAdController)
        .Field("mmpController", &TavlinSDKManager::mmpController)
        .Field("tavlinExecutor", &TavlinSDKManager::tavlinExecutor)
        .Field("adSkipInfoPanel", &TavlinSDKManager::adSkipInfoPanel)
        .Field("adBreakPanelController", &TavlinSDKManager::adBreakPanelController)
        .Field("canShowInterAfterRewarded", &TavlinSDKManager::canShowInterAfterRewarded)
        .Field("sdkKey", &TavlinSDKManager::sdkKey, Engine::FieldNotSaved)
        .Field("adsDisabled", &TavlinSDKManager::adsDisabled, Engine::FieldNotSaved)
        .Field("isActive", &TavlinSDKManager::isActive, Engine::FieldNotSaved)
        .Field("lastRewardedTime", &TavlinSDKManager::lastRewardedTime, Engine::FieldNotSaved)
        .Field("lastInterTime", &TavlinSDKManager::lastInterTime, Engine::FieldNotSaved)
        .Field("isBannerLoadStarted", &TavlinSDKManager::isBannerLoadStarted, Engine::FieldNotSaved);
}

namespace {

// True while a runner level is being played.
bool IsRunActive() {
    // Without a GameManager or a gameplay controller this answers false, so ShowRewarded treats
    // that case as being outside a run and offers the ticket panel.
    if (!Game::GameManager::Instance) return false;
    const Game::GameplayController* gameplay = Game::GameManager::Instance->gameplayController.Get();
    return gameplay && gameplay->IsActive();
}

int CurrentLevel() {
    return Save::LevelSaveData::GetLevel();
}

}  // namespace

// The game manager holds the facade by its base type, so the cast also gives null when a different
// implementation is installed. Callers have to check the result.
TavlinSDKManager* TavlinSDKManager::Current() {
    if (!Game::GameManager::Instance) return nullptr;
    return dynamic_cast<TavlinSDKManager*>(Game::GameManager::Instance->tavlinSDKManager.Get());
}

Engine::AdNetwork& TavlinSDKManager::Network() const {
    return GetWorld().Get<Engine::AdNetwork>();
}

// ---------------------------------------------------------------- lifecycle

void TavlinSDKManager::Awake() {
    // Only errors reach the log from here on, unless the developer chose a level (MM_LOG).
    if (!std::getenv("MM_LOG")) {
        // The earlier level is kept together with a flag, so that OnDestroy undoes the restriction
        // only if it was made here.
        _previousLogLevel = Engine::Log::MinimumLevel();
        Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
        _logRestricted = true;
    }

    // Raised even when the state was NotReady already, so listeners that subscribed earlier are
    // brought in line at start-up.
    SetRewardedState(RewardedState::NotReady);
    if (RewardedAdController* rewarded = rewardedAdController.Get()) {
        rewarded->OnRewardedHidden.Subscribe(this, &TavlinSDKManager::OnRewardedHidden);
        rewarded->OnRewardedFinished.Subscribe(this, &TavlinSDKManager::OnRewardedFinished);
    } else {
        Engine::Log::Error("TavlinSDKManager: no rewarded ad controller; rewarded requests fail to display");
    }
    // The loaded event belongs to the controller class, not to an instance, so it is subscribed
    // outside the null check above, unlike the hidden and finished events.
    RewardedAdController::OnRewardedLoaded.Subscribe(this, &TavlinSDKManager::OnRewardedLoaded);
    if (InterAdController* inter = interAdController.Get())
        inter->OnInterFinished.Subscribe(this, &TavlinSDKManager::OnInterFinished);
    else
        Engine::Log::Error("TavlinSDKManager: no interstitial controller; interstitials are skipped");
    if (!bannerAdController) Engine::Log::Error("TavlinSDKManager: no banner controller; no banner is shown");

    Game::EventManager::GameplayStarted.Subscribe(this, &TavlinSDKManager::StartBanner);
    Game::EventManager::ArcadeLoaded.Subscribe(this, &TavlinSDKManager::StartBanner);
    // HideBanner is overloaded, so the cast is needed to pick the form that takes the event's
    // bool.
    Game::EventManager::GameplayFinished.Subscribe(
        this, static_cast<void (TavlinSDKManager::*)(bool)>(&TavlinSDKManager::HideBanner));

    // The keys are copied here because Start passes sdkKey to the network and then starts the
    // attribution manager, which needs its token by that time. Each controller is checked
    // separately, so one that is absent does not keep the others from getting their keys.
    if (tavlinSDKData) {
        const TavlinSDKData& data = *tavlinSDKData;
        sdkKey = data.sdkKey;
        if (AttributionManager* mmp = mmpController.Get()) mmp->appToken = data.attributionAppToken;
        if (InterAdController* inter = interAdController.Get())
            inter->SetKeys(data.androidInterKey, data.IOSInterKey);
        if (BannerAdController* banner = bannerAdController.Get())
            banner->SetKeys(data.androidBannerKey, data.IOSBannerKey);
        if (RewardedAdController* rewarded = rewardedAdController.Get())
            rewarded->SetKeys(data.androidRewardedKey, data.IOSRewardedKey);
    } else {
        Engine::Log::Error("TavlinSDKManager: no identifiers record (", TavlinSDKData::ResourcePath,
                           "); ads load under empty identifiers and fail");
    }

    Engine::AdNetwork& network = Network();
    network.OnAdRevenuePaid.Subscribe(this, &TavlinSDKManager::OnAdRevenuePaid);
    // Interstitial and rewarded events share the same handlers. Hidden and failed both lead to a
    // resume, so game time comes back whichever way the ad ends.
    network.OnInterstitialDisplayed.Subscribe(this, &TavlinSDKManager::OnFullscreenShown);
    network.OnRewardedAdDisplayed.Subscribe(this, &TavlinSDKManager::OnFullscreenShown);
    network.OnInterstitialHidden.Subscribe(this, &TavlinSDKManager::OnFullscreenHidden);
    network.OnRewardedAdHidden.Subscribe(this, &TavlinSDKManager::OnFullscreenHidden);
    network.OnInterstitialDisplayFailed.Subscribe(this, &TavlinSDKManager::OnFullscreenFailed);
    network.OnRewardedAdDisplayFailed.Subscribe(this, &TavlinSDKManager::OnFullscreenFailed);
}

void TavlinSDKManager::Start() {
    Engine::AdNetwork& network = Network();
    // Subscribed before InitializeSdk, so that the report cannot be missed even if initialisation
    // completes during the call.
    network.OnSdkInitialized.Subscribe(this, &TavlinSDKManager::OnSdkInitialized);
    network.SetSdkKey(sdkKey);
    network.InitializeSdk();
    if (AttributionManager* mmp = mmpController.Get()) mmp->StartMMP();
    // The job captures the world and not the manager, because it runs on a later frame and should
    // not depend on this component still existing then. Without an executor, analytics starts
    // within this call.
    Engine::World* world = &GetWorld();
    if (TavlinExecutor* executor = tavlinExecutor.Get())
        executor->AddJob([world] { world->Get<Engine::Analytics>().Initialize(); });
    else
        world->Get<Engine::Analytics>().Initialize();
}

void TavlinSDKManager::OnDestroy() {
    // If the manager is destroyed while an ad is up, its hidden handler can no longer be relied on
    // to restore the time scale, which would stay at 0. When no ad had paused the game this does
    // nothing.
    ResumeAfterAd();
    // The level is put back only while it is still Error, so a level that other code has set in
    // the meantime is kept.
    if (_logRestricted && Engine::Log::MinimumLevel() == Engine::LogLevel::Error)
        Engine::Log::SetMinimumLevel(_previousLogLevel);
    _logRestricted = false;
}

void TavlinSDKManager::OnSdkInitialized(const Engine::AdNetworkConfiguration& configuration) {
    Engine::AdNetwork& network = Network();
    network.SetDataProcessingOptions(DataProcessingNetwork, {DataProcessingOption}, 0, 0);
    // The delayed calls hold references that are looked up again when they fire, so a controller
    // destroyed during the wait is skipped. Rewarded loading begins at 2 seconds and interstitial
    // loading at 8, which keeps the two from starting together.
    Engine::Ref<InterAdController> inter = interAdController;
    Engine::Ref<RewardedAdController> rewarded = rewardedAdController;
    Engine::DOVirtual::DelayedCall(
        InterStartDelay,
        [inter] {
            if (InterAdController* c = inter.Get()) c->InitializeInterstitialAds();
        },
        this);
    Engine::DOVirtual::DelayedCall(
        RewardedStartDelay,
        [rewarded] {
            if (RewardedAdController* c = rewarded.Get()) c->InitializeRewardedAds();
        },
        this);
    Game::PlayerPrefKeys::mediationCountryCode = configuration.countryCode;
    const std::string userId = Game::PlayerPrefKeys::GetUserID();
    network.SetUserId(userId);
    Game::PlayerPrefKeys::SetUserId(userId);
}

// ---------------------------------------------------------------- full-screen pause

void TavlinSDKManager::OnFullscreenShown(const std::string&, const Engine::AdInfo&) {
    PauseForAd();
}

void TavlinSDKManager::OnFullscreenHidden(const std::string&, const Engine::AdInfo&) {
    ResumeAfterAd();
}

void TavlinSDKManager::OnFullscreenFailed(const std::string&, const Engine::AdError&, const Engine::AdInfo&) {
    ResumeAfterAd();
}

void TavlinSDKManager::PauseForAd() {
    // A second report during the same pause must not get past this check. With a scale of 1 the
    // first call saves 1 and sets 0; a repeat would save 0, and the resume would then leave the
    // game frozen.
    if (_pausedForAd) return;
    _timeScaleBeforeAd = Engine::Time::TimeScale();
    Engine::Time::SetTimeScale(0.0f);
    _pausedForAd = true;
}

void TavlinSDKManager::ResumeAfterAd() {
    // An ad that fails before it was ever shown arrives here without a pause, and the saved scale,
    // which may be out of date, must not be applied.
    if (!_pausedForAd) return;
    _pausedForAd = false;
    Engine::Time::SetTimeScale(_timeScaleBeforeAd);
}

// ---------------------------------------------------------------- rewarded

void TavlinSDKManager::SetRewardedState(RewardedState state) {
    // The state is stored before the event is raised, so a listener that reads rewardedState
    // inside its handler sees the new value. There is no comparison with the old state: setting
    // the same value raises the event again.
    rewardedState = state;
    RewardedAdStateChanged.Raise(state);
}

void TavlinSDKManager::OnRewardedLoaded() {
    SetRewardedState(RewardedState::Ready);
}

// A closed ad is used up, so the state stays NotReady until the controller reports another one
// loaded.
void TavlinSDKManager::OnRewardedHidden() {
    SetRewardedState(RewardedState::NotReady);
}

void TavlinSDKManager::OnRewardedFinished(bool rewarded) {
    // An ad closed without a reward leaves the clock alone, so it does not hold back the next
    // interstitial.
    if (rewarded) lastRewardedTime = Engine::Time::TimeSinceStart();
}

void TavlinSDKManager::ShowRewarded(std::function<void()> onFailedToDisplay,
                                    std::function<void()> onAdHiddenWithRewardReceived,
                                    std::function<void()> onAdHiddenWithoutRewardReceived) {
    // This tests isActive and not adsDisabled, so a player who has only the ads preference
    // switched off still goes through the ticket and controller path. The reward callback runs
    // before this method returns.
    if (!isActive) {
        if (onAdHiddenWithRewardReceived) onAdHiddenWithRewardReceived();
        return;
    }
    const bool ticketHeld = Game::PlayerPrefKeys::GetAdSkipTicketsHeld() > 0;
    if (ticketHeld && !IsRunActive()) {
        if (AdSkipInfoPanel* panel = adSkipInfoPanel.Get()) {
            const Engine::Ref<TavlinSDKManager> self(this);
            // The three callbacks are moved into the panel's answer and from there into the
            // request, so the answer is good for one call. It holds a reference to the manager,
            // because the player may answer after the manager has gone; in that case none of the
            // callbacks runs.
            panel->ShowPanel([self, failed = std::move(onFailedToDisplay),
                              paid = std::move(onAdHiddenWithRewardReceived),
                              unpaid = std::move(onAdHiddenWithoutRewardReceived)](bool spendTicket) mutable {
                if (TavlinSDKManager* manager = self.Get())
                    manager->RequestRewarded(std::move(failed), std::move(paid), std::move(unpaid),
                                             spendTicket);
            });
            return;
        }
        Engine::Log::Error("TavlinSDKManager: no ad-skip panel to offer a ticket; the ticket is spent");
    }
    // ticketHeld is true here during a run, or when there is no panel to ask with, and the ticket
    // is then spent unasked. With no ticket held it is false and the request is for an ordinary
    // ad.
    RequestRewarded(std::move(onFailedToDisplay), std::move(onAdHiddenWithRewardReceived),
                    std::move(onAdHiddenWithoutRewardReceived), ticketHeld);
}

void TavlinSDKManager::RequestRewarded(std::function<void()> onFailedToDisplay,
                                       std::function<void()> onReward, std::function<void()> onNoReward,
                                       bool spendAdTicket) {
    RewardedAdController* rewarded = rewardedAdController.Get();
    if (!rewarded) {
        // Reported as a display failure, so the caller still gets an answer and can restore its
        // button or offer.
        if (onFailedToDisplay) onFailedToDisplay();
        return;
    }
    rewarded->ShowRewarded(std::move(onFailedToDisplay), std::move(onReward), std::move(onNoReward),
                           spendAdTicket);
}

bool TavlinSDKManager::HasRewarded() const {
    if (adsDisabled) return true;
    const RewardedAdController* rewarded = rewardedAdController.Get();
    return rewarded && rewarded->HasRewarded();
}

// ---------------------------------------------------------------- interstitial

void TavlinSDKManager::OnInterFinished() {
    lastInterTime = Engine::Time::TimeSinceStart();
}

bool TavlinSDKManager::HasInterAd() const {
    const InterAdController* inter = interAdController.Get();
    return inter && inter->HasAd();
}

void TavlinSDKManager::ShowInterAd(std::function<void()> onInterFinishedCallback, bool forceInter) {
    const float now = Engine::Time::TimeSinceStart();
    const float lastAd = std::max(lastRewardedTime, lastInterTime);
    // With a cooldown of 10, a rewarded ad paid at 100 and a request at 115, the first test passes
    // (15 is more than 10) but the second skips, since 15 is under 20; at 120 both pass. Both
    // clocks start at 0, so the launch itself counts as an ad and early requests are skipped.
    // forceInter affects the level test alone, never the clocks or the switches.
    const bool skip = now - lastAd <= static_cast<float>(RemoteConfigValues::interCooldown) ||
                      (!canShowInterAfterRewarded && now - lastRewardedTime < InterRewardedInterval) ||
                      !isActive || adsDisabled ||
                      (CurrentLevel() < RemoteConfigValues::interStartLevel && !forceInter);
    if (skip) {
        if (onInterFinishedCallback) onInterFinishedCallback();
        return;
    }
    // Read once, so the panel's countdown and the delay before the ad use the same number even if
    // the configured value changes in between.
    const int breakTime = RemoteConfigValues::adBreakTime;
    if (AdBreakPanelController* panel = adBreakPanelController.Get())
        panel->ShowAd(static_cast<float>(breakTime));
    const Engine::Ref<InterAdController> inter = interAdController;
    Engine::DOVirtual::DelayedCall(
        static_cast<float>(breakTime),
        [inter, callback = std::move(onInterFinishedCallback)]() mutable {
            // The callback is either handed to the controller or run here, never both, which keeps
            // the promise of a single call when the controller disappears during the countdown.
            if (InterAdController* c = inter.Get())
                c->ShowInterAd(std::move(callback));
            else if (callback)
                callback();
        },
        this, true);
}

// ---------------------------------------------------------------- banner

void TavlinSDKManager::StartBanner() {
    // The preference is read again on each start, so a change made between levels takes effect at
    // the next one.
    adsDisabled = !Game::PlayerPrefKeys::GetAdsEnabled();
    if (adsDisabled) return;
    if (isBannerLoadStarted) {
        ShowBanner();
        return;
    }
    // With every ad switched off no banner is created (ShowBanner would destroy it again anyway).
    if (!isActive) return;
    // Returning here leaves isBannerLoadStarted false, so a later start tries again. With a start
    // level of 3, levels 1 and 2 stop here and level 3 creates the banner.
    if (CurrentLevel() < RemoteConfigValues::bannerStartLevel) return;
    if (BannerAdController* banner = bannerAdController.Get()) banner->InitializeBannerAds();
    isBannerLoadStarted = true;
}

void TavlinSDKManager::ShowBanner() {
    // Refreshed here as well, because ShowBanner can be called directly without passing through
    // StartBanner.
    adsDisabled = !Game::PlayerPrefKeys::GetAdsEnabled();
    BannerAdController* banner = bannerAdController.Get();
    if (!banner) return;
    if (!adsDisabled && isActive) {
        banner->ShowBanner();
        return;
    }
    banner->HideBanner();
    banner->DestroyBanner();
}

void TavlinSDKManager::HideBanner() {
    if (BannerAdController* banner = bannerAdController.Get()) banner->HideBanner();
}

void TavlinSDKManager::HideBanner(bool) {
    HideBanner();
}

// Skips the preference, switch and level checks that StartBanner makes. Setting the flag sends
// later starts to ShowBanner instead of a second initialisation.
void TavlinSDKManager::LoadBanner() {
    if (BannerAdController* banner = bannerAdController.Get()) banner->InitializeBannerAds();
    isBannerLoadStarted = true;
}

bool TavlinSDKManager::IsBannerInit() const {
    const BannerAdController* banner = bannerAdController.Get();
    return banner && banner->IsBannerInit();
}

void TavlinSDKManager::TurnOffAds() {
    if (BannerAdController* banner = bannerAdController.Get()) {
        banner->HideBanner();
        banner->DestroyBanner();
    }
    // Set even when there is no banner controller, since rewarded and interstitial requests depend
    // on it too. The saved ads preference is not touched, so the effect ends with the session.
    // isBannerLoadStarted also stays as it was; a later StartBanner may therefore reach
    // ShowBanner, which sees the switch and destroys the banner again.
    isActive = false;
}

// ---------------------------------------------------------------- revenue

void TavlinSDKManager::OnAdRevenuePaid(const std::string& adUnit, const Engine::AdInfo& info) {
    Engine::World& world = GetWorld();
    // Only the analytics events wait for the config service; the attribution report below is sent
    // either way.
    if (RemoteConfig::isConfigServiceReady) {
        // Both events carry the same parameters. The lead network's short name is used only in
        // this list, while the attribution report keeps the full network name.
        const std::vector<Engine::AnalyticsParameter> parameters = {
            {"ad_platform", std::string(Engine::AdNetwork::PlatformName)},
            {"ad_source",
             info.networkName == LeadNetwork ? std::string(LeadNetworkShortName) : info.networkName},
            {"ad_unit_name", adUnit},
            {"ad_format", info.adFormat},
            {"value", info.revenue},
            {"currency", std::string("USD")},
        };
        Engine::Analytics& analytics = world.Get<Engine::Analytics>();
        analytics.LogEvent("custom_ad_impression", parameters);
        analytics.LogEvent("ad_impression", parameters);
    }
    Engine::AttributionAdRevenue revenue;
    revenue.source = Engine::AdNetwork::AttributionSource;
    revenue.revenue = info.revenue;
    revenue.currency = "USD";
    revenue.network = info.networkName;
    revenue.adUnit = adUnit;
    revenue.placement = info.placement;
    world.Get<Engine::Attribution>().TrackAdRevenue(revenue);
}

}  // namespace TavlinSDK
