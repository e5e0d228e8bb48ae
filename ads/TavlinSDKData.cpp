/*
 * Describes the identifiers record to the reflection system and fills one from the world's asset
 * service.
 */
#include "ads/TavlinSDKData.h"

#include "engine/assets/Assets.h"
#include "engine/core/ReflectionBuilder.h"

namespace TavlinSDK {

MM_REFLECT(TavlinSDKData, "TavlinSDKData") {
    // The quoted names are plain strings tied to members by pointer, so renaming a member in C++
    // does not change the name the reflection system knows it by.
    type.Field("sdkKey", &TavlinSDKData::sdkKey)
        .Field("attributionAppToken", &TavlinSDKData::attributionAppToken)
        .Field("analyticsGameKey", &TavlinSDKData::analyticsGameKey)
        .Field("analyticsSecretKey", &TavlinSDKData::analyticsSecretKey)
        .Field("androidBannerKey", &TavlinSDKData::androidBannerKey)
        .Field("androidInterKey", &TavlinSDKData::androidInterKey)
        .Field("androidRewardedKey", &TavlinSDKData::androidRewardedKey)
        .Field("IOSBannerKey", &TavlinSDKData::IOSBannerKey)
        .Field("IOSInterKey", &TavlinSDKData::IOSInterKey)
        .Field("IOSRewardedKey", &TavlinSDKData::IOSRewardedKey)
        .Field("androidNetworkAppId", &TavlinSDKData::androidNetworkAppId)
        .Field("IOSNetworkAppId", &TavlinSDKData::IOSNetworkAppId);
}

// Returns the asset service's result unchanged; test it before relying on `out`.
bool TavlinSDKData::Load(Engine::World& world, TavlinSDKData& out) {
    return world.Get<Engine::Assets>().LoadData(ResourcePath, out);
}

}  // namespace TavlinSDK
