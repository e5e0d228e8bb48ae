/*
 * Builds one card per skin, keeps track of which skin is highlighted and which is worn, and
 * unlocks skins for money or rewarded ads. Awake makes the cards and Start hands their rectangles
 * to the strip, so the cards exist before the strip measures them. Highlighting travels through
 * the strip and returns to OnItemHighlighted, which updates the texts and the displayed model.
 * Both ways of paying store the unlock in a transaction first and then go through Unlock, which
 * focuses and wears the skin.
 */
#include "meta/skins/SkinSelectionController.h"

#include <cmath>

#include "ads/TavlinSDKManager.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/RequiredLink.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/PlayerPrefKeys.h"
#include "game/StoreTransaction.h"
#include "meta/CurrencySaveController.h"
#include "meta/skins/PlayerSkinsData.h"
#include "meta/skins/ScrollViewController.h"
#include "meta/skins/SkinSelectionItem.h"
#include "meta/skins/SkinSelectionObjects.h"
#include "meta/skins/SkinSelectionSceneController.h"

MM_REFLECT(Meta::SkinSelectionController, "SkinSelectionController") {
    using T = Meta::SkinSelectionController;
    // The prefab, the strip and the two boost badges are not marked required because the code has
    // a path without each of them.
    type.Base<Engine::Component>()
        .Field("itemPrefab", &T::itemPrefab)
        .Field("content", &T::content, Engine::FieldRequired)
        .Field("titleText", &T::titleText, Engine::FieldRequired)
        .Field("moveSpeedBoostText", &T::moveSpeedBoostText, Engine::FieldRequired)
        .Field("stackSizeBoostText", &T::stackSizeBoostText, Engine::FieldRequired)
        .Field("moveSpeedBoost", &T::moveSpeedBoost)
        .Field("stackSizeBoost", &T::stackSizeBoost)
        .Field("items", &T::items)
        .Field("scrollViewController", &T::scrollViewController)
        .Field("highlightedItemIndex", &T::highlightedItemIndex)
        .Field("selectedItem", &T::selectedItem)
        .Field("sceneController", &T::sceneController, Engine::FieldRequired);
}

