/*
 * Tracks which look of each shop item is owned, which one is visible and which item is renovated
 * next. Start restores this from the store, then listens for previews and sales. Entering the
 * ShopRestoration state offers the next level of the item at index, or returns to the menu when
 * there is nothing to offer. A preview changes shownItem alone, while a sale moves level and order
 * and stores them. Leaving the state brings the owned looks back, which undoes a preview that was
 * not bought.
 */
#include "meta/renovation/ShopRenovationController.h"

#include <charconv>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>

#include "ads/TavlinSDKManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Transform.h"
#include "engine/store/PreferenceStore.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/PlayerPrefKeys.h"

MM_REFLECT(Meta::ShopRenovationController, "ShopRenovationController") {
    // An index set through this field lasts until Start, which replaces it with the stored value,
    // or 0 when none is stored.
    type.Field("mainCameraPosition", &Meta::ShopRenovationController::mainCameraPosition)
        .Field("localPos", &Meta::ShopRenovationController::localPos)
        .Field("index", &Meta::ShopRenovationController::index);
}

namespace Game {

// Compares with SameLook and returns the first match, or -1 when this level does not offer the
// look. OnItemShown and OnItemSold use that to find the item an option belongs to.
int RenovationItemLevel::IndexOf(const RenovationItemOption& option) const {
    for (std::size_t i = 0; i < renovationItemOptions.size(); ++i)
        if (renovationItemOptions[i].SameLook(option)) return static_cast<int>(i);
    return -1;
}

}  // namespace Game

