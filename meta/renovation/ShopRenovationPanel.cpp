/*
 * Runs one renovation offer on screen, from the looks arriving over the bus to the return to the
 * menu. OnItemDisplayed fills the buttons, Preview announces the look to be shown, and
 * TakeSelected sells it for gold or an ad. `_hasContent` is true while an offer is open and
 * decides whether the content may be visible, whichever of the show call and the offer comes
 * first. `selectedButton` carries the choice from Preview to TakeSelected. The shop set itself is
 * changed through events, not from here.
 */
#include "meta/renovation/ShopRenovationPanel.h"

#include <string>

#include "ads/TavlinSDKManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/StoreTransaction.h"
#include "meta/CurrencySaveController.h"
#include "meta/renovation/ShopRenovationButton.h"

MM_REFLECT(Meta::ShopRenovationPanel, "ShopRenovationPanel") {
    type.Base<UI::UIPanel>()
        .Field("continueButton", &Meta::ShopRenovationPanel::continueButton)
        .Field("selectButton", &Meta::ShopRenovationPanel::selectButton)
        .Field("lookButton", &Meta::ShopRenovationPanel::lookButton)
        .Field("panel", &Meta::ShopRenovationPanel::panel)
        .Field("selectedButton", &Meta::ShopRenovationPanel::selectedButton)
        .Field("isMainCam", &Meta::ShopRenovationPanel::isMainCam);
}

namespace Meta {
namespace {

void ReturnMenu() {
    if (Game::GameManager* manager = Game::GameManager::Instance) manager->ReturnMenu();
}

}  // namespace

void ShopRenovationPanel::Awake() {
    if (!buttons.empty()) selectedButton = buttons.front();
    for (const Engine::Ref<ShopRenovationButton>& ref : buttons) {
        ShopRenovationButton* option = ref.Get();
        if (!option) {
            Engine::Log::Error("ShopRenovationPanel '", gameObject->Path(), "': an option button is missing");
            continue;
        }
        // Held as a Ref and resolved at click time, since the option may be gone by then.
        Engine::Ref<ShopRenovationButton> target = ref;
        if (Engine::UI::Button* b = option->button.Get())
            b->onClick.Subscribe(
                [this, target] {
                    if (ShopRenovationButton* t = target.Get()) Preview(*t);
                },
                this);
        if (Engine::UI::Button* b = option->getButton.Get())
            b->onClick.Subscribe(
                [this, target] {
                    if (ShopRenovationButton* t = target.Get()) {
                        // Previewing first makes this button the selected one, so the sale takes
                        // its look and not one tapped earlier.
                        Preview(*t);
                        TakeSelected();
                    }
                },
                this);
    }
    Game::EventManager::ItemDisplayed.Subscribe(this, &ShopRenovationPanel::OnItemDisplayed);
    Game::EventManager::GameCurrencyChanged.Subscribe([this] { RefreshLocks(); }, this);
    if (Engine::UI::Button* b = lookButton.Get()) b->onClick.Subscribe([this] { SwitchCamera(); }, this);
    HidePanel(true);
}

void ShopRenovationPanel::Start() {
    if (Engine::UI::Button* b = continueButton.Get()) b->onClick.Subscribe([] { ReturnMenu(); }, this);
    if (Engine::UI::Button* b = selectButton.Get()) b->onClick.Subscribe([this] { TakeSelected(); }, this);
}

void ShopRenovationPanel::SetContentActive(bool active) {
    if (Engine::GameObject* content = panel.Get()) content->SetActive(active);
}

void ShopRenovationPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    // An offer that came before the panel was shown is visible at once; otherwise the content
    // waits for OnItemDisplayed.
    SetContentActive(_hasContent);
    isMainCam = false;
    for (const Engine::Ref<ShopRenovationButton>& ref : buttons)
        if (ShopRenovationButton* option = ref.Get()) option->SetSelected(false);
    // A call still pending from an earlier showing would bring the button back too soon.
    _continueTween.Kill();
    if (Engine::UI::Button* b = continueButton.Get()) {
        b->gameObject->SetActive(false);
        Engine::Ref<Engine::GameObject> go(b->gameObject);
        _continueTween = Engine::DOVirtual::DelayedCall(
            ContinueButtonDelay,
            [go] {
                if (Engine::GameObject* o = go.Get()) o->SetActive(true);
            },
            this, true);
    }
}

void ShopRenovationPanel::OnHidePanel(bool faded) {
    // The offer ends with the showing, so the next one does not open with old looks.
    _hasContent = false;
    _continueTween.Kill();
    UIPanel::OnHidePanel(faded);
}

