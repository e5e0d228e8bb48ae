/*
 * Pays the shop's free gold once per cooldown. The base class reads the claim date and the
 * cooldown hours through the overrides here; a click on the bound button runs Claim, which spends
 * the claimable state, stores the date, pays and redraws. Listeners hear of it through one static
 * event shared by all instances.
 */
#include "daily/freegold/ClaimableShopItem.h"

#include "daily/freegold/ShopItemOrigin.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/PlayerPrefKeys.h"
#include "game/RemoteConfigValues.h"
#include "game/StoreTransaction.h"

MM_REFLECT(Daily::ClaimableShopItem, "ClaimableShopItem") {
    type.Base<Daily::TimedShopItem>().Field("rewardAmount", &Daily::ClaimableShopItem::rewardAmount);
}

namespace Daily {

Engine::Event<> ClaimableShopItem::OnClaimableItemUpdated;
MM_STATIC_RESET(ClaimableShopItem::OnClaimableItemUpdated);

void ClaimableShopItem::Start() {
    if (Engine::UI::Button* b = button.Get()) b->onClick.Subscribe(this, &ClaimableShopItem::Claim);
    Draw();
    OnClaimableItemUpdated.Raise();
}

Game::DateTime ClaimableShopItem::LastClaimDate() const {
    return Game::PlayerPrefKeys::GetLastFreeGoldClaimDate();
}

int ClaimableShopItem::CooldownHours() const {
    return TavlinSDK::RemoteConfigValues::hoursBetweenFreeGoldResets;
}

void ClaimableShopItem::Claim() {
    if (!isClaimable) return;
    GetWorld().Get<Engine::Analytics>().DesignEvent(ClaimEventName);
    // Cleared before the payment, so a listener of the currency event that calls Claim again meets
    // the guard above and cannot be paid twice.
    isClaimable = false;
    {
        Game::StoreTransaction claim;  // the claim and its amount, together
        Game::PlayerPrefKeys::SetLastFreeGoldClaimDate(Game::Dates::Now());
        Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gold, ViewportPositionOf(*gameObject),
                                                 FlyingIcons, rewardAmount);
        claim.Commit();
    }
    Draw();
    // Runs after the new date is stored, so the cooldown is measured from this claim.
    CheckCooldown();
    OnClaimableItemUpdated.Raise();
}

}  // namespace Daily
