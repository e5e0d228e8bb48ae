/*
 * Shows a row for each displayed typed upgrade and sends its purchases out as events. A pad raises
 * the panel request, the panel builds its rows on the first successful showing, and each row reads
 * price and level from the table entry owned by ArcadeUpgrade. While the panel is shown, the rows
 * follow the currency events and re-evaluate their button. A row the player can't afford may turn
 * into an offer for a rewarded ad after a delay, and the visible badge then decides which way a
 * click goes.
 */
#include "arcade/upgrades/ArcadeUpgradePanel.h"

#include "ads/TavlinSDKManager.h"
#include "arcade/ActivationArea.h"
#include "arcade/upgrades/ArcadeUpgrade.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "meta/CurrencySaveController.h"
#include "ui/Icons.h"

namespace ASU = ArcadeIdle::Scripts::Upgrade;

MM_REFLECT(ASU::ArcadeUpgradePanelItem, "ArcadeUpgradePanelItem") {
    using T = ASU::ArcadeUpgradePanelItem;
    type.Base<Engine::Component>()
        .Field("infoText", &T::infoText)
        .Field("priceText", &T::priceText)
        .Field("icon", &T::icon)
        .Field("button", &T::button)
        .Field("RWIcon", &T::RWIcon)
        .Field("upgradeAnimator", &T::upgradeAnimator);
}

MM_REFLECT(ASU::ArcadeUpgradePanel, "ArcadeUpgradePanel") {
    using T = ASU::ArcadeUpgradePanel;
    type.Base<UI::UIPanel>()
        .Field("buttonParent", &T::buttonParent)
        .Field("displayedUpgradeItems", &T::displayedUpgradeItems)
        .Field("itemParent", &T::itemParent)
        .Field("close", &T::close);
}

MM_REFLECT(ASU::UpgradeArea, "UpgradeArea") {
    using T = ASU::UpgradeArea;
    type.Base<Engine::Component>()
        .Field("activationArea", &T::activationArea)
        .Field("upgradePanelType", &T::upgradePanelType);
}

