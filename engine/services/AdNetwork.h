#pragma once
// The ad network: a local mediation network that stands in for the platform's ad mediation SDK. It
// behaves as such an SDK does, so the game's ad layer is written against the same calls and events:
//
// - InitializeSdk answers OnSdkInitialized after a short latency, with a configuration holding the
//   device's country code.
// - Each ad unit (an identifier the game supplies) has one format. Interstitial and rewarded units go
//   NotLoaded -> Loading (latency) -> Loaded or back to NotLoaded with a load failure -> Showing (a
//   full-screen ad with a countdown and a close button) -> NotLoaded again once hidden. A rewarded ad
//   grants its reward when its countdown ends; closing it earlier forfeits the reward.
// - Banner units are created at a screen edge, load themselves at once and refresh every
//   `bannerRefreshSeconds` while shown; a failed banner load is retried after the same interval.
// - Every impression pays a revenue event (network name, ad unit, format, placement, revenue).
// - What the next loads and shows do is the fill policy, set by the console (`ads fill|nofill|fail|
//   early`): Fill fills every load and plays ads to the end; NoFill fails every load with no fill;
//   Fail fills loads but fails every full-screen display; Early fills loads and closes each full-screen
//   ad by itself before its end (a rewarded ad then pays nothing). Banners only heed NoFill. A load
//   reads the policy when it completes, a show when it starts.
//
// Timing and delivery: all timers run in real time (the World's unscaled clock), as the SDK is not
// slowed by the game's time scale. The network steps once per frame at Phase::Input, after the input
// service; every event is queued by the call or timer that causes it and raised on the next step, on
// the main thread, so a handler may call the network again without re-entering it.
//
// The player: a pointer release inside the close button (once it is shown) closes the full-screen ad;
// elsewhere on the ad, or on a banner, it counts as a click. The console command `ad close` closes the
// showing ad as the player would. AppendAdOverlay (AdNetworkOverlay.h) draws what is on screen.
// With `closeWhenDone` (the default, for headless runs) a full-screen ad also closes itself shortly
// after its countdown ends; a windowed build turns it off so that the player closes it.
//
// Console commands: `ads` / `ads status` (the network's state), `ads fill|nofill|fail|early`,
// `ad close`.

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace Engine {

/// The formats the network serves.
enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };

/// The format's name as ads report it in AdInfo::adFormat: "BANNER", "INTER", "REWARDED".
const char* AdFormatName(AdFormat format);

/// What the network does with loads and full-screen displays (see the header comment).
enum class AdFillPolicy { Fill = 0, NoFill = 1, Fail = 2, Early = 3 };

/// "fill", "nofill", "fail" or "early".
const char* AdFillPolicyName(AdFillPolicy policy);
/// Parses a name written by AdFillPolicyName; false when unknown.
bool TryParseAdFillPolicy(std::string_view name, AdFillPolicy& out);

/// The state of one ad unit.
enum class AdState {
    NotLoaded = 0,  ///< nothing loaded (never loaded, failed, or the last ad was shown)
    Loading = 1,    ///< a load is under way
    Loaded = 2,     ///< an ad is ready to show (a banner: a creative is in place)
    Showing = 3,    ///< a full-screen ad is on screen
};

/// "NotLoaded", "Loading", "Loaded" or "Showing".
const char* AdStateName(AdState state);

/// Where a banner sits.
enum class BannerPosition { TopCenter = 0, BottomCenter = 1 };

/// What the network reports once initialised.
struct AdNetworkConfiguration {
    /// Two-letter country code of the device ("US").
    std::string countryCode;
};

/// One ad, as the network describes it in its events.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;          ///< AdFormatName of the unit's format
    std::string networkName;       ///< the demand network that filled the ad ("Kestrel Ad Exchange")
    std::string networkPlacement;  ///< the demand network's own placement id
    std::string placement;         ///< the placement the game passed when showing (may be empty)
    double revenue = 0.0;          ///< US dollars paid for the impression
};

