/*
 * Controls one banner through the ad network, addressing it by the identifier in use. SetKeys has
 * to come before InitializeBannerAds, because show, hide and destroy look the banner up by the
 * current identifier, and changing it later would point them at a different unit from the one
 * created. Once created, the banner is shown by the load event.
 */
#include "ads/BannerAdController.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/services/AdNetwork.h"

namespace TavlinSDK {

// The identifier in use is not saved because Awake derives it from the Android one, and
// `bannerInit` describes only the current session.
MM_REFLECT(BannerAdController, "BannerAdController") {
    type.Base<Engine::Component>()
        .Field("bannerAdUnitId", &BannerAdController::bannerAdUnitId, Engine::FieldNotSaved)
        .Field("IOSadUnitId", &BannerAdController::IOSadUnitId)
        .Field("androidAdUnitId", &BannerAdController::androidAdUnitId)
        .Field("bannerInit", &BannerAdController::bannerInit, Engine::FieldNotSaved);
}

Engine::AdNetwork& BannerAdController::Network() const {
    return GetWorld().Get<Engine::AdNetwork>();
}

void BannerAdController::Awake() {
    bannerAdUnitId = androidAdUnitId;
}

void BannerAdController::SetKeys(const std::string& android, const std::string& iOS) {
    androidAdUnitId = android;
    IOSadUnitId = iOS;
    bannerAdUnitId = androidAdUnitId;
}

void BannerAdController::InitializeBannerAds() {
    if (bannerInit) return;
    Engine::AdNetwork& network = Network();
    network.CreateBanner(bannerAdUnitId, Engine::BannerPosition::BottomCenter);
    network.SetBannerBackgroundColor(bannerAdUnitId, glm::vec4(0.0f));
    network.OnBannerLoaded.Subscribe(this, &BannerAdController::OnBannerLoaded);
    bannerInit = true;
}

void BannerAdController::ShowBanner() {
    Network().ShowBanner(bannerAdUnitId);
}

void BannerAdController::HideBanner() {
    Network().HideBanner(bannerAdUnitId);
}

void BannerAdController::DestroyBanner() {
    Network().DestroyBanner(bannerAdUnitId);
}

void BannerAdController::OnBannerLoaded(const std::string& adUnit, const Engine::AdInfo&) {
    // The network's event carries the ad unit it concerns, so loads of other units are ignored.
    if (adUnit == bannerAdUnitId) ShowBanner();
}

}  // namespace TavlinSDK
