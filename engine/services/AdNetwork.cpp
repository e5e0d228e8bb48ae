/*
 * Simulates an advertising SDK inside the process: loads are timers, networks are taken in
 * rotation, and the fill policy decides whether loads and shows succeed. Public calls change the
 * state of a unit or of the one full-screen ad at once, but the events they cause go into a queue.
 * Tick, run as an input-phase system, handles taps, initialisation, finished loads, banner
 * refreshes and the running ad, in that order, and then raises the queued events. Loads fail until
 * InitializeSdk has been called and its latency has passed.
 */
#include "engine/services/AdNetwork.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/services/AdNetworkOverlay.h"

namespace Engine {

// These strings also go into AdInfo::adFormat, so listeners see them. A value outside the enum
// reads as "INTER".
const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
    }
    return "INTER";
}

const char* AdFillPolicyName(AdFillPolicy policy) {
    switch (policy) {
        case AdFillPolicy::Fill:
            return "fill";
        case AdFillPolicy::NoFill:
            return "nofill";
        case AdFillPolicy::Fail:
            return "fail";
        case AdFillPolicy::Early:
            return "early";
    }
    return "fill";
}

// Compares with the names from AdFillPolicyName, case included, so a new policy has to be added to
// this list as well. `out` is left untouched when nothing matches.
bool TryParseAdFillPolicy(std::string_view name, AdFillPolicy& out) {
    for (AdFillPolicy p : {AdFillPolicy::Fill, AdFillPolicy::NoFill, AdFillPolicy::Fail, AdFillPolicy::Early})
        if (name == AdFillPolicyName(p)) {
            out = p;
            return true;
        }
    return false;
}

const char* AdStateName(AdState state) {
    switch (state) {
        case AdState::NotLoaded:
            return "NotLoaded";
        case AdState::Loading:
            return "Loading";
        case AdState::Loaded:
            return "Loaded";
        case AdState::Showing:
            return "Showing";
    }
    return "NotLoaded";
}

// Rounds up for a countdown: 4.2 seconds left reads 5, and 0 appears only at the end. The tiny
// subtraction keeps rounding noise such as 3.0000000001 from reading 4.
int AdNetwork::FullscreenView::SecondsLeft() const {
    const double left = duration - elapsed;
    return left <= 0.0 ? 0 : static_cast<int>(std::ceil(left - 1e-9));
}

namespace {

// "en_GB.UTF-8" -> "GB"; empty when the value names no country.
std::string CountryOfLocale(const char* value) {
    // Takes the two characters after the first underscore. "C" has no underscore and "es_419" has
    // a digit there, so both give an empty result; "en_gb" gives "GB". The casts to unsigned char
    // are needed because isalpha and toupper are undefined for negative values.
    if (!value) return {};
    const std::string locale(value);
    const size_t underscore = locale.find('_');
    if (underscore == std::string::npos || underscore + 3 > locale.size()) return {};
    std::string code = locale.substr(underscore + 1, 2);
    for (char& c : code) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return code;
}

// A variable that is set but names no country, such as LC_ALL=C, is passed over and the next one
// is tried.
std::string DeviceCountry() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string code = CountryOfLocale(std::getenv(name));
        if (!code.empty()) return code;
    }
    return "US";
}

void FixDuration(double& value, const char* name) {
    // NaN fails the first comparison and infinity the second, so both end up as 0 along with
    // negative values.
    if (value >= 0.0 && std::isfinite(value)) return;
    Log::Error("AdNetwork: setting ", name, " is ", value, "; 0 is used");
    value = 0.0;
}

}  // namespace

// ---------------------------------------------------------------- set-up

AdNetwork::AdNetwork(World& world) : _world(world) {
    // The system's function holds `this`, so the id is kept for the destructor to remove it before
    // the object goes away.
    _systemId = world.AddSystem(
        Phase::Input, [this] { Tick(); }, 50);
    RegisterCommands();
}

AdNetwork::~AdNetwork() {
    _world.RemoveSystem(_systemId);
}

