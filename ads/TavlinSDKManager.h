#pragma once
// The ad facade: every advertisement of the game is asked for here, through
// GameManager::Instance->tavlinSDKManager (or TavlinSDKManager::Current()). It offers rewarded ads
// (the caller pays the reward), interstitials under pacing rules and the bottom banner, keeps the
// rewarded readiness state that buttons follow, the two clocks that pace interstitials, the switch
// that turns every ad off until the game restarts, and spends ad-skip tickets in place of rewarded ads.
// Loading, retrying and the network's callbacks sit in the three controllers; start-up of the ad
// network and of the analytics and attribution services, and the ad revenue reports, are done here.
//
// Guarantees to callers:
// - ShowRewarded runs at most one of its three callbacks per request (absent ones are not run).
// - ShowInterAd runs its callback exactly once: at once when the interstitial is skipped, otherwise
//   after the ad-break countdown and the ad (or at once after the countdown when none can show).
// - While a full-screen ad (interstitial or rewarded) is on screen, game time stands still: the time
//   scale is 0 from the frame the ad is shown until the frame it closes or fails, then the time scale it
//   had before comes back. The ad's own countdown runs on real time.
// - Everything runs on the main thread; the ad network reports there.

#include <functional>
#include <memory>
#include <string>

#include "ads/TavlinSDKData.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/FlowContracts.h"

namespace Engine {
struct AdInfo;
struct AdError;
struct AdNetworkConfiguration;
class AdNetwork;
}  // namespace Engine

namespace TavlinSDK {

class InterAdController;
class BannerAdController;
class RewardedAdController;
class AttributionManager;
class TavlinExecutor;
class AdSkipInfoPanel;
class AdBreakPanelController;

class TavlinSDKManager : public Game::TavlinSDKManagerBase {
public:
    /// Whether a rewarded ad can be shown now; rewarded buttons follow it.
    enum class RewardedState : int32_t { NotReady = 0, Ready = 1 };

    /// Seconds after a paid rewarded ad during which no interstitial follows (unless allowed).
    static constexpr float InterRewardedInterval = 20.0f;
    /// Game seconds after the network's initialisation at which each controller starts loading.
    static constexpr float InterStartDelay = 8.0f;
    static constexpr float RewardedStartDelay = 2.0f;
    /// The mediated network whose data-processing options are set at start, and the options.
    static constexpr const char* DataProcessingNetwork = "Tidewick Network";
    /// The lead demand network, reported as an ad source under its short name.
    static constexpr const char* LeadNetwork = "Kestrel Ad Exchange";
    static constexpr const char* LeadNetworkShortName = "Kestrel";
    static constexpr const char* DataProcessingOption = "LDU";

    /// The identifiers record.
    std::shared_ptr<const TavlinSDKData> tavlinSDKData;
    Engine::Ref<InterAdController> interAdController;
    Engine::Ref<BannerAdController> bannerAdController;
    Engine::Ref<RewardedAdController> rewardedAdController;
    /// The attribution manager.
    Engine::Ref<AttributionManager> mmpController;
    /// The main-thread job queue.
    Engine::Ref<TavlinExecutor> tavlinExecutor;
    Engine::Ref<AdSkipInfoPanel> adSkipInfoPanel;
    Engine::Ref<AdBreakPanelController> adBreakPanelController;
    /// When false, no interstitial follows a paid rewarded ad within InterRewardedInterval seconds.
    bool canShowInterAfterRewarded = false;
    /// The mediation SDK key, copied from the identifiers record.
    std::string sdkKey;
    /// The negation of the "AdsEnabled" preference, refreshed whenever the banner is started or shown.
    bool adsDisabled = false;
    /// Switch for every ad until the game restarts (cleared only by TurnOffAds).
    bool isActive = true;
    /// Raised on every readiness change.
    static Engine::Event<RewardedState> RewardedAdStateChanged;
    /// Game time at which the last rewarded ad closed having paid (0 until one has).
    float lastRewardedTime = 0.0f;
    /// Game time at which the last interstitial closed (0 until one has).
    float lastInterTime = 0.0f;
    /// The current readiness.
    static RewardedState rewardedState;
    /// The banner has been created since the game started.
    bool isBannerLoadStarted = false;

    /// The facade of the running game (through GameManager::Instance), or null.
    static TavlinSDKManager* Current();

    /// Restricts the log to errors, sets the readiness to NotReady, wires the controllers and the bus,
    /// copies the identifiers and attaches the revenue reports.
    void Awake() override;
    /// Starts the ad network, the attribution service and (through the executor) analytics.
    void Start() override;
    /// Gives the log back its earlier level, and game time its speed if an ad had stopped it.
    void OnDestroy() override;

    // ---------------------------------------------------------------- rewarded
    /// Asks for a rewarded ad. With ads switched off the reward is paid at once. With ad-skip tickets
    /// held, outside a run the player chooses between a ticket and the ad on the ad-skip panel, during
    /// a run a ticket is spent without asking.
    void ShowRewarded(std::function<void()> onFailedToDisplay = {},
                      std::function<void()> onAdHiddenWithRewardReceived = {},
                      std::function<void()> onAdHiddenWithoutRewardReceived = {});
    /// True when a rewarded ad is loaded, or when `adsDisabled` is set.
    bool HasRewarded() const;
    RewardedState GetRewardedState() const { return rewardedState; }

    // ---------------------------------------------------------------- interstitial
    /// Asks for an interstitial under the pacing rules; `forceInter` lifts only the start-level rule.
    void ShowInterAd(std::function<void()> onInterFinishedCallback = {}, bool forceInter = false);
    /// True when an interstitial is loaded.
    bool HasInterAd() const;

    // ---------------------------------------------------------------- banner
    /// Creates the banner once the level counter reaches `bannerStartLevel`, or shows it again.
    void StartBanner();
    /// Shows the banner, or hides and destroys it when ads are off.
    void ShowBanner() override;
    /// Hides the banner; it can be shown again.
    void HideBanner() override;
    /// Same as HideBanner (the bus's run-finished form; the argument is ignored).
    void HideBanner(bool ignored);
    /// Creates the banner now, whatever the level (nothing once it exists).
    void LoadBanner();
    /// True once the banner has been created.
    bool IsBannerInit() const;
    /// Hides and destroys the banner and switches every ad off until the game restarts.
    void TurnOffAds();

private:
    Engine::AdNetwork& Network() const;
    void SetRewardedState(RewardedState state);
    void RequestRewarded(std::function<void()> onFailedToDisplay, std::function<void()> onReward,
                         std::function<void()> onNoReward, bool spendAdTicket);
    void OnRewardedHidden();
    void OnRewardedLoaded();
    void OnRewardedFinished(bool rewarded);
    void OnInterFinished();
    void OnSdkInitialized(const Engine::AdNetworkConfiguration& configuration);
    void OnAdRevenuePaid(const std::string& adUnit, const Engine::AdInfo& info);
    void OnFullscreenShown(const std::string& adUnit, const Engine::AdInfo& info);
    void OnFullscreenHidden(const std::string& adUnit, const Engine::AdInfo& info);
    void OnFullscreenFailed(const std::string& adUnit, const Engine::AdError& error,
                            const Engine::AdInfo& info);
    /// Stops game time for a full-screen ad (once, however many report it).
    void PauseForAd();
    /// Gives game time back its speed from before the ad.
    void ResumeAfterAd();

    Engine::LogLevel _previousLogLevel = Engine::LogLevel::Info;
    bool _logRestricted = false;
    bool _pausedForAd = false;
    float _timeScaleBeforeAd = 1.0f;
};

}  // namespace TavlinSDK
