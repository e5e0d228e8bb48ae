#pragma once
// The game's remote tunables. Each is a public static field with a built-in default; the remote
// configuration (RemoteConfig) may replace it at start with the value stored under the field's name.
// Readers read the fields whenever they need a value.
//
// The fields are registered with the reflection registry as static fields of the type
// "RemoteConfigValues", in declaration order, which is how RemoteConfig enumerates them. Every field
// returns to its built-in default when a World ends.

#include <string>

#include "engine/core/Component.h"

namespace TavlinSDK {

class RemoteConfigValues : public Engine::Component {
public:
    /// Built-in default of `levelOrder` (47 level ids).
    static constexpr const char* DefaultLevelOrder =
        "501,502,503,751,705,903,706,757,708,709,902,510,711,712,713,901,714,715,716,904,717,718,719,720,905,"
        "721,722,123,724,906,125,726,727,728,907,729,130,131,132,133,134,135,136,137,138,139,140";
    /// Built-in default of `repeatingLevels` (42 level ids).
    static constexpr const char* DefaultRepeatingLevels =
        "501,502,503,504,505,903,506,507,508,509,510,511,512,113,114,115,116,904,117,118,119,120,121,122,123,"
        "124,125,126,127,128,129,130,131,132,133,134,135,136,137,138,139,140";

    /// Comma-separated level ids played in this order.
    static std::string levelOrder;
    /// Ids of the levels drawn at random once the ordered list is used up.
    static std::string repeatingLevels;
    /// Forward speed of the runner character, set when it starts running.
    static float playerMoveSpeed;
    /// Registered and fetched; read by no feature.
    static float positiveGateMultiplier;
    /// Registered and fetched; read by no feature.
    static float negativeGateMultiplier;
    /// Registered and fetched; read by no feature.
    static bool moneyThrow;
    /// True: a money pickup shortens the thrower's interval; false: it adds its amount to the mask.
    static bool isMoneyThrowSpeed;
    /// Minimum seconds between two interstitials.
    static int interCooldown;
    /// The banner starts only from this level counter on.
    static int bannerStartLevel;
    /// Interstitials that are not forced show only from this level counter on.
    static int interStartLevel;
    /// Seconds since the arcade's last interstitial mark after which leaving it forces one.
    static float arcadeAdDuration;
    /// Seconds between forced interstitials while the arcade runs.
    static int arcadeInterInterval;
    /// First level after which the arcade opens.
    static int arcadeStartLevel;
    /// The arcade opens again every this many levels.
    static int arcadeRepeatPerLevel;
    /// Arcade interstitials start once the arcade tutorial's unlock index reaches this.
    static int arcadeTutorialAdStartIndex;
    /// Rainbow gates require a rewarded ad.
    static bool isRainbowRW;
    /// Diamond gates require a rewarded ad.
    static bool isDiamondRW;
    /// The money thrower's interval between throws is divided by this.
    static float fireSpeedMultiplier;
    /// The shop restoration step between levels is enabled.
    static bool isRestorationEnabled;
    /// The restoration step comes on level counters that are multiples of this.
    static int restorationRepeatLevel;
    /// Background music plays only when this is 0 or more.
    static int bgMusicIndex;
    /// Cooldown in hours of the shop's rewarded chest item.
    static int hoursBetweenFreeChestResets;
    /// Cooldown in hours of the shop's free gold item.
    static int hoursBetweenFreeGoldResets;
    /// Seconds of the ad-break countdown before an interstitial.
    static int adBreakTime;
    /// Game seconds the autoplay bot spends in each arcade visit before it leaves.
    static float autoplayArcadeSeconds;

    /// Puts every field back to its built-in default.
    static void ResetToDefaults();
};

}  // namespace TavlinSDK