/// Why a load or a display failed.
enum class AdErrorCode : int {
    NoFill = 204,             ///< no demand network had an ad
    NotInitialized = -5601,   ///< asked before the network was initialised
    InvalidAdUnitId = -5603,  ///< empty identifier, or one already used for another format
    DisplayFailed = -4205,    ///< the ad could not be displayed
    NotReady = -24,           ///< shown while no ad was loaded
    AlreadyShowing = -23,     ///< shown while another full-screen ad was on screen
};

struct AdError {
    AdErrorCode code = AdErrorCode::NoFill;
    std::string message;
};

/// The reward of a rewarded ad unit.
struct AdReward {
    std::string label = "Reward";
    int amount = 1;
};

/// How the network behaves; every duration is in seconds of real time.
struct AdNetworkSettings {
    double initializeLatency = 0.5;
    double loadLatency = 1.0;
    /// The country code reported at initialisation; empty takes it from the locale (LC_ALL, LC_MESSAGES,
    /// LANG: "en_GB.UTF-8" -> "GB"), or "US" when the locale names none.
    std::string countryCode;
    double interstitialSeconds = 5.0;     ///< countdown of an interstitial
    double interstitialCloseAfter = 3.0;  ///< the close button appears after this
    double rewardedSeconds = 6.0;         ///< countdown of a rewarded ad; the reward is granted at its end
    double rewardedCloseAfter = 2.0;      ///< the close button appears after this (closing earlier forfeits)
    /// A full-screen ad closes itself this long after its countdown ends (off: only the player closes it).
    bool closeWhenDone = true;
    double closeWhenDoneAfter = 0.5;
    /// Under the Early policy an ad closes itself at this fraction of its countdown.
    double earlyCloseFraction = 0.5;
    double bannerRefreshSeconds = 30.0;
    /// Demand networks that fill ads, taken in turn, one per filled load.
    std::vector<std::string> networks = {"Kestrel Ad Exchange", "Bramblebay Media", "Quillfern Ads",
                                         "Tidewick Network"};
    double bannerRevenue = 0.0004;  ///< per banner impression
    double interstitialRevenue = 0.006;
    double rewardedRevenue = 0.015;
    AdReward reward;
};

class AdNetwork : public Service {
public:
    /// The mediation platform's name, as the game reports it with ad revenue.
    static constexpr const char* PlatformName = "LocalMediation";
    /// The attribution service's identifier of this mediation platform as a revenue source.
    static constexpr const char* AttributionSource = "local_mediation_sdk";

    /// Registers the console commands and steps once per frame at Phase::Input.
    explicit AdNetwork(World& world);
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // ---------------------------------------------------------------- behaviour
    /// Replaces the settings; negative durations become 0 and an empty network list becomes
    /// {"Bramblebay Media"}, each with one error line.
    void SetSettings(AdNetworkSettings settings);
    const AdNetworkSettings& Settings() const { return _settings; }
    void SetPolicy(AdFillPolicy policy) { _policy = policy; }
    AdFillPolicy Policy() const { return _policy; }

    // ---------------------------------------------------------------- start-up
    void SetSdkKey(std::string_view key) { _sdkKey = key; }
    const std::string& SdkKey() const { return _sdkKey; }
    /// The user identifier sent with every request.
    void SetUserId(std::string_view id) { _userId = id; }
    const std::string& UserId() const { return _userId; }
    /// Starts initialising; OnSdkInitialized follows after the latency. An empty SDK key is logged and
    /// the network initialises anyway. Later calls do nothing.
    void InitializeSdk();
    bool IsInitialized() const { return _initialized; }
    /// The configuration reported at initialisation (empty before).
    const AdNetworkConfiguration& Configuration() const { return _configuration; }
    /// Sets a mediated network's data-processing options (kept and shown by `ads status`).
    void SetDataProcessingOptions(std::string network, std::vector<std::string> options, int country,
                                  int state);
    /// The initialisation finished.
    Event<const AdNetworkConfiguration&> OnSdkInitialized;