// Repairs bad values and logs them instead of refusing the whole set, so the other methods can
// rely on finite durations and a non-empty network list.
void AdNetwork::SetSettings(AdNetworkSettings settings) {
    FixDuration(settings.initializeLatency, "initializeLatency");
    FixDuration(settings.loadLatency, "loadLatency");
    FixDuration(settings.interstitialSeconds, "interstitialSeconds");
    FixDuration(settings.interstitialCloseAfter, "interstitialCloseAfter");
    FixDuration(settings.rewardedSeconds, "rewardedSeconds");
    FixDuration(settings.rewardedCloseAfter, "rewardedCloseAfter");
    FixDuration(settings.closeWhenDoneAfter, "closeWhenDoneAfter");
    FixDuration(settings.bannerRefreshSeconds, "bannerRefreshSeconds");
    // Written as a negated range so that NaN is caught too. The fraction stays below 1 so that,
    // for an ad with a positive duration, the early close falls before its end, where the reward
    // is due.
    if (!(settings.earlyCloseFraction >= 0.0 && settings.earlyCloseFraction < 1.0)) {
        Log::Error("AdNetwork: setting earlyCloseFraction is ", settings.earlyCloseFraction,
                   " (must be at least 0 and below 1); 0.5 is used");
        settings.earlyCloseFraction = 0.5;
    }
    // CompleteLoad takes a remainder by the number of networks, so an empty list would divide by
    // zero.
    if (settings.networks.empty()) {
        Log::Error("AdNetwork: setting networks is empty; \"Bramblebay Media\" fills every ad");
        settings.networks = {"Bramblebay Media"};
    }
    _settings = std::move(settings);
    // The rotation starts again at the first network of the new list.
    _nextNetwork = 0;
}

// All ad timing uses this one clock, so start times and deadlines can be compared directly.
double AdNetwork::Now() const {
    return _world.time.unscaledTime;
}

// Events wait here until the end of a Tick. A caller has therefore finished its own call before
// any listener hears of the result, and listeners do not run while Tick walks over _units.
void AdNetwork::Queue(std::function<void()> event) {
    _queue.push_back(std::move(event));
}

// Repeated calls do nothing. A missing key is logged but does not stop initialisation. The switch
// to initialised happens in Tick, so even a latency of 0 waits for a Tick.
void AdNetwork::InitializeSdk() {
    if (_initializing || _initialized) return;
    if (_sdkKey.empty())
        Log::Error("AdNetwork: initialised with no SDK key; set the key from the game's settings first");
    _initializing = true;
    _initializedAt = Now() + _settings.initializeLatency;
}

// A second call for the same network replaces the earlier entry; Status reports what is stored.
void AdNetwork::SetDataProcessingOptions(std::string network, std::vector<std::string> options, int country,
                                         int state) {
    _dataProcessing[std::move(network)] = {std::move(options), country, state};
}

// ---------------------------------------------------------------- loading and showing

AdNetwork::Unit* AdNetwork::UnitFor(const std::string& adUnitId, AdFormat format, const char* operation) {
    // Logs each pair of unit and reason once, so a game that retries every frame does not flood
    // the log. The operation is not part of the key: the same reason met through another operation
    // stays silent.
    auto report = [&](const std::string& why) {
        const std::string key = adUnitId + "|" + why;
        if (std::find(_reported.begin(), _reported.end(), key) != _reported.end()) return;
        _reported.push_back(key);
        Log::Error("AdNetwork: ", operation, ": ", why);
    };
    if (adUnitId.empty()) {
        report(std::string("empty ad unit id for a ") + AdFormatName(format) + " ad");
        return nullptr;
    }
    // The first use of an id creates its unit and fixes its format; later use with another format
    // is an error and returns null. The running order number lets VisibleBanners sort by creation.
    auto it = _units.find(adUnitId);
    if (it == _units.end()) {
        Unit unit;
        unit.format = format;
        unit.banner = format == AdFormat::Banner;
        unit.order = _nextOrder++;
        it = _units.emplace(adUnitId, unit).first;
    }
    if (it->second.format != format) {
        report("ad unit '" + adUnitId + "' is a " + AdFormatName(it->second.format) + " unit, not " +
               AdFormatName(format));
        return nullptr;
    }
    return &it->second;
}

