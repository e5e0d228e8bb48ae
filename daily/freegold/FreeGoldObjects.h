#pragma once
// Builds the free-money features: the shop over the main menu (opened by the bottom menu's shop tab),
// the arcade's free-money offer and its rewarded gold button.
//
// Objects:
//   UICanvas/MenuPanel/ShopPanel        Daily::ShopPanel, under the bottom menu, hidden until the shop
//                                       tab is selected (any other tab hides it)
//     Background, Title
//     List                              the scroll view (UI::ScrollController) of "Content":
//       Content/FreeGold                Daily::ClaimableShopItem: "Icon", "Title", "Amount",
//                                       "ClaimButton" (its "Label" is the price), "Filter",
//                                       "TimeLeftInfo", "TimeLeft"
//       Content/SilverChest             Daily::RewardedShopItem (Daily::ShopChestRewards on the panel
//                                       pays it): the same, plus "ClaimButton/AdBadge" and "Loading"
//   UICanvas/FreeGoldPanel              Daily::FreeGoldPanel, shown in the arcade when an offer is
//                                       requested: "Background", "Card" ("Title", "NotEnoughMoney",
//                                       "Icon", "Reward", "ClaimButton" with "AdBadge", "NoThanksButton")
//   UICanvas/ArcadeGameplayPanel/RewardedGoldButton
//                                       Daily::RewardedGoldButton on the arcade HUD (when it exists)
//
// Amounts come from assets/Data/FreeGold.json (Daily::FreeGoldData); texts from the "FreeGold" terms.
//
// Console:
//   freegold            {"ok":true,"offer":{"shown":false,"reward":500,"canRequested":true,"upgradeCount":0},
//                       "freeItem":{"claimable":true,"timeLeft":""},"chest":{…}}
//   freegold shortfall  raises PlayerNeedGold (the offer opens half a second later in the arcade, unless
//                       it was asked for within its cooldown); answers like `freegold`
//   freegold reset      forgets both shop claims; answers like `freegold`

#include "engine/core/World.h"

namespace UI {
struct MenuObjects;
struct UiObjects;
}  // namespace UI

namespace Daily {

class FreeGoldPanel;
class RewardedGoldButton;
class ShopPanel;
class ClaimableShopItem;
class RewardedShopItem;

/// What BuildFreeGoldObjects made (null where its parent was missing).
struct FreeGoldObjects {
    ShopPanel* shopPanel = nullptr;
    /// The shop's free item and its chest.
    ClaimableShopItem* freeItem = nullptr;
    RewardedShopItem* chest = nullptr;
    /// The arcade's offer and the rewarded gold button on the arcade HUD.
    FreeGoldPanel* freeGoldPanel = nullptr;
    RewardedGoldButton* goldButton = nullptr;
};

/// Creates the objects above and wires the shop tab. Call it after UI::BuildMenuObjects (and after the
/// arcade HUD is in place) and before the first frame. Without a menu panel the shop is not built, and
/// without a canvas nothing is (logged).
FreeGoldObjects BuildFreeGoldObjects(Engine::World& world, UI::UiObjects& ui, UI::MenuObjects& menus);

}  // namespace Daily
