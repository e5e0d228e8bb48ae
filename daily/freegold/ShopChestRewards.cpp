/*
 * Turns a chest claim announced by the shop into a currency event. Awake subscribes PayChest to
 * the static claim event, and PayChest chooses gems or gold and raises OnGameCurrencyEarned with
 * the amount and the point the icons start from.
 */
#include "daily/freegold/ShopChestRewards.h"

#include "daily/freegold/RewardedShopItem.h"
#include "daily/freegold/ShopItemOrigin.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "game/EventManager.h"

MM_REFLECT(Daily::ShopChestRewards, "ShopChestRewards") {
    type.Base<Engine::Component>()
        .Field("silverChestGold", &Daily::ShopChestRewards::silverChestGold)
        .Field("goldChestGems", &Daily::ShopChestRewards::goldChestGems)
        .Field("origin", &Daily::ShopChestRewards::origin);
}

namespace Daily {

void ShopChestRewards::Awake() {
    RewardedShopItem::OnClaimedChestFromShop.Subscribe(this, &ShopChestRewards::PayChest);
}

void ShopChestRewards::PayChest(bool isGoldChest) {
    const Engine::GameObject* from = origin.Get();
    // ViewportPositionOf takes a reference, so an empty origin has to be caught here; (0.5, 0.5)
    // is the screen's middle in viewport units.
    const glm::vec2 position = from ? ViewportPositionOf(*from) : glm::vec2(0.5f, 0.5f);
    if (isGoldChest)
        Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gem, position, FlyingIcons,
                                                 goldChestGems);
    else
        Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gold, position, FlyingIcons,
                                                 silverChestGold);
}

}  // namespace Daily
