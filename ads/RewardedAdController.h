#pragma once
// Loads and shows the rewarded ads of the game's rewarded ad unit, and spends ad-skip tickets in their
// place. Callers go through the ad facade (TavlinSDKManager), never here.
//
// States: not started -> loading -> ready -> showing -> loading again once the ad closes. A failed
// load waits 2^min(6, failures in a row) seconds of game time and loads again, without end; the first
// success resets the wait to 2 s. A display failure reloads after 3 s of real time.
//
// Each request runs at most one of its three callbacks: the reward callback when the ad closes having
// paid (or a ticket is spent), the no-reward callback when it closes unpaid, the failure callback when
// no ad can be shown or the display fails. The callbacks of a request are dropped once one has run.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"

namespace Engine {
struct AdInfo;
struct AdError;
struct AdReward;
class AdNetwork;
}  // namespace Engine

namespace TavlinSDK {

class RewardedAdController : public Engine::Component {
public:
    /// Seconds of real time between a display failure and the next load.
    static constexpr float DisplayFailedReloadDelay = 3.0f;

    /// An ad closed; true when the reward was earned.
    Engine::Event<bool> OnRewardedFinished;
    /// An ad started displaying, or a ticket replaced one.
    static Engine::Event<> OnRewardedShown;
    /// The network reported the reward of the ad on screen.
    Engine::Event<> OnRewardReceived;
    /// An ad closed.
    Engine::Event<> OnRewardedHidden;
    /// An ad finished loading.
    static Engine::Event<> OnRewardedLoaded;
    /// The identifier in use (the Android one), and the two platform identifiers.
    std::string adUnitId;
    std::string androidAdUnitId;
    std::string IOSadUnitId;
    /// Failed loads in a row.
    int retryAttempt = 0;
    /// The ad on screen has paid.
    bool isRewardReceived = false;
    /// The current request's callbacks.
    std::function<void()> onFailedToDisplay;
    std::function<void()> onAdHiddenWithRewardReceived;
    std::function<void()> onAdHiddenWithoutRewardReceived;

    /// The identifier in use takes the Android identifier.
    void Awake() override;
    /// Stores the two platform identifiers; the Android one becomes the identifier in use.
    void SetKeys(const std::string& android, const std::string& iOS);
    /// Attaches the handlers to the network's rewarded events, then loads an ad. Later calls only load.
    void InitializeRewardedAds();
    /// Asks the network for an ad (nothing while one is loading, ready or showing).
    void LoadRewardedAd();
    /// With `spendAdTicket` and a ticket held: spends the ticket, pays at once and raises
    /// OnRewardedShown. Otherwise stores the callbacks and shows the loaded ad, or runs
    /// `onFailedToDisplay` when none is loaded or one is already on screen (whose request keeps its
    /// callbacks). Absent callbacks are not run.
    void ShowRewarded(std::function<void()> onFailedToDisplay,
                      std::function<void()> onAdHiddenWithRewardReceived,
                      std::function<void()> onAdHiddenWithoutRewardReceived, bool spendAdTicket);
    /// True when the network has an ad ready.
    bool HasRewarded() const;

private:
    Engine::AdNetwork& Network() const;
    void ClearCallbacks();
    void OnAdLoaded(const std::string& adUnit, const Engine::AdInfo& info);
    void OnAdLoadFailed(const std::string& adUnit, const Engine::AdError& error);
    void OnAdDisplayed(const std::string& adUnit, const Engine::AdInfo& info);
    void OnAdDisplayFailed(const std::string& adUnit, const Engine::AdError& error,
                           const Engine::AdInfo& info);
    void OnAdReceivedReward(const std::string& adUnit, const Engine::AdReward& reward,
                            const Engine::AdInfo& info);
    void OnAdHidden(const std::string& adUnit, const Engine::AdInfo& info);

    bool _started = false;
    Engine::Tween _reload;
};

}  // namespace TavlinSDK