// Every failure is reported through a queued event, not a return value. The initialisation check
// comes first, so a load that is too early does not create a unit.
void AdNetwork::Load(const std::string& adUnitId, AdFormat format) {
    if (!_initialized) {
        Queue([this, adUnitId, format] {
            RaiseLoadFailed(format, adUnitId, {AdErrorCode::NotInitialized, "SDK not initialized"});
        });
        return;
    }
    Unit* unit = UnitFor(adUnitId, format, "load");
    if (!unit) {
        Queue([this, adUnitId, format] {
            RaiseLoadFailed(format, adUnitId, {AdErrorCode::InvalidAdUnitId, "Invalid ad unit id"});
        });
        return;
    }
    // A unit that is loading, loaded or showing ignores the request without raising an event, so
    // one load cannot be started twice.
    if (unit->state != AdState::NotLoaded) return;
    unit->state = AdState::Loading;
    unit->loadDoneAt = Now() + _settings.loadLatency;
}

// A matching id with another format counts as not ready.
bool AdNetwork::IsReady(const std::string& adUnitId, AdFormat format) const {
    auto it = _units.find(adUnitId);
    return it != _units.end() && it->second.format == format && it->second.state == AdState::Loaded;
}

void AdNetwork::Show(const std::string& adUnitId, AdFormat format, const std::string& placement) {
    auto it = _units.find(adUnitId);
    const bool loaded =
        it != _units.end() && it->second.format == format && it->second.state == AdState::Loaded;
    // One full-screen ad at a time. A refusal here leaves a loaded ad as it was, so it can still
    // be shown later. If another ad is showing, that is the reported reason even when this one is
    // not loaded either.
    if (!loaded || _showing) {
        // Listeners get the id, format and placement even for an unknown unit; what the last load
        // filled in is added when the format matches.
        AdInfo info;
        if (it != _units.end() && it->second.format == format) info = it->second.info;
        info.adUnitIdentifier = adUnitId;
        info.adFormat = AdFormatName(format);
        info.placement = placement;
        const AdError error = _showing ? AdError{AdErrorCode::AlreadyShowing, "Another ad is showing"}
                                       : AdError{AdErrorCode::NotReady, "Ad not ready"};
        Queue([this, format, adUnitId, error, info] { RaiseDisplayFailed(format, adUnitId, error, info); });
        return;
    }
    Unit& unit = it->second;
    unit.info.placement = placement;
    const AdInfo info = unit.info;
    if (_policy == AdFillPolicy::Fail) {
        unit.state = AdState::NotLoaded;  // the ad is used up by the failed attempt
        Queue([this, format, adUnitId, info] {
            RaiseDisplayFailed(format, adUnitId, {AdErrorCode::DisplayFailed, "Failed to display ad"}, info);
        });
        return;
    }
    unit.state = AdState::Showing;
    // Duration, close time and the early flag are copied at the start, so later changes to those
    // settings or to the policy do not affect this ad.
    Showing s;
    s.adUnitId = adUnitId;
    s.format = format;
    s.info = info;
    s.networkIndex = unit.networkIndex;
    s.startedAt = Now();
    const bool rewarded = format == AdFormat::Rewarded;
    s.duration = rewarded ? _settings.rewardedSeconds : _settings.interstitialSeconds;
    // The close button appears no later than the end of the ad: a close time of 15 on a 10 second
    // ad becomes 10.
    s.closeAfter =
        std::min(s.duration, rewarded ? _settings.rewardedCloseAfter : _settings.interstitialCloseAfter);
    s.early = _policy == AdFillPolicy::Early;
    _showing = s;
    // One queued function raises both events, so the displayed event precedes the revenue event.
    Queue([this, format, adUnitId, info] {
        if (format == AdFormat::Rewarded)
            OnRewardedAdDisplayed.Raise(adUnitId, info);
        else
            OnInterstitialDisplayed.Raise(adUnitId, info);
        OnAdRevenuePaid.Raise(adUnitId, info);
    });
}