namespace Meta {

using Game::EventManager;
using Game::PlayerPrefKeys;

// Rounding also absorbs float error: 1.15f is slightly below 1.15 and yields 14.999998, which
// truncation would show as 14 instead of 15.
std::string SkinSelectionController::SpeedBoostText(float multiplier) {
    // nearbyint rounds halves to even in the default rounding mode: 1.125 gives +12%.
    const double percent = std::nearbyint((static_cast<double>(multiplier) - 1.0) * 100.0);
    return "+" + std::to_string(static_cast<long long>(percent)) + "%";
}

void SkinSelectionController::Awake() {
    // A catalogue assigned before Awake is kept; only a missing one is loaded.
    if (!skinsData) skinsData = ArcadeIdle::Data::PlayerSkinsData::Load();
    Engine::UI::RectTransform* strip = content.Get();
    if (!strip) {
        Engine::Log::Error("SkinSelectionController '", gameObject->Path(),
                           "': no content strip; no cards are made");
    } else {
        const int worn = PlayerPrefKeys::GetSelectedSkinIndex();
        for (size_t i = 0; i < skinsData->data.size(); ++i) {
            const ArcadeIdle::Data::PlayerSkinData& skin = skinsData->data[i];
            // Written on each Awake and before the card is drawn, so even a new save owns the
            // first skin and its card can show that.
            if (i == 0) PlayerPrefKeys::SetSkinUnlocked(skin.displayName, true);
            SkinSelectionItem* item = nullptr;
            // With a prefab assigned the card is a copy of it and must carry a SkinSelectionItem;
            // otherwise the card is built in code.
            if (itemPrefab) {
                if (Engine::GameObject* card =
                        itemPrefab.Instantiate(GetWorld(), {.parent = strip->transform}))
                    item = card->GetComponent<SkinSelectionItem>();
            } else {
                item = MakeSkinCard(GetWorld(), *strip, skin);
            }
            if (!item) {
                Engine::Log::Error("SkinSelectionController: no card for skin '", skin.displayName, "'");
                continue;
            }
            // The card holds its own copy of the skin. Data and controller are set before Draw so
            // that it has them when it is drawn.
            item->skinData = skin;
            item->selectionController = this;
            item->Draw();
            if (static_cast<int>(i) == worn) {
                selectedItem = item;
                item->SetSelected(true);
            }
            items.push_back(item);
        }
    }
    EventManager::GameStateChanged.Subscribe(this, &SkinSelectionController::OnGameStateChanged);
}

void SkinSelectionController::OnDestroy() {
    EventManager::GameStateChanged.Unsubscribe(this, &SkinSelectionController::OnGameStateChanged);
}

void SkinSelectionController::Start() {
    ScrollViewController* strip = scrollViewController.Get();
    if (!strip) return;
    std::vector<Engine::Ref<Engine::UI::RectTransform>> rects;
    for (const auto& item : items)
        if (SkinSelectionItem* i = item.Get())
            rects.emplace_back(Engine::UI::RectTransform::Of(*i->gameObject));
    strip->Initialize(rects);
    const int worn = PlayerPrefKeys::GetSelectedSkinIndex();
    // A stored index outside the cards falls back to the first: with 5 cards, a stored 7 opens on
    // card 0.
    const int start = worn >= 0 && worn < static_cast<int>(items.size()) ? worn : 0;
    // The highlight also fills the texts through OnItemHighlighted; the move takes zero seconds so
    // the strip opens already in place.
    strip->HighlightItem(start);
    strip->MoveToItem(start, 0.0f);
}

void SkinSelectionController::OnGameStateChanged(Game::GameState, Game::GameState newState) {
    // Highlighting can happen before the selection opens, as in Start, so entering this state
    // shows the highlighted skin again.
    if (newState != Game::GameState::SkinSelection) return;
    if (SkinSelectionSceneController* scene = Engine::RequiredLink(sceneController, *this, "sceneController"))
        scene->ShowSkin(highlightedItemIndex);
}

void SkinSelectionController::OnItemHighlighted(int index) {
    if (index < 0 || index >= static_cast<int>(skinsData->data.size())) return;
    // Set before anything else because OnItemClicked compares against it and Wear stores it.
    highlightedItemIndex = index;
    const ArcadeIdle::Data::PlayerSkinData& skin = skinsData->data[static_cast<size_t>(index)];
    if (Engine::UI::Text* t = Engine::RequiredLink(titleText, *this, "titleText")) t->text = skin.displayName;
    // Badges appear only for a real bonus: a multiplier of 1 or an extra stack of 0 hides them,
    // though the texts are still written.
    if (Engine::GameObject* badge = moveSpeedBoost.Get()) badge->SetActive(skin.moveSpeedMultiplier > 1.0f);
    if (Engine::UI::Text* t = Engine::RequiredLink(moveSpeedBoostText, *this, "moveSpeedBoostText"))
        t->text = SpeedBoostText(skin.moveSpeedMultiplier);
    if (Engine::GameObject* badge = stackSizeBoost.Get()) badge->SetActive(skin.extraStackSize > 0);
    if (Engine::UI::Text* t = Engine::RequiredLink(stackSizeBoostText, *this, "stackSizeBoostText"))
        t->text = "+" + std::to_string(skin.extraStackSize);
    if (SkinSelectionSceneController* scene = Engine::RequiredLink(sceneController, *this, "sceneController"))
        scene->ShowSkin(index);
}

int SkinSelectionController::IndexOf(const SkinSelectionItem& item) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Get() == &item) return static_cast<int>(i);
    return -1;
}

// Wearing takes two taps unless the card is already highlighted: the first brings it to the
// centre, the second wears it. A tap on a highlighted but locked card changes nothing, since
// paying goes through the two unlock methods.
void SkinSelectionController::OnItemClicked(SkinSelectionItem& item) {
    const int index = IndexOf(item);
    if (index < 0) return;
    if (index != highlightedItemIndex) {
        FocusItem(index);
        return;
    }
    if (item.skinData.IsUnlocked()) Wear(item);
}

// Both branches lead to OnItemHighlighted, with the strip calling it from HighlightItem. That
// keeps highlightedItemIndex in step with the focused card, which Wear needs.
void SkinSelectionController::FocusItem(int index) {
    if (ScrollViewController* strip = scrollViewController.Get()) {
        strip->HighlightItem(index);
        strip->MoveToItem(index, 0.0f);
    } else {
        OnItemHighlighted(index);  // no strip: highlight directly
    }
}

void SkinSelectionController::Wear(SkinSelectionItem& item) {
    // Stores the highlighted index and not one looked up from the item, so the item must be
    // highlighted before this call. OnItemClicked checks that, and Unlock focuses the card first.
    PlayerPrefKeys::SetSelectedSkinIndex(highlightedItemIndex);
    // The old mark is cleared before the new one is set; in the reverse order, wearing the same
    // card again would leave it unmarked.
    if (SkinSelectionItem* previous = selectedItem.Get()) previous->SetSelected(false);
    item.SetSelected(true);
    selectedItem = &item;
}

