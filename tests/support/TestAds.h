#pragma once
// The ad set-up shared by game-level tests: a network that fills from one demand source in a fixed
// country, and ad data naming test units, so nothing depends on the shipped settings file.

#include <functional>
#include <memory>

#include "ads/TavlinSDKData.h"
#include "engine/core/World.h"
#include "engine/services/AdNetwork.h"

namespace TestSupport {

/// Gives the World's ad network the test settings; `configure` may adjust them first.
inline void UseTestAdNetwork(Engine::World& world,
                             const std::function<void(Engine::AdNetworkSettings&)>& configure = {}) {
    Engine::AdNetworkSettings settings;
    settings.countryCode = "DE";
    settings.networks = {"Kestrel Ad Exchange"};
    if (configure) configure(settings);
    world.Get<Engine::AdNetwork>().SetSettings(settings);
}

/// Ad data with one unit id per format, shared by both platforms.
inline std::shared_ptr<TavlinSDK::TavlinSDKData> TestAdData() {
    auto data = std::make_shared<TavlinSDK::TavlinSDKData>();
    data->sdkKey = "test-sdk-key";
    data->attributionAppToken = "apptoken1234";
    data->androidInterKey = data->IOSInterKey = "inter";
    data->androidRewardedKey = data->IOSRewardedKey = "rewarded";
    data->androidBannerKey = data->IOSBannerKey = "banner";
    return data;
}

}  // namespace TestSupport