    // ---------------------------------------------------------------- interstitials
    /// Starts loading; ignored while the unit is loading, loaded or showing.
    void LoadInterstitial(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const;
    /// Shows the loaded ad; a unit with none (or another ad on screen) reports a display failure.
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {});
    Event<const std::string&, const AdInfo&> OnInterstitialLoaded;
    Event<const std::string&, const AdError&> OnInterstitialLoadFailed;
    Event<const std::string&, const AdInfo&> OnInterstitialDisplayed;
    Event<const std::string&, const AdError&, const AdInfo&> OnInterstitialDisplayFailed;
    Event<const std::string&, const AdInfo&> OnInterstitialClicked;
    Event<const std::string&, const AdInfo&> OnInterstitialHidden;

    // ---------------------------------------------------------------- rewarded ads
    void LoadRewardedAd(const std::string& adUnitId);
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {});
    Event<const std::string&, const AdInfo&> OnRewardedAdLoaded;
    Event<const std::string&, const AdError&> OnRewardedAdLoadFailed;
    Event<const std::string&, const AdInfo&> OnRewardedAdDisplayed;
    Event<const std::string&, const AdError&, const AdInfo&> OnRewardedAdDisplayFailed;
    Event<const std::string&, const AdInfo&> OnRewardedAdClicked;
    /// The countdown ended: the reward is earned (raised before the ad is hidden).
    Event<const std::string&, const AdReward&, const AdInfo&> OnRewardedAdReceivedReward;
    Event<const std::string&, const AdInfo&> OnRewardedAdHidden;

    // ---------------------------------------------------------------- banners
    /// Creates a hidden banner that loads itself (once the network is initialised); a unit that already
    /// has a banner is left as it is.
    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    /// The colour of the strip around the creative (transparent shows the game through).
    void SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    /// Removes the banner; the unit can be created again.
    void DestroyBanner(const std::string& adUnitId);
    bool HasBanner(const std::string& adUnitId) const;
    bool IsBannerVisible(const std::string& adUnitId) const;
    Event<const std::string&, const AdInfo&> OnBannerLoaded;
    Event<const std::string&, const AdError&> OnBannerLoadFailed;
    Event<const std::string&, const AdInfo&> OnBannerClicked;

    // ---------------------------------------------------------------- revenue
    /// An impression was paid, for any format (AdInfo::adFormat tells which).
    Event<const std::string&, const AdInfo&> OnAdRevenuePaid;

    // ---------------------------------------------------------------- state and the player
    /// The state of a unit (NotLoaded for one never used).
    AdState GetAdState(const std::string& adUnitId) const;

    /// The full-screen ad on screen, as the overlay draws it.
    struct FullscreenView {
        std::string adUnitId;
        AdFormat format = AdFormat::Interstitial;
        AdInfo info;
        double elapsed = 0.0;     ///< seconds on screen
        double duration = 0.0;    ///< length of the countdown
        bool closeShown = false;  ///< the close button is shown
        bool rewarded = false;    ///< a rewarded ad whose reward has been granted
        int networkIndex = 0;     ///< position of the filling network in the settings (for its colours)
        /// Whole seconds left of the countdown (0 once it has ended).
        int SecondsLeft() const;
    };
    /// The full-screen ad on screen, if any.
    std::optional<FullscreenView> Fullscreen() const;
    /// True while a full-screen ad covers the game (its input should be ignored meanwhile).
    bool IsFullscreenAdShowing() const { return _showing.has_value(); }

    /// A banner on screen, as the overlay draws it.
    struct BannerView {
        std::string adUnitId;
        BannerPosition position = BannerPosition::BottomCenter;
        glm::vec4 background{0.0f};
        AdInfo info;
        int networkIndex = 0;
    };
    /// The banners that are shown and have a creative, in creation order.
    std::vector<BannerView> VisibleBanners() const;

    /// Closes the full-screen ad as the player does with its close button. False, with `error` set to
    /// one line, when no ad is showing or its close button is not shown yet.
    bool CloseFullscreenAd(std::string* error = nullptr);
    /// The screen edges the shown banners keep for themselves on a screen of `width` x `height` pixels
    /// (left, bottom, right, top): each shown banner's whole strip, whether or not a creative is in place,
    /// so the game's controls do not move when one loads.
    glm::vec4 ReservedInsets(float width, float height) const;
    /// True while the finger belongs to an ad: a full-screen ad is showing, or the press under way (or
    /// just lifted) went down on a shown banner's strip. The game sees no finger meanwhile.
    bool TakesPointer() const;

    /// A pointer release at `pixel` (origin bottom-left) on a screen of `width` x `height`: closes the
    /// full-screen ad inside its shown close button, clicks it elsewhere, or clicks a banner under it.
    /// Returns true when an ad took the release.
    bool HandlePointerUp(glm::vec2 pixel, float width, float height);

    /// The network's state as JSON: policy, initialisation, user id, every unit with its state.
    nlohmann::json Status() const;

    /// Steps timers, applies the player's pointer and raises the queued events (the Phase::Input
    /// system calls it each frame).
    void Tick();

