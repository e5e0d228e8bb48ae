#pragma once
// Builds the ad objects of the main scene, wired together, and registers the ad debug command.
//
// Objects (in the main scene):
//   "TavlinSDKManager"                      TavlinSDK::TavlinSDKManager (the facade)
//     "InterAdController", "BannerAdController", "RewardedAdController",
//     "AttributionManager", "TavlinExecutor" (one component each)
//   "AdCanvas"                              a UI canvas drawn over the game's panels
//     "AdSkipInfoPanel"                     the ticket offer: "AmountText", "SkipperButton", "RewardedButton"
//     "AdBreakPanel"                        the countdown before an interstitial: "Fill"
// The facade becomes GameManager::Instance->tavlinSDKManager when a game manager exists.
//
// Console command: `debug noads` switches every ad off until the game restarts (TurnOffAds).

#include <memory>

#include "ads/TavlinSDKData.h"
#include "engine/core/World.h"

namespace TavlinSDK {

class TavlinSDKManager;
class InterAdController;
class BannerAdController;
class RewardedAdController;
class AttributionManager;
class TavlinExecutor;
class AdSkipInfoPanel;
class AdBreakPanelController;

/// What BuildAdObjects takes from the scene data.
struct AdSceneOptions {
    /// The identifiers record; null reads it from its data file (TavlinSDKData::ResourcePath).
    std::shared_ptr<const TavlinSDKData> data;
    /// Whether an interstitial may follow a paid rewarded ad within 20 seconds.
    bool canShowInterAfterRewarded = false;
};

/// The objects BuildAdObjects created.
struct AdObjects {
    TavlinSDKManager* manager = nullptr;
    InterAdController* interAdController = nullptr;
    BannerAdController* bannerAdController = nullptr;
    RewardedAdController* rewardedAdController = nullptr;
    AttributionManager* attributionManager = nullptr;
    TavlinExecutor* executor = nullptr;
    AdSkipInfoPanel* adSkipInfoPanel = nullptr;
    AdBreakPanelController* adBreakPanel = nullptr;
};

/// Creates the ad objects in the main scene of `world` and hands the facade to the game manager.
AdObjects BuildAdObjects(Engine::World& world, const AdSceneOptions& options = {});

/// Registers `debug noads` on the world's console.
void RegisterAdCommands(Engine::World& world);

}  // namespace TavlinSDK