void ShopRenovationPanel::OnItemDisplayed(const Game::RenovationItemLevel& level) {
    _hasContent = true;
    SetContentActive(true);
    const std::vector<Game::RenovationItemOption>& looks = level.renovationItemOptions;
    // Look i goes to button i. With two looks, the first two buttons are filled and the third is
    // switched off.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        ShopRenovationButton* option = buttons[i].Get();
        if (!option) continue;
        if (i < looks.size())
            option->SetItem(looks[i]);
        else
            option->gameObject->SetActive(false);
    }
    if (looks.size() > buttons.size())
        Engine::Log::Error("ShopRenovationPanel '", gameObject->Path(), "': ", looks.size(),
                           " looks offered but only ", buttons.size(), " buttons; the rest are not shown");
    // Comes after the buttons have their new items, because the lock depends on the item's price.
    RefreshLocks();
    // A selection left on a button this level does not use falls back to the first look.
    ShopRenovationButton* selected = selectedButton.Get();
    // ActiveSelf asks only about the button's own flag, so a hidden panel does not reset the
    // choice.
    if ((!selected || !selected->gameObject->ActiveSelf()) && !buttons.empty())
        selectedButton = buttons.front();
}

void ShopRenovationPanel::Preview(ShopRenovationButton& button) {
    // Deselects before selecting, so tapping the same button twice leaves it selected.
    if (ShopRenovationButton* previous = selectedButton.Get()) previous->SetSelected(false);
    selectedButton = Engine::Ref<ShopRenovationButton>(&button);
    Game::EventManager::OnItemShown(button.item);
    button.SetSelected(true);
}

void ShopRenovationPanel::TakeSelected() {
    ShopRenovationButton* selected = selectedButton.Get();
    if (!selected || !selected->item.item.Get()) {
        Engine::Log::Error("ShopRenovationPanel '", gameObject->Path(), "': no look is selected");
        return;
    }
    // A copy, as the ad may end after the button has been given another look.
    const Game::RenovationItemOption look = selected->item;
    if (!CanAfford(*selected)) {
        Game::EventManager::OnPlayerNeedGold();
        return;
    }
    TavlinSDK::TavlinSDKManager* ads = TavlinSDK::TavlinSDKManager::Current();
    if (selected->isRewarded) {
        if (!ads) {
            Engine::Log::Error("ShopRenovationPanel: no ad facade; the rewarded look '", look.icon,
                               "' cannot be taken");
            return;
        }
        Engine::Ref<ShopRenovationPanel> self(this);
        // The sale happens only inside this callback. Until it runs, the offer stays open and
        // nothing is sold.
        ads->ShowRewarded({}, [self, look] {
            ShopRenovationPanel* p = self.Get();
            if (!p) return;
            p->_hasContent = false;
            p->SetContentActive(false);
            Game::StoreTransaction sale;  // the index and the item's look, together
            Game::EventManager::OnItemSold(look);
            sale.Commit();
            // The rewarded path goes straight to the menu, without the interstitial of the gold
            // path.
            Engine::DOVirtual::DelayedCall(
                ReturnDelay, [] { ReturnMenu(); }, p, true);
            p->GetWorld().Get<Engine::Analytics>().DesignEvent(std::string(RewardedEventPrefix) + look.icon);
        });
        return;
    }
    // Cleared along with the content, so that the look button cannot bring the offer back during
    // the delay and let a second look be taken.
    _hasContent = false;
    SetContentActive(false);
    {
        // The gold spent, the index and the item's look are stored together.
        Game::StoreTransaction sale;
        // A look with price 0 raises no spending event; the wood counter raises one for 100 gold.
        if (look.price > 0) Game::EventManager::OnGameCurrencySpent(Game::CurrencyType::Gold, look.price);
        Game::EventManager::OnItemSold(look);
        sale.Commit();
    }
    Engine::DOVirtual::DelayedCall(
        ReturnDelay,
        [] {
            // Looked up again, as the facade found before the delay may no longer exist.
            if (TavlinSDK::TavlinSDKManager* a = TavlinSDK::TavlinSDKManager::Current())
                a->ShowInterAd([] { ReturnMenu(); }, false);
            else
                ReturnMenu();
        },
        this, true);
}

// An ad option passes whatever its price: the gold counter at 500 counts as affordable with no
// gold at all.
bool ShopRenovationPanel::CanAfford(const ShopRenovationButton& button) {
    return button.isRewarded || Casual::Scripts::CurrencySaveController::HasCurrencyAmount(
                                    Game::CurrencyType::Gold, button.item.price);
}

void ShopRenovationPanel::RefreshLocks() {
    for (const Engine::Ref<ShopRenovationButton>& ref : buttons)
        if (ShopRenovationButton* option = ref.Get()) option->SetLocked(!CanAfford(*option));
}

// The content returns only in the item view and with an offer still open; after a sale, leaving
// the overview shows none.
void ShopRenovationPanel::SwitchCamera() {
    isMainCam = !isMainCam;
    cameras.Activate(isMainCam);
    SetContentActive(!isMainCam && _hasContent);
}

}  // namespace Meta
