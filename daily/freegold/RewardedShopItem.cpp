/*
 * Combines two independent conditions, the cooldown kept by TimedShopItem and the ad facade's
 * rewarded state, into what one chest shows. The base's once-per-second check redraws when the
 * cooldown ends, and the ad events subscribed in Start redraw when ad readiness changes, so either
 * may come first. A tap runs Claim, which only asks for an ad; the claim is stored and announced
 * later, in PaidClaim, when the facade calls back.
 */
#include "daily/freegold/RewardedShopItem.h"

#include "ads/RewardedAdController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/PlayerPrefKeys.h"
#include "game/RemoteConfigValues.h"
#include "game/StoreTransaction.h"

MM_REFLECT(Daily::RewardedShopItem, "RewardedShopItem") {
    type.Base<Daily::TimedShopItem>()
        .Field("isGoldChest", &Daily::RewardedShopItem::isGoldChest)
        .Field("loadingIndicator", &Daily::RewardedShopItem::loadingIndicator)
        .Field("rewardedIcon", &Daily::RewardedShopItem::rewardedIcon);
}

namespace Daily {

using TavlinSDK::TavlinSDKManager;

Engine::Event<> RewardedShopItem::OnRewardedItemUpdated;
Engine::Event<bool> RewardedShopItem::OnClaimedChestFromShop;
MM_STATIC_RESET(RewardedShopItem::OnRewardedItemUpdated);
MM_STATIC_RESET(RewardedShopItem::OnClaimedChestFromShop);

void RewardedShopItem::Start() {
    if (Engine::UI::Button* b = button.Get()) b->onClick.Subscribe(this, &RewardedShopItem::Claim);
    TavlinSDK::RewardedAdController::OnRewardedShown.Subscribe([this] { Draw(); }, this);
    TavlinSDK::RewardedAdController::OnRewardedLoaded.Subscribe([this] { Draw(); }, this);
    TavlinSDKManager::RewardedAdStateChanged.Subscribe(this, &RewardedShopItem::OnRewardedStateChanged);
    if (Engine::GameObject* loading = loadingIndicator.Get()) loading->SetActive(true);
    // Sets the indicator again from the ad state, so it stays on only while no ad is ready.
    Draw();
    OnRewardedItemUpdated.Raise();
}

bool RewardedShopItem::AdReady() {
    return TavlinSDKManager::rewardedState == TavlinSDKManager::RewardedState::Ready;
}

// The argument is not used: Draw reads the state again through AdReady.
void RewardedShopItem::OnRewardedStateChanged(TavlinSDKManager::RewardedState) {
    Draw();
}

Game::DateTime RewardedShopItem::LastClaimDate() const {
    return Game::PlayerPrefKeys::GetLastChestClaimDate();
}

int RewardedShopItem::CooldownHours() const {
    return TavlinSDK::RemoteConfigValues::hoursBetweenFreeChestResets;
}

bool RewardedShopItem::CanTap() const {
    return isClaimable && AdReady();
}

bool RewardedShopItem::ShowsPrice() const {
    return isClaimable && AdReady();
}

// The base draws through the CanTap and ShowsPrice overrides, so the button and price already
// follow the ad state. The indicator ignores the cooldown and can show during it.
void RewardedShopItem::Draw() {
    TimedShopItem::Draw();
    if (Engine::GameObject* loading = loadingIndicator.Get()) loading->SetActive(!AdReady());
    if (Engine::GameObject* icon = rewardedIcon.Get()) icon->SetActive(ShowsPrice());
}

void RewardedShopItem::Claim() {
    if (!isClaimable) return;
    TavlinSDKManager* ads = TavlinSDKManager::Current();
    if (!ads) {
        Engine::Log::Error("RewardedShopItem '", gameObject->Path(),
                           "': no ad facade; the chest stays closed");
        return;
    }
    // The ad ends later, when the item may no longer exist, so the callback looks it up again
    // through a Ref.
    const Engine::Ref<RewardedShopItem> self(this);
    ads->ShowRewarded({}, [self] {
        if (RewardedShopItem* item = self.Get()) item->PaidClaim();
    });
}

void RewardedShopItem::PaidClaim() {
    isClaimable = false;
    {
        Game::StoreTransaction claim;  // the claim and what the chest pays (ShopChestRewards), together
        Game::PlayerPrefKeys::SetLastChestClaimDate(Game::Dates::Now());
        // Raised before Commit so that what the listeners store joins the claim date in one
        // transaction.
        OnClaimedChestFromShop.Raise(isGoldChest);
        claim.Commit();
    }
    GetWorld().Get<Engine::Analytics>().DesignEvent(ClaimEventName);
    Draw();
    // Fills in the time left at once instead of at the next check.
    CheckCooldown();
    OnRewardedItemUpdated.Raise();
}

}  // namespace Daily
