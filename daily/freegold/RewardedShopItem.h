#pragma once
// The shop's rewarded chest: claimable every `hoursBetweenFreeChestResets` hours (the claim date is
// stored under "LastChestClaimDate") for a rewarded ad. Until the ad facade's rewarded state is Ready
// the chest shows its loading indicator and takes no taps; its price and ad mark show only when an ad
// is ready and the chest is claimable. A paid claim announces OnClaimedChestFromShop(isGoldChest).

#include "ads/TavlinSDKManager.h"
#include "daily/freegold/TimedShopItem.h"
#include "engine/core/Event.h"

namespace Daily {

class RewardedShopItem : public TimedShopItem {
public:
    /// The analytics design event of a paid claim.
    static constexpr const char* ClaimEventName = "Rewarded:SilverChestFromShop";

    /// The gold chest (else the silver one); handed to OnClaimedChestFromShop.
    bool isGoldChest = false;
    /// Shown while no rewarded ad is ready.
    Engine::Ref<Engine::GameObject> loadingIndicator;
    /// The ad mark, shown with the price.
    Engine::Ref<Engine::GameObject> rewardedIcon;
    /// Raised whenever the chest's state changed (claimable again, or claimed).
    static Engine::Event<> OnRewardedItemUpdated;
    /// Raised for every paid claim, with isGoldChest.
    static Engine::Event<bool> OnClaimedChestFromShop;

    /// Binds the button to Claim, redraws on the rewarded ads' shown and loaded events and on readiness
    /// changes, shows the loading indicator, draws the chest and raises OnRewardedItemUpdated.
    void Start() override;
    /// Only when claimable: asks for a rewarded ad; when it pays, stores now as the claim date,
    /// announces the chest, logs the claim, redraws, checks the cooldown and raises OnRewardedItemUpdated.
    void Claim();
    /// The common drawing, plus the loading indicator and the ad mark.
    void Draw() override;

protected:
    Game::DateTime LastClaimDate() const override;
    int CooldownHours() const override;
    void RaiseUpdated() override { OnRewardedItemUpdated.Raise(); }
    bool CanTap() const override;
    bool ShowsPrice() const override;

private:
    static bool AdReady();
    void OnRewardedStateChanged(TavlinSDK::TavlinSDKManager::RewardedState state);
    void PaidClaim();
};

}  // namespace Daily
