/*
 * Runs the interstitial timer across arcade visits and measures each visit. The timer is a single
 * timestamp, _arcadeInterTime: StartArcade sets or keeps it, Update moves it forward when it shows
 * an ad, and FinishArcade either clears it or leaves it for the next visit. Update does nothing
 * outside the span from StartArcade to FinishArcade.
 */
#include "arcade/ArcadeSceneController.h"

#include "ads/TavlinSDKManager.h"
#include "arcade/tutorial/TutorialManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "game/GameManager.h"
#include "game/RemoteConfigValues.h"

MM_REFLECT(ArcadeIdle::Scripts::ArcadeSceneController, "ArcadeSceneController") {
    type.Field("playerController", &ArcadeIdle::Scripts::ArcadeSceneController::playerController,
               Engine::FieldRequired)
        .Field("sellArea", &ArcadeIdle::Scripts::ArcadeSceneController::sellArea);
}

namespace ArcadeIdle::Scripts {

using TavlinSDK::RemoteConfigValues;

void ArcadeSceneController::Awake() {
    if (Game::GameManager* manager = Game::GameManager::Instance) {
        manager->arcadeSceneController = Engine::Ref<Game::ArcadeSceneControllerBase>(this);
    } else {
        Engine::Log::Error("ArcadeSceneController '", gameObject->Path(),
                           "': no game manager; the arcade cannot be entered or left");
    }
    _tavlinSDKManager = Engine::Ref<TavlinSDK::TavlinSDKManager>(TavlinSDK::TavlinSDKManager::Current());
}

void ArcadeSceneController::OnDestroy() {
    Game::GameManager* manager = Game::GameManager::Instance;
    // The comparison keeps a controller that registered later from being unregistered by the
    // destruction of an older one.
    if (manager && manager->arcadeSceneController.Get() == this) manager->arcadeSceneController = {};
}

// Looks the manager up again whenever the stored reference is empty, so one that appears after
// Awake is still found. The result can be null and callers test it.
TavlinSDK::TavlinSDKManager* ArcadeSceneController::Ads() {
    if (!_tavlinSDKManager.Get())
        _tavlinSDKManager = Engine::Ref<TavlinSDK::TavlinSDKManager>(TavlinSDK::TavlinSDKManager::Current());
    return _tavlinSDKManager.Get();
}

void ArcadeSceneController::StartArcade() {
    const float now = Engine::Time::TimeSinceStart();
    _startTime = now;
    // An overdue timer restarts here, so a visit does not open with an ad. With an interval of 60
    // and a timestamp of 100, entering at 130 keeps 100, while entering at 170 sets 170.
    if (_arcadeInterTime == 0.0f ||
        now - _arcadeInterTime >= static_cast<float>(RemoteConfigValues::arcadeInterInterval))
        _arcadeInterTime = now;
    if (TavlinSDK::TavlinSDKManager* ads = Ads()) {
        if (ads->IsBannerInit())
            ads->LoadBanner();
        else
            ads->ShowBanner();
    }
    _isActive = true;
}

void ArcadeSceneController::Update() {
    if (!_isActive) return;
    const float now = Engine::Time::TimeSinceStart();
    if (now - _arcadeInterTime <= static_cast<float>(RemoteConfigValues::arcadeInterInterval)) return;
    if (Managers::TutorialManager::unlockIndex < RemoteConfigValues::arcadeTutorialAdStartIndex) return;
    TavlinSDK::TavlinSDKManager* ads = Ads();
    if (!ads || !ads->HasInterAd()) return;
    // The timer moves only after every test has passed; while no ad is ready the timestamp stays
    // and the tests repeat each frame.
    _arcadeInterTime = now;
    ads->ShowInterAd({}, true);
}

void ArcadeSceneController::FinishArcade() {
    const float now = Engine::Time::TimeSinceStart();
    if (now - _arcadeInterTime >= RemoteConfigValues::arcadeAdDuration) {
        // Zero marks the timer as stopped, so the next StartArcade begins a full interval. A visit
        // that ends below arcadeAdDuration keeps its timestamp, and the time already run counts
        // towards the next visit.
        _arcadeInterTime = 0.0f;
        if (TavlinSDK::TavlinSDKManager* ads = Ads()) ads->ShowInterAd({}, true);
    }
    _isActive = false;
    GetWorld().Get<Engine::Analytics>().DesignEvent(SessionTimeEvent, static_cast<double>(now - _startTime));
}

}  // namespace ArcadeIdle::Scripts
