#pragma once
// Begins and ends each visit of the arcade factory: keeps the arcade's interstitial timer, shows the
// banner on entry and reports the visit's length to analytics. It registers itself as the game
// manager's arcade controller when created.
//
// The scene is loaded once and kept: between visits the game manager deactivates this object, so the
// per-frame interstitial test pauses and `_arcadeInterTime` carries over to the next visit, which makes
// the interstitial rhythm span visits. Times are game time (seconds since start).

#include "engine/core/Object.h"
#include "game/FlowContracts.h"

namespace TavlinSDK {
class TavlinSDKManager;
}

namespace ArcadeIdle::Scripts {

class ArcadeSceneController : public Game::ArcadeSceneControllerBase {
public:
    /// The analytics design event sent when a visit ends, with its length in seconds.
    static constexpr const char* SessionTimeEvent = "ArcadeSessionTime";

    /// The arcade player (kept for the arcade's other parts; may be empty).
    Engine::Ref<Engine::GameObject> playerController;
    /// The arcade's direct-sale counter (read by the bonus offers; may be empty).
    Engine::Ref<Engine::GameObject> sellArea;

    /// Starts the timer unless it runs within its interval, asks for the banner, and starts the visit.
    void StartArcade() override;
    /// Forces an interstitial when the timer ran at least `arcadeAdDuration`, ends the visit and reports
    /// its length.
    void FinishArcade() override;

    /// True from StartArcade to FinishArcade.
    bool IsActive() const { return _isActive; }
    /// Game time at which the current (or last) visit began.
    float StartTime() const { return _startTime; }
    /// Game time at which the interstitial timer last restarted; 0 while it is not running.
    float ArcadeInterTime() const { return _arcadeInterTime; }

    /// Registers with the game manager and takes its ad facade.
    void Awake() override;
    /// Shows a forced interstitial once the interval has passed, the tutorial is far enough and one is
    /// ready.
    void Update() override;
    /// Drops the game manager's reference when it still points here.
    void OnDestroy() override;

private:
    TavlinSDK::TavlinSDKManager* Ads();

    Engine::Ref<TavlinSDK::TavlinSDKManager> _tavlinSDKManager;
    bool _isActive = false;
    float _arcadeInterTime = 0.0f;
    float _startTime = 0.0f;
};

}  // namespace ArcadeIdle::Scripts