namespace {

// Stores a skin as unlocked and announces it.
void StoreUnlocked(const ArcadeIdle::Data::PlayerSkinData& skin, const std::string& cardName) {
    // Stored before the event goes out, so a listener that asks IsUnlocked already gets true.
    PlayerPrefKeys::SetSkinUnlocked(skin.displayName, true);
    EventManager::OnPlayerSkinDataUpdated(skin.displayName);
    if (Engine::World* world = Engine::World::Current())
        world->Get<Engine::Analytics>().DesignEvent(std::string(SkinSelectionController::UnlockEvent) +
                                                    cardName);
}

}  // namespace

void SkinSelectionController::Unlock(SkinSelectionItem& item) {
    // The paying methods have stored the unlock by the time they get here; this check keeps the
    // event and the analytics entry from being sent twice.
    if (!item.skinData.IsUnlocked()) StoreUnlocked(item.skinData, item.gameObject->Name());
    const int index = IndexOf(item);
    FocusItem(index);
    Wear(item);
}

void SkinSelectionController::UnlockWithMoney(SkinSelectionItem& item) {
    const float price = static_cast<float>(item.skinData.price);
    // The ownership check comes first so that a second request for the same skin cannot spend the
    // money again.
    if (item.skinData.IsUnlocked() ||
        !Casual::Scripts::CurrencySaveController::HasCurrencyAmount(Game::CurrencyType::ArcadeMoney, price))
        return;
    {
        // The money spent and the skin's unlock, together: a kill in between keeps neither.
        Game::StoreTransaction purchase;
        EventManager::OnGameCurrencySpent(Game::CurrencyType::ArcadeMoney, price);
        StoreUnlocked(item.skinData, item.gameObject->Name());
        purchase.Commit();
    }
    // Runs after the transaction has closed and finds the skin owned, so it only focuses and wears
    // it. A kill just before this line leaves the skin paid for and owned but not yet worn.
    Unlock(item);
}

void SkinSelectionController::UnlockWithAd(SkinSelectionItem& item) {
    if (item.skinData.IsUnlocked()) return;
    TavlinSDK::TavlinSDKManager* ads = TavlinSDK::TavlinSDKManager::Current();
    if (!ads) {
        Engine::Log::Error("SkinSelectionController: no ad facade; skin '", item.skinData.displayName,
                           "' cannot be unlocked by ads");
        return;
    }
    // The reward is kept even when the selection has closed before the ad reported it: the count and the
    // unlock are stored, and the strip follows only while it still exists.
    Engine::Ref<SkinSelectionItem> card(&item);
    Engine::Ref<SkinSelectionController> self(this);
    // The callback works on copies of the skin and the card's name because the card may be
    // destroyed while the ad plays.
    const ArcadeIdle::Data::PlayerSkinData skin = item.skinData;
    const std::string cardName = item.gameObject->Name();
    ads->ShowRewarded({}, [card, self, skin, cardName] {
        // The watched ad's count and, when it completes the price, the unlock, together.
        Game::StoreTransaction reward;
        PlayerPrefKeys::IncrementSkinRewardedCount(skin.displayName);
        // The count is read after the increment, so with a rewardedPrice of 3 the third ad gives 3
        // >= 3 and completes it. A stored count already above the price also completes on the next
        // ad.
        const bool complete = PlayerPrefKeys::GetSkinRewardedCount(skin.displayName) >= skin.rewardedPrice;
        if (complete) StoreUnlocked(skin, cardName);
        reward.Commit();
        // Sent after the commit and for partial progress too, so listeners can pick up the new
        // count. A completing ad has already sent it once from StoreUnlocked.
        EventManager::OnPlayerSkinDataUpdated(skin.displayName);
        if (complete) {
            SkinSelectionItem* i = card.Get();
            SkinSelectionController* c = self.Get();
            // If the card or the controller is gone, the skin stays owned but is not put on.
            if (i && c) c->Unlock(*i);
        }
        // Logged for each rewarded ad, whether or not it completes the price; the unlock has its
        // own event in StoreUnlocked.
        if (Engine::World* world = Engine::World::Current())
            world->Get<Engine::Analytics>().DesignEvent(std::string(RewardEvent) + cardName);
    });
}

}  // namespace Meta
