/*
 * Runs one card of the skin strip: it forwards taps to the strip's controller and redraws itself
 * from the stored state. The card decides nothing about unlocking or wearing; its three buttons
 * hand the card to OnItemClicked, UnlockWithMoney or UnlockWithAd. Results come back over the
 * event bus: an update of its own skin leads to Draw, a currency event to RefreshUnlockButton.
 * skinData has to be filled in before Draw, and the worn mark has to be set after it.
 */
#include "meta/skins/SkinSelectionItem.h"

#include <string>

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/RequiredLink.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "meta/BigNumberConverter.h"
#include "meta/CurrencySaveController.h"
#include "meta/skins/SkinSelectionController.h"

// Only the links are listed here; skinData and the two background textures are not, so code has to
// set them on a new card. Of the links without FieldRequired, the selection background and
// indicator are tested for null wherever they are used below.
MM_REFLECT(Meta::SkinSelectionItem, "SkinSelectionItem") {
    using T = Meta::SkinSelectionItem;
    type.Base<Engine::Component>()
        .Field("button", &T::button, Engine::FieldRequired)
        .Field("unlockButton", &T::unlockButton, Engine::FieldRequired)
        .Field("rewardedUnlockButton", &T::rewardedUnlockButton, Engine::FieldRequired)
        .Field("unlockButtonText", &T::unlockButtonText, Engine::FieldRequired)
        .Field("rewardedButtonText", &T::rewardedButtonText, Engine::FieldRequired)
        .Field("backgroundImage", &T::backgroundImage, Engine::FieldRequired)
        .Field("iconBackgroundImage", &T::iconBackgroundImage)
        .Field("iconImage", &T::iconImage, Engine::FieldRequired)
        .Field("lockImage", &T::lockImage, Engine::FieldRequired)
        .Field("selectionBackground", &T::selectionBackground)
        .Field("selectionIndicator", &T::selectionIndicator)
        .Field("selectionController", &T::selectionController, Engine::FieldRequired);
}

namespace Meta {

using Game::EventManager;

// The click handlers hold a Ref instead of a bare this and look up both the card and its
// controller at tap time, so a tap with either one absent does nothing. This also lets
// selectionController be linked after Awake has run.
void SkinSelectionItem::Awake() {
    Engine::Ref<SkinSelectionItem> self(this);
    if (Engine::UI::Button* b = Engine::RequiredLink(button, *this, "button"))
        b->onClick.Subscribe([self] {
            if (SkinSelectionItem* item = self.Get())
                if (SkinSelectionController* c = item->selectionController.Get()) c->OnItemClicked(*item);
        });
    if (Engine::UI::Button* b = Engine::RequiredLink(unlockButton, *this, "unlockButton"))
        b->onClick.Subscribe([self] {
            if (SkinSelectionItem* item = self.Get())
                if (SkinSelectionController* c = item->selectionController.Get()) c->UnlockWithMoney(*item);
        });
    if (Engine::UI::Button* b = Engine::RequiredLink(rewardedUnlockButton, *this, "rewardedUnlockButton"))
        b->onClick.Subscribe([self] {
            if (SkinSelectionItem* item = self.Get())
                if (SkinSelectionController* c = item->selectionController.Get()) c->UnlockWithAd(*item);
        });
    EventManager::PlayerSkinDataUpdated.Subscribe(this, &SkinSelectionItem::OnSkinDataUpdated);
    EventManager::GameCurrencySpent.Subscribe(this, &SkinSelectionItem::OnCurrencyChanged);
    EventManager::GameCurrencyEarned.Subscribe(this, &SkinSelectionItem::OnCurrencyEarned);
    EventManager::GameStateChanged.Subscribe(this, &SkinSelectionItem::OnGameStateChanged);
}

// Mirrors the four bus subscriptions of Awake; one left behind would let the bus call into a
// destroyed card.
void SkinSelectionItem::OnDestroy() {
    EventManager::PlayerSkinDataUpdated.Unsubscribe(this, &SkinSelectionItem::OnSkinDataUpdated);
    EventManager::GameCurrencySpent.Unsubscribe(this, &SkinSelectionItem::OnCurrencyChanged);
    EventManager::GameCurrencyEarned.Unsubscribe(this, &SkinSelectionItem::OnCurrencyEarned);
    EventManager::GameStateChanged.Unsubscribe(this, &SkinSelectionItem::OnGameStateChanged);
}

void SkinSelectionItem::Draw() {
    const bool unlocked = skinData.IsUnlocked();
    for (const Engine::Ref<Engine::UI::Button>* b : {&unlockButton, &rewardedUnlockButton})
        if (Engine::UI::Button* button = b->Get()) button->gameObject->SetActive(!unlocked);
    if (Engine::GameObject* g = selectionBackground.Get()) g->SetActive(unlocked);
    if (unlocked) {
        // Hidden even on the worn skin's card, so SetSelected(true) must follow a Draw of that
        // card or it loses its mark.
        if (Engine::GameObject* g = selectionIndicator.Get()) g->SetActive(false);
    } else {
        if (Engine::UI::Text* t = unlockButtonText.Get())
            t->text = Tools::BigNumberConverter::ConvertBigNumber(static_cast<float>(skinData.price), "", "");
        RefreshUnlockButton();
        // With 2 ads watched of 5 needed the text is "2/5".
        if (Engine::UI::Text* t = rewardedButtonText.Get())
            t->text =
                std::to_string(skinData.RewardedWatched()) + "/" + std::to_string(skinData.rewardedPrice);
    }
    if (Engine::GameObject* g = lockImage.Get()) g->SetActive(!unlocked);
    if (Engine::UI::Image* bg = backgroundImage.Get())
        bg->sprite = unlocked ? unlockedBackground : lockedBackground;
}

void SkinSelectionItem::RefreshUnlockButton() {
    if (Engine::UI::Button* b = Engine::RequiredLink(unlockButton, *this, "unlockButton"))
        b->interactable = Casual::Scripts::CurrencySaveController::HasCurrencyAmount(
            Game::CurrencyType::ArcadeMoney, static_cast<float>(skinData.price));
}

void SkinSelectionItem::SetSelected(bool worn) {
    if (Engine::GameObject* g = selectionIndicator.Get()) g->SetActive(worn);
}

// The event reaches the cards of all skins, and the display name picks the one to redraw; two
// skins with the same name would both redraw.
void SkinSelectionItem::OnSkinDataUpdated(const std::string& name) {
    if (name == skinData.displayName) Draw();
}

// The currency type is ignored: RefreshUnlockButton reads the stored arcade money itself, so an
// event for another currency only repeats the same answer.
void SkinSelectionItem::OnCurrencyChanged(Game::CurrencyType, double) {
    RefreshUnlockButton();
}

void SkinSelectionItem::OnCurrencyEarned(Game::CurrencyType, glm::vec2, int, int) {
    RefreshUnlockButton();
}

// Reads the money afresh on entering the selection, so the button does not depend on a currency
// event having arrived before.
void SkinSelectionItem::OnGameStateChanged(Game::GameState, Game::GameState newState) {
    if (newState == Game::GameState::SkinSelection) RefreshUnlockButton();
}

}  // namespace Meta