void AdNetwork::LoadInterstitial(const std::string& adUnitId) {
    Load(adUnitId, AdFormat::Interstitial);
}
bool AdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(adUnitId, AdFormat::Interstitial);
}
void AdNetwork::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Show(adUnitId, AdFormat::Interstitial, placement);
}

void AdNetwork::LoadRewardedAd(const std::string& adUnitId) {
    Load(adUnitId, AdFormat::Rewarded);
}
bool AdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsReady(adUnitId, AdFormat::Rewarded);
}
void AdNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    Show(adUnitId, AdFormat::Rewarded, placement);
}

// An unknown id reads as NotLoaded, just like a unit that has not been loaded; the format plays no
// part.
AdState AdNetwork::GetAdState(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    return it == _units.end() ? AdState::NotLoaded : it->second.state;
}

// Called from Tick when a load's time is up. The policy is read now and not when the load was
// requested, so a change in between decides the outcome. Without a fill, a full-screen unit drops
// back to NotLoaded and needs a new Load.
void AdNetwork::CompleteLoad(const std::string& adUnitId, Unit& unit) {
    if (_policy == AdFillPolicy::NoFill) {
        // A banner keeps the creative it had (if any) and tries again after the refresh interval.
        unit.state = unit.banner && unit.hasCreative ? AdState::Loaded : AdState::NotLoaded;
        if (unit.banner) unit.nextLoadAt = Now() + _settings.bannerRefreshSeconds;
        const AdFormat format = unit.format;
        Queue([this, format, adUnitId] {
            RaiseLoadFailed(format, adUnitId, {AdErrorCode::NoFill, "No Fill"});
        });
        return;
    }
    // All units share this rotation: with three networks, successive fills get 0, 1, 2, 0. The
    // index also becomes the suffix of networkPlacement.
    const size_t index = _nextNetwork++ % _settings.networks.size();
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.adFormat = AdFormatName(unit.format);
    info.networkName = _settings.networks[index];
    info.networkPlacement = adUnitId + "-" + std::to_string(index);
    switch (unit.format) {
        case AdFormat::Banner:
            info.revenue = _settings.bannerRevenue;
            break;
        case AdFormat::Interstitial:
            info.revenue = _settings.interstitialRevenue;
            break;
        case AdFormat::Rewarded:
            info.revenue = _settings.rewardedRevenue;
            break;
    }
    unit.info = info;
    unit.networkIndex = static_cast<int>(index);
    unit.state = AdState::Loaded;
    // A new creative has not earned anything yet, so the paid flag is cleared; the next refresh is
    // counted from this moment.
    if (unit.banner) {
        unit.hasCreative = true;
        unit.creativePaid = false;
        unit.nextLoadAt = Now() + _settings.bannerRefreshSeconds;
    }
    const AdFormat format = unit.format;
    Queue([this, format, adUnitId, info] { RaiseLoaded(format, adUnitId, info); });
    // Runs after the loaded event is queued, so listeners hear of the load before the revenue. A
    // hidden banner is paid when ShowBanner reveals it.
    if (unit.banner && unit.visible) PayBannerImpression(adUnitId, unit);
}

// Pays once for each creative, however often the banner is hidden and shown again.
void AdNetwork::PayBannerImpression(const std::string& adUnitId, Unit& unit) {
    if (!unit.hasCreative || unit.creativePaid) return;
    unit.creativePaid = true;
    const AdInfo info = unit.info;
    Queue([this, adUnitId, info] { OnAdRevenuePaid.Raise(adUnitId, info); });
}

// ---------------------------------------------------------------- banners

void AdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    // A second call for an existing banner keeps its old position.
    if (HasBanner(adUnitId)) return;
    Unit* unit = UnitFor(adUnitId, AdFormat::Banner, "create banner");
    // UnitFor refuses an empty id and an id already in use for another format.
    if (!unit) {
        Queue([this, adUnitId] {
            OnBannerLoadFailed.Raise(adUnitId, {AdErrorCode::InvalidAdUnitId, "Invalid ad unit id"});
        });
        return;
    }
    unit->position = position;
    unit->nextLoadAt = 0.0;  // the first load starts on the next step once the network is initialised
}

void AdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 color) {
    auto it = _units.find(adUnitId);
    if (it != _units.end() && it->second.banner) it->second.background = color;
}

// A banner may be shown before its first creative arrives. It is then only marked visible, and
// CompleteLoad pays for the impression once there is something to see.
void AdNetwork::ShowBanner(const std::string& adUnitId) {
    auto it = _units.find(adUnitId);
    if (it == _units.end() || !it->second.banner) return;
    it->second.visible = true;
    PayBannerImpression(adUnitId, it->second);
}

void AdNetwork::HideBanner(const std::string& adUnitId) {
    auto it = _units.find(adUnitId);
    if (it != _units.end() && it->second.banner) it->second.visible = false;
}

// Forgets the unit, its creative and its order, so creating it again puts it last among the
// banners. Events already queued for the id are still raised.
void AdNetwork::DestroyBanner(const std::string& adUnitId) {
    auto it = _units.find(adUnitId);
    if (it != _units.end() && it->second.banner) _units.erase(it);
}

bool AdNetwork::HasBanner(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    return it != _units.end() && it->second.banner;
}

bool AdNetwork::IsBannerVisible(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    return it != _units.end() && it->second.banner && it->second.visible;
}

// Starts the loads that are due, without any request from the game. With a refresh interval of 30,
// a creative loaded at 10 is due at 40; if the banner is hidden then, the load starts at the first
// step after it is shown again.
void AdNetwork::StepBanners() {
    if (!_initialized) return;
    const double now = Now();
    for (auto& [id, unit] : _units) {
        if (!unit.banner || unit.state == AdState::Loading || unit.nextLoadAt < 0.0 || now < unit.nextLoadAt)
            continue;
        // A creative in place refreshes only while shown; a banner without one keeps retrying.
        if (unit.hasCreative && !unit.visible) continue;
        // The old creative stays on screen during the load, because VisibleBanners looks at
        // hasCreative and not at the state. -1 means no load is due until CompleteLoad sets the
        // next time.
        unit.state = AdState::Loading;
        unit.loadDoneAt = now + _settings.loadLatency;
        unit.nextLoadAt = -1.0;
    }
}