namespace Meta {
namespace {

using Game::PlayerPrefKeys;

std::string ItemKey(const std::string& id) {
    return std::string(PlayerPrefKeys::Keys::RenovationItemPrefix) + id;
}

// "{level}_{order}"; false when the text is not two whole numbers joined by "_".
bool ParseOwnedLook(std::string_view text, int& level, int& order) {
    // The split is at the first "_", and both numbers must use up their whole part. "2_1" gives
    // level 2 and order 1, while "2_1x", "_1" and "1_2_3" fail. A minus sign is accepted, so the
    // caller checks for negatives, and the outputs may have been written even when the result is
    // false.
    const std::size_t split = text.find('_');
    if (split == std::string_view::npos) return false;
    const std::string_view a = text.substr(0, split);
    const std::string_view b = text.substr(split + 1);
    auto [pa, ea] = std::from_chars(a.data(), a.data() + a.size(), level);
    auto [pb, eb] = std::from_chars(b.data(), b.data() + b.size(), order);
    return ea == std::errc{} && eb == std::errc{} && pa == a.data() + a.size() && pb == b.data() + b.size() &&
           !a.empty() && !b.empty();
}

void SetLookActive(const Engine::Ref<Engine::GameObject>& look, bool active) {
    if (Engine::GameObject* go = look.Get()) go->SetActive(active);
}

void ReturnMenu() {
    if (Game::GameManager* manager = Game::GameManager::Instance) manager->ReturnMenu();
}

}  // namespace

// Counts from the owned level: with three levels, level 0 leads to entry 1 and level 2 gives null.
// The pointer refers into renovationItemLevels, so it must not be kept across a change to that
// vector.
const ShopRenovationController::RenovationItemLevel* ShopRenovationController::RenovationItem::NextLevel()
    const {
    const std::size_t next = static_cast<std::size_t>(level) + 1;
    return next < renovationItemLevels.size() ? &renovationItemLevels[next] : nullptr;
}

void ShopRenovationController::SetPosition(Engine::GameObject& finish) {
    // The finish is a parent just long enough for localPos and the identity rotation to be applied
    // relative to it; the object is then detached again.
    transform->SetParent(finish.transform, false);
    transform->SetLocalPosition(localPos);
    transform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform->SetParent(nullptr, true);
}

void ShopRenovationController::Start() {
    // This handler advances the position in renovationItems, while OnItemSold, subscribed further
    // down, advances the sold item's own level. Both react to the same sale.
    Game::EventManager::ItemSold.Subscribe(
        [this](const RenovationItemOption&) {
            ++index;
            PlayerPrefKeys::Store().SetInt(PlayerPrefKeys::Keys::ShopRenovationIndex, index);
        },
        this);
    Game::EventManager::GameStateChanged.Subscribe(this, &ShopRenovationController::OnGameStateChanged);
    index = PlayerPrefKeys::Store().GetInt(PlayerPrefKeys::Keys::ShopRenovationIndex, 0);
    // Items are set up before OnItemSold and OnItemShown are subscribed, because those handlers
    // rely on level, order and shownItem.
    for (RenovationItem& item : renovationItems)
        SetUpItem(item);
    Game::EventManager::ItemSold.Subscribe(this, &ShopRenovationController::OnItemSold);
    Game::EventManager::ItemShown.Subscribe(this, &ShopRenovationController::OnItemShown);
}

void ShopRenovationController::SetUpItem(RenovationItem& item) {
    if (item.renovationItemLevels.empty() || item.renovationItemLevels[0].renovationItemOptions.empty()) {
        Engine::Log::Error("ShopRenovationController '", gameObject->Path(), "': item '", item.ID,
                           "' has no initial look");
        item.level = item.order = 0;
        return;
    }
    const std::string stored =
        PlayerPrefKeys::Store().GetString(ItemKey(item.ID), PlayerPrefKeys::Defaults::RenovationItem);
    int level = 0;
    int order = 0;
    const bool parsed = ParseOwnedLook(stored, level, order);
    // The order of these tests matters: the signs are checked before the casts to size_t, and
    // level is checked before it is used to index the list that bounds order.
    const bool exists =
        parsed && level >= 0 && order >= 0 &&
        static_cast<std::size_t>(level) < item.renovationItemLevels.size() &&
        static_cast<std::size_t>(order) < item.renovationItemLevels[level].renovationItemOptions.size();
    if (!exists) {
        Engine::Log::Error("ShopRenovationController: stored look '", stored, "' of item '", item.ID,
                           "' names no look; the initial look is shown");
        level = order = 0;
    }
    item.level = level;
    item.order = order;
    const Engine::Ref<Engine::GameObject>& initial =
        item.renovationItemLevels[0].renovationItemOptions[0].item;
    // Every look starts hidden so that exactly one is visible whatever the scene authored.
    for (const RenovationItemLevel& l : item.renovationItemLevels)
        for (const RenovationItemOption& o : l.renovationItemOptions)
            SetLookActive(o.item, false);
    item.shownItem = level > 0 ? item.renovationItemLevels[level].renovationItemOptions[order].item : initial;
    SetLookActive(item.shownItem, true);
}

void ShopRenovationController::OnGameStateChanged(Game::GameState oldGameState,
                                                  Game::GameState newGameState) {
    // Also runs after a purchase, where it changes nothing for the sold item because OnItemSold
    // already made the owned look the shown one.
    if (oldGameState == Game::GameState::ShopRestoration && newGameState != oldGameState) ShowOwnedLooks();
    if (newGameState != Game::GameState::ShopRestoration) return;
    // DisplayItem dereferences NextLevel without a test, so an index past the list or an item at
    // its last level must not get through here.
    if (index >= 0 && static_cast<std::size_t>(index) < renovationItems.size() &&
        renovationItems[index].NextLevel()) {
        DisplayItem(renovationItems[index]);
        return;
    }
    // With an ads manager the return to the menu is handed over as the ad's callback; without one
    // it happens directly.
    if (TavlinSDK::TavlinSDKManager* ads = TavlinSDK::TavlinSDKManager::Current())
        ads->ShowInterAd([] { ReturnMenu(); }, false);
    else
        ReturnMenu();
}

void ShopRenovationController::ShowOwnedLooks() {
    for (RenovationItem& item : renovationItems) {
        // These size checks skip items without looks, which SetUpItem leaves at level 0 and order
        // 0 with nothing to index.
        if (item.renovationItemLevels.size() <= static_cast<std::size_t>(item.level)) continue;
        const auto& looks = item.renovationItemLevels[item.level].renovationItemOptions;
        if (looks.size() <= static_cast<std::size_t>(item.order)) continue;
        const Engine::Ref<Engine::GameObject>& owned = looks[item.order].item;
        if (item.shownItem == owned) continue;
        SetLookActive(item.shownItem, false);
        SetLookActive(owned, true);
        item.shownItem = owned;
    }
}

void ShopRenovationController::DisplayItem(RenovationItem& item) {
    Game::EventManager::OnItemDisplayed(*item.NextLevel());
    cameras.SetRenovationCameraTarget(item.cameraPosition.Get());
    cameras.SetRenovationMainCameraTarget(mainCameraPosition.Get());
    cameras.Activate(false);
}

void ShopRenovationController::OnItemShown(const RenovationItemOption& option) {
    for (RenovationItem& item : renovationItems) {
        const RenovationItemLevel* next = item.NextLevel();
        if (!next || next->IndexOf(option) < 0) continue;
        // Hiding comes before showing, so previewing the look that is already visible leaves it
        // visible. Level, order and the store stay untouched, which is what lets ShowOwnedLooks go
        // back.
        SetLookActive(item.shownItem, false);
        SetLookActive(option.item, true);
        item.shownItem = option.item;
    }
}

void ShopRenovationController::OnItemSold(const RenovationItemOption& option) {
    for (RenovationItem& item : renovationItems) {
        const RenovationItemLevel* next = item.NextLevel();
        if (!next) continue;
        const int look = next->IndexOf(option);
        if (look < 0) continue;
        // The owned look and a previewed one may differ; neither stays visible.
        SetLookActive(item.renovationItemLevels[item.level].renovationItemOptions[item.order].item, false);
        SetLookActive(item.shownItem, false);
        // The look index was found in the next level, so level and order have to move together. An
        // item owned at "0_0" whose next level sells its third look becomes level 1, order 2,
        // stored as "1_2", the form ParseOwnedLook reads at the next start.
        item.level += 1;
        item.order = look;
        item.shownItem = option.item;
        SetLookActive(item.shownItem, true);
        PlayerPrefKeys::Store().SetString(ItemKey(item.ID),
                                          std::to_string(item.level) + "_" + std::to_string(item.order));
    }
}

}  // namespace Meta
