#pragma once
// The shop's free item: claimable every `hoursBetweenFreeGoldResets` hours (the claim date is stored
// under "LastFreeGoldClaimDate"); a claim pays `rewardAmount` gold, with icons flying from the item.

#include "daily/freegold/TimedShopItem.h"
#include "engine/core/Event.h"

namespace Daily {

class ClaimableShopItem : public TimedShopItem {
public:
    /// The analytics design event of a claim.
    static constexpr const char* ClaimEventName = "FreeGoldFromShop";
    /// Icons that fly for a claim.
    static constexpr int FlyingIcons = 10;

    /// Gold a claim pays.
    int rewardAmount = 50;
    /// Raised whenever the item's state changed (claimable again, or claimed).
    static Engine::Event<> OnClaimableItemUpdated;

    /// Binds the button to Claim, draws the item and raises OnClaimableItemUpdated.
    void Start() override;
    /// Only when claimable: logs the claim, stores now as the claim date, pays, redraws, checks the
    /// cooldown and raises OnClaimableItemUpdated.
    void Claim();

protected:
    Game::DateTime LastClaimDate() const override;
    int CooldownHours() const override;
    void RaiseUpdated() override { OnClaimableItemUpdated.Raise(); }
};

}  // namespace Daily