// Returns copies in order of creation. HandlePointerUp takes the first hit, so where banners
// overlap the one created first gets the tap.
std::vector<AdNetwork::BannerView> AdNetwork::VisibleBanners() const {
    std::vector<std::pair<uint64_t, BannerView>> ordered;
    for (const auto& [id, unit] : _units) {
        if (!unit.banner || !unit.visible || !unit.hasCreative) continue;
        BannerView view;
        view.adUnitId = id;
        view.position = unit.position;
        view.background = unit.background;
        view.info = unit.info;
        view.networkIndex = unit.networkIndex;
        ordered.emplace_back(unit.order, std::move(view));
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<BannerView> out;
    for (auto& [order, view] : ordered)
        out.push_back(std::move(view));
    return out;
}

// ---------------------------------------------------------------- the full-screen ad

std::optional<AdNetwork::FullscreenView> AdNetwork::Fullscreen() const {
    // Builds a snapshot for the current moment; elapsed time and the close button are worked out
    // on each call and not stored.
    if (!_showing) return std::nullopt;
    FullscreenView view;
    view.adUnitId = _showing->adUnitId;
    view.format = _showing->format;
    view.info = _showing->info;
    view.elapsed = Now() - _showing->startedAt;
    view.duration = _showing->duration;
    view.closeShown = view.elapsed >= _showing->closeAfter;
    view.rewarded = _showing->rewarded;
    view.networkIndex = _showing->networkIndex;
    return view;
}

void AdNetwork::StepShowing() {
    if (!_showing) return;
    const double elapsed = Now() - _showing->startedAt;
    // Checked before the reward, so an ad closed early gives none: at a fraction of 0.5, a 10
    // second ad closes at 5.
    if (_showing->early && elapsed >= _showing->duration * _settings.earlyCloseFraction) {
        Hide();
        return;
    }
    // The flag makes the reward come once, although this runs on each Tick. It is earned by
    // reaching the full duration, so closing sooner forfeits it.
    if (_showing->format == AdFormat::Rewarded && !_showing->rewarded && elapsed >= _showing->duration) {
        _showing->rewarded = true;
        const std::string id = _showing->adUnitId;
        const AdInfo info = _showing->info;
        const AdReward reward = _settings.reward;
        Queue([this, id, reward, info] { OnRewardedAdReceivedReward.Raise(id, reward, info); });
    }
    // A reward queued above in the same step still reaches listeners before the hidden event.
    if (_settings.closeWhenDone && elapsed >= _showing->duration + _settings.closeWhenDoneAfter) Hide();
}

// Ends the running ad for every way of closing it. The details are copied first, because the
// queued event needs them after _showing is cleared. The unit returns to NotLoaded, so the game
// must load it again.
void AdNetwork::Hide() {
    if (!_showing) return;
    const Showing s = *_showing;
    _showing.reset();
    auto it = _units.find(s.adUnitId);
    if (it != _units.end() && it->second.state == AdState::Showing) it->second.state = AdState::NotLoaded;
    Queue([this, s] {
        if (s.format == AdFormat::Rewarded)
            OnRewardedAdHidden.Raise(s.adUnitId, s.info);
        else
            OnInterstitialHidden.Raise(s.adUnitId, s.info);
    });
}

// Obeys the same limit as the close button in Fullscreen: refused before closeAfter, allowed from
// then on. `error` may be null.
bool AdNetwork::CloseFullscreenAd(std::string* error) {
    if (!_showing) {
        if (error) *error = "no ad is showing";
        return false;
    }
    const double elapsed = Now() - _showing->startedAt;
    if (elapsed < _showing->closeAfter) {
        if (error) {
            char text[96];
            std::snprintf(text, sizeof text, "the close button is not shown yet (%.2f s left)",
                          _showing->closeAfter - elapsed);
            *error = text;
        }
        return false;
    }
    Hide();
    return true;
}

// Returns true when an ad took the tap. With a full-screen ad up, every tap is taken: on the
// visible close button it closes the ad, and anywhere else, including the button's place before it
// appears, it counts as a click.
bool AdNetwork::HandlePointerUp(glm::vec2 pixel, float width, float height) {
    const AdOverlayLayout layout = ComputeAdOverlayLayout(width, height);
    if (_showing) {
        const std::optional<FullscreenView> view = Fullscreen();
        if (view->closeShown && RectContains(layout.closeButton, pixel)) {
            Hide();
        } else {
            const AdFormat format = _showing->format;
            const std::string id = _showing->adUnitId;
            const AdInfo info = _showing->info;
            Queue([this, format, id, info] { RaiseClicked(format, id, info); });
        }
        return true;  // the full-screen ad covers everything
    }
    for (const BannerView& banner : VisibleBanners()) {
        const ScreenRect& strip =
            banner.position == BannerPosition::TopCenter ? layout.topBanner : layout.bottomBanner;
        // Centres the creative in its strip: 320 in a strip of 540 starts 110 from the strip's
        // left edge. Taps beside it do not count as clicks.
        const float x0 = strip.x + 0.5f * (strip.width - layout.bannerCreativeWidth);
        const ScreenRect creative{x0, strip.y, layout.bannerCreativeWidth, strip.height};
        if (!RectContains(creative, pixel)) continue;
        const std::string id = banner.adUnitId;
        const AdInfo info = banner.info;
        Queue([this, id, info] { OnBannerClicked.Raise(id, info); });
        return true;
    }
    return false;
}

// Leaves out the check for a creative, so the space is kept from the moment a banner is made
// visible and the layout does not jump when the picture arrives. Top goes into w and bottom into
// y; two banners at the same edge reserve one strip, not two.
glm::vec4 AdNetwork::ReservedInsets(float width, float height) const {
    const AdOverlayLayout layout = ComputeAdOverlayLayout(width, height);
    glm::vec4 insets(0.0f);
    for (const auto& [id, unit] : _units) {
        if (!unit.banner || !unit.visible) continue;
        if (unit.position == BannerPosition::TopCenter)
            insets.w = std::max(insets.w, layout.topBanner.height);
        else
            insets.y = std::max(insets.y, layout.bottomBanner.height);
    }
    return insets;
}

// Judges by where the press began, so a drag that starts in the game and ends over a banner still
// belongs to the game. The whole width of the strip counts here, not just the creative.
bool AdNetwork::TakesPointer() const {
    if (_showing) return true;
    const Input* input = _world.Find<Input>();
    if (!input || !(input->RawMouseButton() || input->RawMouseButtonUp())) return false;
    const glm::vec4 insets =
        ReservedInsets(static_cast<float>(input->ScreenWidth()), static_cast<float>(input->ScreenHeight()));
    const glm::vec2 press = input->PressPosition();
    // y grows upwards: small values lie in the bottom strip, and values above the height minus w
    // in the top one.
    return press.y < insets.y || press.y > static_cast<float>(input->ScreenHeight()) - insets.w;
}

// ---------------------------------------------------------------- events

void AdNetwork::RaiseLoaded(AdFormat format, const std::string& adUnitId, const AdInfo& info) {
    switch (format) {
        case AdFormat::Banner:
            OnBannerLoaded.Raise(adUnitId, info);
            break;
        case AdFormat::Interstitial:
            OnInterstitialLoaded.Raise(adUnitId, info);
            break;
        case AdFormat::Rewarded:
            OnRewardedAdLoaded.Raise(adUnitId, info);
            break;
    }
}

void AdNetwork::RaiseLoadFailed(AdFormat format, const std::string& adUnitId, const AdError& error) {
    switch (format) {
        case AdFormat::Banner:
            OnBannerLoadFailed.Raise(adUnitId, error);
            break;
        case AdFormat::Interstitial:
            OnInterstitialLoadFailed.Raise(adUnitId, error);
            break;
        case AdFormat::Rewarded:
            OnRewardedAdLoadFailed.Raise(adUnitId, error);
            break;
    }
}

void AdNetwork::RaiseDisplayFailed(AdFormat format, const std::string& adUnitId, const AdError& error,
                                   const AdInfo& info) {
    // Any format other than Rewarded goes to the interstitial event; RaiseClicked does the same,
    // and banner clicks are raised directly in HandlePointerUp.
    if (format == AdFormat::Rewarded)
        OnRewardedAdDisplayFailed.Raise(adUnitId, error, info);
    else
        OnInterstitialDisplayFailed.Raise(adUnitId, error, info);
}

void AdNetwork::RaiseClicked(AdFormat format, const std::string& adUnitId, const AdInfo& info) {
    if (format == AdFormat::Rewarded)
        OnRewardedAdClicked.Raise(adUnitId, info);
    else
        OnInterstitialClicked.Raise(adUnitId, info);
}

// ---------------------------------------------------------------- the frame step

void AdNetwork::Tick() {
    // The tap comes first, so it is judged against the ads as the previous Tick left them, before
    // timers replace or close any.
    const double now = Now();
    if (const Input* input = _world.Find<Input>(); input && input->RawMouseButtonUp())
        HandlePointerUp(input->MousePosition(), static_cast<float>(input->ScreenWidth()),
                        static_cast<float>(input->ScreenHeight()));

    // Stands before the loads and banners, so banners that are waiting can begin loading in this
    // same Tick.
    if (_initializing && now >= _initializedAt) {
        _initializing = false;
        _initialized = true;
        _configuration.countryCode = _settings.countryCode.empty() ? DeviceCountry() : _settings.countryCode;
        Queue([this] { OnSdkInitialized.Raise(_configuration); });
    }
    // CompleteLoad changes fields of the unit but adds or removes none, which keeps this loop
    // valid. StepBanners follows it, so a load started there finishes in a later Tick, even at
    // latency 0.
    for (auto& [id, unit] : _units)
        if (unit.state == AdState::Loading && now >= unit.loadDoneAt) CompleteLoad(id, unit);
    StepBanners();
    StepShowing();

    // Swapping the queue out lets listeners call back into this class while the events run.
    // Whatever they queue waits for the next Tick, so a listener that retries after each failure
    // cannot keep this loop going forever.
    std::vector<std::function<void()>> events;
    events.swap(_queue);
    for (auto& event : events)
        event();
}

// ---------------------------------------------------------------- status and console

nlohmann::json AdNetwork::Status() const {
    // The network is listed only for loaded or showing units, so a banner in the middle of a
    // refresh lacks it for a while. "showing" is null when no full-screen ad is up.
    nlohmann::json units = nlohmann::json::object();
    for (const auto& [id, unit] : _units) {
        nlohmann::json u = {{"format", AdFormatName(unit.format)}, {"state", AdStateName(unit.state)}};
        if (unit.state == AdState::Loaded || unit.state == AdState::Showing)
            u["network"] = unit.info.networkName;
        if (unit.banner) u["visible"] = unit.visible;
        units[id] = std::move(u);
    }
    nlohmann::json processing = nlohmann::json::object();
    for (const auto& [network, p] : _dataProcessing)
        processing[network] = {{"options", p.options}, {"country", p.country}, {"state", p.state}};
    nlohmann::json showing = nullptr;
    if (const std::optional<FullscreenView> view = Fullscreen())
        showing = {{"adUnit", view->adUnitId},
                   {"format", AdFormatName(view->format)},
                   {"secondsLeft", view->SecondsLeft()},
                   {"closeShown", view->closeShown},
                   {"rewarded", view->rewarded}};
    return {{"policy", AdFillPolicyName(_policy)},
            {"initialized", _initialized},
            {"countryCode", _configuration.countryCode},
            {"userId", _userId},
            {"units", std::move(units)},
            {"showing", std::move(showing)},
            {"dataProcessing", std::move(processing)}};
}

void AdNetwork::RegisterCommands() {
    // The Console has to be in the world already when the network is constructed.
    Console& console = _world.Get<Console>();
    console.Register("ads", "ads [status|fill|nofill|fail|early]: the ad network's state, or its fill policy",
                     [this](const Console::Args& args) {
                         if (args.size() > 1)
                             return CommandResult::Fail("usage: ads [status|fill|nofill|fail|early]");
                         if (args.empty() || args[0] == "status") return CommandResult::Ok(Status());
                         AdFillPolicy policy;
                         if (!TryParseAdFillPolicy(args[0], policy))
                             return CommandResult::Fail("ads: unknown policy '" + args[0] +
                                                        "' (fill, nofill, fail or early)");
                         // Takes effect for loads when they complete and for full-screen ads when
                         // they are shown; an ad already running is not changed.
                         SetPolicy(policy);
                         return CommandResult::Ok({{"policy", AdFillPolicyName(policy)}});
                     });
    console.Register("ad close", "ad close: close the showing ad with its close button, as the player does",
                     [this](const Console::Args& args) {
                         if (!args.empty()) return CommandResult::Fail("usage: ad close");
                         std::string error;
                         // Goes through CloseFullscreenAd, so the command is refused while the
                         // close button is not yet shown.
                         if (!CloseFullscreenAd(&error)) return CommandResult::Fail("ad close: " + error);
                         return CommandResult::Ok();
                     });
}

}  // namespace Engine
