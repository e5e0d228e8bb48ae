#pragma once
// The identifiers record of the ad and analytics services: the keys, tokens and ad unit identifiers
// the game is published with. They are settings of the game, read from the data file
// "Data/TavlinSDKData" (assets/Data/TavlinSDKData.json), never written into the code.

#include <string>
#include <string_view>

namespace Engine {
class World;
}

namespace TavlinSDK {

struct TavlinSDKData {
    /// The resource path of the record's data file.
    static constexpr std::string_view ResourcePath = "Data/TavlinSDKData";

    /// The mediation SDK key, passed to the ad network at start.
    std::string sdkKey;
    /// The attribution account's app token, passed to the attribution service at start.
    std::string attributionAppToken;
    /// The analytics service's game key for Android.
    std::string analyticsGameKey;
    /// The analytics service's secret key for Android.
    std::string analyticsSecretKey;
    /// Ad unit identifiers for Android, one per format.
    std::string androidBannerKey;
    std::string androidInterKey;
    std::string androidRewardedKey;
    /// Ad unit identifiers for iOS, one per format.
    std::string IOSBannerKey;
    std::string IOSInterKey;
    std::string IOSRewardedKey;
    /// Application identifiers of the mediated network whose data-processing options are set at start.
    std::string androidNetworkAppId;
    std::string IOSNetworkAppId;

    /// Reads the record from its data file into `out`. Returns false (after one error line; `out`
    /// untouched) when the file is missing or unreadable; bad fields are logged and skipped.
    static bool Load(Engine::World& world, TavlinSDKData& out);
};

}  // namespace TavlinSDK