namespace ArcadeIdle::Scripts::Upgrade {

namespace {

float Balance(Game::CurrencyType currency) {
    return Casual::Scripts::CurrencySaveController::GetCurrentAmount(currency);
}

// Asked twice for an offer, when it is scheduled and when it is due, because the state can change
// in between.
bool RewardedReady() {
    return TavlinSDK::TavlinSDKManager::rewardedState == TavlinSDK::TavlinSDKManager::RewardedState::Ready;
}

}  // namespace

// ---------------------------------------------------------------- row

void ArcadeUpgradePanelItem::Init(Data::ArcadeUpgradeDataContainer* container, UpgradeType type) {
    // The row keeps a bare pointer into the upgrade table, which is how it sees a level that
    // ArcadeUpgrade raises. The table must outlive the row and must not be resized meanwhile.
    _data = container;
    _upgradeType = type;
    if (!container) return;
    if (Engine::UI::Text* info = infoText.Get()) info->text = container->name;
    if (Engine::UI::Image* picture = icon.Get()) {
        const UI::Icons::Icon painted = UI::Icons::FromName(container->icon);
        // Count stands for a name without an icon; the sprite the row already has is then kept.
        if (painted != UI::Icons::Icon::Count) picture->sprite = UI::Icons::Get(GetWorld(), painted);
    }
    ShowPrice();
    // Guards against a second Init adding a second handler, with which one click would run Upgrade
    // twice.
    if (!_wired)
        if (Engine::UI::Button* b = button.Get()) b->onClick.Subscribe([this] { Upgrade(); }, this);
    _wired = true;
}

void ArcadeUpgradePanelItem::ShowPrice() {
    // Testing for the maximum first keeps GetPrice's -1 off the screen.
    if (Engine::UI::Text* price = priceText.Get())
        price->text = _data && !_data->IsMaxLevel() ? std::to_string(_data->GetPrice()) : "MAX";
}

// After a fade the flash object is still active with alpha 0, so it is switched off whenever the
// row is enabled again.
void ArcadeUpgradePanelItem::OnEnable() {
    if (Engine::GameObject* flash = upgradeAnimator.Get()) flash->SetActive(false);
}

// The badge doubles as the state of the offer: no separate flag records it, so hiding the badge
// also withdraws the offer.
bool ArcadeUpgradePanelItem::OffersRewarded() const {
    const Engine::GameObject* badge = RWIcon.Get();
    return badge && badge->ActiveSelf();
}

// The text is set to MAX here as well because a currency event calls this without ShowPrice. At
// the maximum it returns early, as GetPrice's -1 would make the row look affordable.
void ArcadeUpgradePanelItem::CheckPrice() {
    if (!_data) return;
    if (_data->IsMaxLevel()) {
        if (Engine::UI::Text* price = priceText.Get()) price->text = "MAX";
        SetEnabled(false);
        return;
    }
    SetEnabled(Balance(Game::CurrencyType::ArcadeMoney) >= static_cast<float>(_data->GetPrice()));
}

void ArcadeUpgradePanelItem::CheckRW() {
    if (_data) SetEnabled(Balance(Game::CurrencyType::Gold) >= static_cast<float>(_data->GetPrice()));
}

// Returns the row to its plain state first: pending offer cancelled, badge hidden, price visible.
// Only then may a new offer be scheduled, so each call restarts the delay, and a currency event
// arriving during the wait pushes the offer back.
void ArcadeUpgradePanelItem::SetEnabled(bool affordable) {
    _rewardedOffer.Kill();
    Engine::UI::Button* b = button.Get();
    if (b) b->interactable = affordable;
    if (Engine::GameObject* badge = RWIcon.Get()) badge->SetActive(false);
    if (Engine::UI::Text* price = priceText.Get()) price->gameObject->SetActive(true);
    // An offer needs a row that is too expensive, has a level left to buy and has an ad ready.
    if (affordable || !_data || _data->IsMaxLevel() || !RewardedReady()) return;
    // The delayed call holds a Ref and looks the row up when it fires, since the row may be gone
    // by then.
    Engine::Ref<ArcadeUpgradePanelItem> self(this);
    _rewardedOffer = Engine::DOVirtual::DelayedCall(
        RewardedOfferDelay,
        [self] {
            ArcadeUpgradePanelItem* row = self.Get();
            if (!row || !RewardedReady()) return;
            // Badge and button change together: the badge makes Upgrade take the ad path, and the
            // button, disabled for lack of money, has to accept the click again.
            if (Engine::GameObject* badge = row->RWIcon.Get()) badge->SetActive(true);
            if (Engine::UI::Text* price = row->priceText.Get()) price->gameObject->SetActive(false);
            if (Engine::UI::Button* b = row->button.Get()) b->interactable = true;
        },
        this, true);
}

// Without an offer the click is an ordinary purchase and finishes at once. With one, the purchase
// waits for the ad's callback, so nothing is bought if that callback never comes.
void ArcadeUpgradePanelItem::Upgrade() {
    if (!OffersRewarded()) {
        FinishReward(false);
        return;
    }
    TavlinSDK::TavlinSDKManager* ads = TavlinSDK::TavlinSDKManager::Current();
    if (!ads) {
        Engine::Log::Error("ArcadeUpgradePanelItem: no ad facade; the rewarded upgrade ",
                           ToString(_upgradeType), " cannot be offered");
        return;
    }
    Engine::Ref<ArcadeUpgradePanelItem> self(this);
    ads->ShowRewarded({}, [self] {
        if (ArcadeUpgradePanelItem* row = self.Get()) row->FinishReward(true);
    });
}

void ArcadeUpgradePanelItem::FinishReward(bool isRewarded) {
    Engine::Analytics& analytics = GetWorld().Get<Engine::Analytics>();
    if (isRewarded) analytics.DesignEvent(RewardedEvent);
    analytics.DesignEvent("ArcadeUpgrade:" + std::string(ToString(_upgradeType)));
    // Raised before the price is refreshed below, so that ShowPrice and CheckPrice read the entry
    // after the handler in ArcadeUpgrade has had its turn.
    Game::EventManager::OnUpgradeClicked(_upgradeType, isRewarded);
    if (Engine::GameObject* flash = upgradeAnimator.Get()) {
        flash->SetActive(true);
        // Stops a fade still running from the previous click; otherwise two would write the same
        // alpha.
        _flash.Kill();
        if (auto* group = flash->GetComponent<Engine::UI::CanvasGroup>()) {
            group->alpha = 1.0f;
            Engine::Ref<Engine::UI::CanvasGroup> fade(group);
            _flash = Engine::DOVirtual::Float(
                1.0f, 0.0f, 0.6f,
                [fade](float a) {
                    if (Engine::UI::CanvasGroup* g = fade.Get()) g->alpha = a;
                },
                this);
        }
    }
    ShowPrice();
    // Also takes the badge down through SetEnabled, so the next click is an ordinary purchase
    // until a new offer appears.
    CheckPrice();
}

// Drops existing subscriptions before adding new ones, so calling it with true twice still leaves
// one of each. An id of 0 means not subscribed.
void ArcadeUpgradePanelItem::Listen(bool on) {
    using Game::EventManager;
    if (_spent) EventManager::GameCurrencySpent.Unsubscribe(_spent);
    if (_earned) EventManager::GameCurrencyEarned.Unsubscribe(_earned);
    if (_changed) EventManager::GameCurrencyChanged.Unsubscribe(_changed);
    _spent = _earned = _changed = 0;
    if (!on) return;
    // The currency is ignored because CheckPrice reads the arcade-money balance afresh; a change
    // in another currency merely repeats the check.
    _spent =
        EventManager::GameCurrencySpent.Subscribe([this](Game::CurrencyType, double) { CheckPrice(); }, this);
    _earned = EventManager::GameCurrencyEarned.Subscribe(
        [this](Game::CurrencyType, glm::vec2, int, int) { CheckPrice(); }, this);
    _changed = EventManager::GameCurrencyChanged.Subscribe([this] { CheckPrice(); }, this);
}

// ---------------------------------------------------------------- panel

void ArcadeUpgradePanel::Awake() {
    if (Engine::UI::Button* b = close.Get())
        b->onClick.Subscribe([this] { HidePanel(false); }, this);
    else
        Engine::Log::Error("ArcadeUpgradePanel '", gameObject->Path(), "': close is not set");
    Game::EventManager::UpgradePanelRequested.Subscribe(this, &ArcadeUpgradePanel::OnUpgradePanelRequested);
}

void ArcadeUpgradePanel::OnDestroy() {
    Game::EventManager::UpgradePanelRequested.Unsubscribe(this, &ArcadeUpgradePanel::OnUpgradePanelRequested);
}

// The requested type is not examined, so a request of any type opens this panel. One that arrives
// while it is shown does nothing.
void ArcadeUpgradePanel::OnUpgradePanelRequested(Game::UpgradePanelType) {
    if (!IsShown()) ShowPanel();
}

void ArcadeUpgradePanel::InitPanel() {
    // Rows are built once and reused. If none could be made, the list stays empty and the next
    // showing tries again.
    if (!_arcadeUpgradePanelItems.empty()) return;
    ArcadeUpgrade* upgrades = ArcadeUpgrade::arcadeUpgrade;
    if (!upgrades) {
        Engine::Log::Error("ArcadeUpgradePanel: the factory has no typed upgrades; no rows");
        return;
    }
    // Without an itemParent the rows go directly under the panel.
    Engine::Transform* into = itemParent.Get() ? itemParent.Get() : transform;
    for (UpgradeType type : displayedUpgradeItems) {
        Data::ArcadeUpgradeDataContainer* entry =
            upgrades->arcadeUpgradeData ? upgrades->arcadeUpgradeData->Find(type) : nullptr;
        if (!entry) {
            Engine::Log::Error("ArcadeUpgradePanel: the typed upgrades have no ", ToString(type), "; no row");
            continue;
        }
        // The row comes from a callable set from outside; when it is unset or returns null, the
        // type is skipped without a log line.
        ArcadeUpgradePanelItem* row = arcadeUpgradePanelItem ? arcadeUpgradePanelItem(*into) : nullptr;
        if (!row) continue;
        row->Init(entry, type);
        _arcadeUpgradePanelItems.emplace_back(row);
        row->CheckPrice();
    }
}

void ArcadeUpgradePanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    transform->SetAsLastSibling();  // over everything else of the HUD
    InitPanel();
    // The rows did not listen while hidden, so their buttons may reflect an old balance;
    // CheckPrice catches up once they listen again.
    for (const Engine::Ref<ArcadeUpgradePanelItem>& ref : _arcadeUpgradePanelItems)
        if (ArcadeUpgradePanelItem* row = ref.Get()) {
            row->Listen(true);
            row->CheckPrice();
        }
}

// Hidden rows stop following the currency events, which spares them a check on each change of
// money.
void ArcadeUpgradePanel::OnHidePanel(bool faded) {
    UIPanel::OnHidePanel(faded);
    for (const Engine::Ref<ArcadeUpgradePanelItem>& ref : _arcadeUpgradePanelItems)
        if (ArcadeUpgradePanelItem* row = ref.Get()) row->Listen(false);
}

// ---------------------------------------------------------------- pad

void UpgradeArea::Awake() {
    if (ActivationArea* area = activationArea.Get())
        area->areaActivated.Subscribe(this, &UpgradeArea::OnAreaActivated);
    else
        Engine::Log::Error("UpgradeArea '", gameObject->Path(), "': activationArea is not set");
}

// The pad knows no panel; it only publishes its type, and a panel subscribed to the request
// decides whether to open.
void UpgradeArea::OnAreaActivated() {
    Game::EventManager::OnUpgradePanelRequested(upgradePanelType);
}

}  // namespace ArcadeIdle::Scripts::Upgrade
