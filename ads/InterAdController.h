#pragma once
// Loads and shows the interstitials of the game's interstitial ad unit. Callers go through the ad
// facade (TavlinSDKManager), which adds its own pacing; this controller adds a cooldown of its own:
// after an interstitial is shown, another may show only once `cooldown` seconds of game time with no
// interstitial on screen have passed.
//
// A failed load waits 2^min(6, failures in a row) seconds of game time and loads again, without end. A
// display failure reloads at once; a closed ad reloads 2 s of real time later. Every request's
// callback runs exactly once: at once when no ad can show, otherwise when the ad closes or fails.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"

namespace Engine {
struct AdInfo;
struct AdError;
class AdNetwork;
}  // namespace Engine

namespace TavlinSDK {

class InterAdController : public Engine::Component {
public:
    /// Seconds of real time between a closed interstitial and the next load.
    static constexpr float HiddenReloadDelay = 2.0f;

    /// An interstitial closed.
    Engine::Event<> OnInterFinished;
    /// The two platform identifiers.
    std::string androidAdUnitId;
    std::string IOSadUnitId;
    /// Seconds left before another interstitial may show; 0 until one is shown.
    float interCooldown = 0.0f;
    /// The length of that wait, copied from the tunable `interCooldown` when remote configuration ends.
    float cooldown = 0.0f;
    /// An interstitial is on screen.
    bool isInterDisplayed = false;
    /// The identifier in use (the Android one).
    std::string adUnitId;
    /// The current request's callback.
    std::function<void()> onInterFinishedCallback;
    /// Failed loads in a row.
    int retryAttempt = 0;

    /// The identifier in use takes the Android identifier; waits for the end of remote configuration.
    void Awake() override;
    void OnDestroy() override;
    /// Stores the two platform identifiers; the Android one becomes the identifier in use.
    void SetKeys(const std::string& android, const std::string& iOS);
    /// Copies the tunable `interCooldown` into `cooldown` (the argument is ignored).
    void SetCooldown(bool remoteConfigSucceeded);
    /// Attaches the handlers to the network's interstitial events, then loads an ad. Later calls only load.
    void InitializeInterstitialAds();
    /// Asks the network for an ad (nothing while one is loading, ready or showing).
    void LoadInterstitial();
    /// Stores the callback; shows the loaded ad when the cooldown has run out, else runs the callback
    /// at once (also while an interstitial is on screen, whose request keeps its own callback).
    void ShowInterAd(std::function<void()> callback);
    /// True when the network has an ad ready.
    bool HasAd() const;

    /// Runs the cooldown down while no interstitial is on screen.
    void Update() override;

private:
    Engine::AdNetwork& Network() const;
    void RunCallback();
    void OnAdLoaded(const std::string& adUnit, const Engine::AdInfo& info);
    void OnAdLoadFailed(const std::string& adUnit, const Engine::AdError& error);
    void OnAdDisplayFailed(const std::string& adUnit, const Engine::AdError& error,
                           const Engine::AdInfo& info);
    void OnAdHidden(const std::string& adUnit, const Engine::AdInfo& info);

    bool _started = false;
    Engine::Tween _reload;
};

}  // namespace TavlinSDK