private:
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        AdState state = AdState::NotLoaded;
        double loadDoneAt = 0.0;  // Loading: when the load completes
        AdInfo info;              // Loaded/Showing: the ad in place
        int networkIndex = 0;
        // Banners only.
        bool banner = false;
        BannerPosition position = BannerPosition::BottomCenter;
        glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
        bool visible = false;
        bool hasCreative = false;
        bool creativePaid = false;  // the creative in place has paid its impression
        double nextLoadAt = -1.0;   // banner: when the next refresh or retry starts (-1: none due)
        uint64_t order = 0;         // creation order, for drawing
    };
    struct Showing {
        std::string adUnitId;
        AdFormat format = AdFormat::Interstitial;
        AdInfo info;
        int networkIndex = 0;
        double startedAt = 0.0;
        double duration = 0.0;
        double closeAfter = 0.0;
        bool early = false;
        bool rewarded = false;
    };

    double Now() const;
    Unit* UnitFor(const std::string& adUnitId, AdFormat format, const char* operation);
    void Load(const std::string& adUnitId, AdFormat format);
    bool IsReady(const std::string& adUnitId, AdFormat format) const;
    void Show(const std::string& adUnitId, AdFormat format, const std::string& placement);
    void CompleteLoad(const std::string& adUnitId, Unit& unit);
    void StepShowing();
    void StepBanners();
    void Hide();
    void PayBannerImpression(const std::string& adUnitId, Unit& unit);
    void RaiseLoaded(AdFormat format, const std::string& adUnitId, const AdInfo& info);
    void RaiseLoadFailed(AdFormat format, const std::string& adUnitId, const AdError& error);
    void RaiseDisplayFailed(AdFormat format, const std::string& adUnitId, const AdError& error,
                            const AdInfo& info);
    void RaiseClicked(AdFormat format, const std::string& adUnitId, const AdInfo& info);
    void Queue(std::function<void()> event);
    void RegisterCommands();

    World& _world;
    int _systemId = 0;
    AdNetworkSettings _settings;
    AdFillPolicy _policy = AdFillPolicy::Fill;
    std::string _sdkKey;
    std::string _userId;
    bool _initializing = false;
    bool _initialized = false;
    double _initializedAt = 0.0;
    AdNetworkConfiguration _configuration;
    struct DataProcessing {
        std::vector<std::string> options;
        int country = 0;
        int state = 0;
    };
    std::map<std::string, DataProcessing> _dataProcessing;
    std::map<std::string, Unit> _units;
    std::optional<Showing> _showing;
    std::vector<std::function<void()>> _queue;
    size_t _nextNetwork = 0;
    uint64_t _nextOrder = 1;
    std::vector<std::string> _reported;  // invalid units already logged
};

}  // namespace Engine
