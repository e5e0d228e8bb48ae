/*
 * Buys upgrades for the autoplay bot by tapping the game's own buttons through the console's click
 * command, along two separate paths. The grouped path is a small state machine: StartShopping arms
 * it, and each Update call then performs one step until the step is Idle again. The desk path has
 * no steps: DeskToVisit names the place to walk to, and UseTypedPanel does its taps in a single
 * call once that panel is shown. Both paths share the same spending limit, the same Click helper
 * and the purchase counter.
 */
#include "app/ArcadeBotUpgrades.h"

#include "arcade/ArcadeGameplayPanel.h"
#include "arcade/upgrades/ArcadeInfoPanelController.h"
#include "arcade/upgrades/ArcadeInfoPanelItem.h"
#include "arcade/upgrades/ArcadeUpgrade.h"
#include "arcade/upgrades/ArcadeUpgradePanel.h"
#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "meta/CurrencySaveController.h"

namespace App {

namespace {

using ArcadeIdle::Upgrade::Scripts::ArcadeInfoPanelController;
using ArcadeIdle::Upgrade::Scripts::ArcadeInfoPanelItem;
using ArcadeIdle::Upgrade::Scripts::ArcadeUpgradeSubPanel;

/// At most this share of the balance goes into one upgrade, so the unlocks keep coming.
constexpr float kShareOfBalance = 0.5f;
/// Purchases in one round of the info panel.
constexpr int kRoundPurchases = 3;

float Balance() {
    return Casual::Scripts::CurrencySaveController::GetCurrentAmount(Game::CurrencyType::ArcadeMoney);
}

// Free rows pass whatever the balance is. Otherwise the limit is half the money held now: with 100
// in hand a price of 50 passes and 51 does not.
bool WorthBuying(float price) {
    return price <= 0.0f || price <= Balance() * kShareOfBalance;
}

}  // namespace

ArcadeBotUpgrades::ArcadeBotUpgrades(Engine::World& world, Engine::Console& console)
    : _world(world), _console(console) {}

// The search runs again whenever the cached reference is empty, so callers must still handle null.
ArcadeIdle::Scripts::ArcadeGameplayPanel* ArcadeBotUpgrades::Hud() {
    if (!_hud.Get()) _hud = _world.FindObjectOfType<ArcadeIdle::Scripts::ArcadeGameplayPanel>(true);
    return _hud.Get();
}

ArcadeIdle::Scripts::Upgrade::ArcadeUpgradePanel* ArcadeBotUpgrades::TypedPanel() {
    if (!_typedPanel.Get())
        _typedPanel = _world.FindObjectOfType<ArcadeIdle::Scripts::Upgrade::ArcadeUpgradePanel>(true);
    return _typedPanel.Get();
}

// An answer without an "ok" field counts as a failed tap. Callers choose their next step from the
// result, so a failure must return false.
bool ArcadeBotUpgrades::Click(const Engine::GameObject* target) {
    if (!target) return false;
    const nlohmann::json answer = _console.ExecuteJson("click " + target->Path());
    const bool ok = answer.value("ok", false);
    if (ok)
        Engine::Log::Info("autoplay: tapped ", target->Path());
    else
        Engine::Log::Info("autoplay: could not tap ", target->Path(), ": ", answer.dump());
    return ok;
}

// Scans the player, producer and worker tabs in that order. inTab is written only when a row is
// chosen, so the caller must start it at null.
ArcadeInfoPanelItem* ArcadeBotUpgrades::PickRow(const ArcadeUpgradeSubPanel** inTab) {
    const ArcadeIdle::Scripts::ArcadeGameplayPanel* hud = Hud();
    const ArcadeInfoPanelController* info = hud ? hud->arcadeInfoPanelController.Get() : nullptr;
    if (!info) return nullptr;
    ArcadeInfoPanelItem* best = nullptr;
    for (const auto* tab : {info->playerPanel.Get(), info->producerPanel.Get(), info->workerPanel.Get()}) {
        if (!tab) continue;
        for (const auto& ref : tab->Rows()) {
            ArcadeInfoPanelItem* row = ref.Get();
            const Engine::UI::Button* button = row ? row->upgradeButton.Get() : nullptr;
            if (!button || !button->interactable || !WorthBuying(row->Price())) continue;
            // The strict comparison keeps the first of equally priced rows: prices 40, 25, 25 give
            // the second row.
            if (!best || row->Price() < best->Price()) {
                best = row;
                if (inTab) *inTab = tab;
            }
        }
    }
    return best;
}

bool ArcadeBotUpgrades::StartShopping() {
    const ArcadeIdle::Scripts::ArcadeGameplayPanel* hud = Hud();
    const Engine::UI::Button* button = hud ? hud->arcadeUpgradeButton.Get() : nullptr;
    // A highlighted button (the tutorial points at it) is pressed even with nothing to buy yet.
    if (!button || !button->gameObject->ActiveInHierarchy() ||
        !(PickRow() || hud->IsUpgradeButtonHighlighted()))
        return false;
    _step = Step::Open;
    // The limit counts per round, so it must start at zero here; _bought runs on across rounds.
    _roundPurchases = 0;
    return true;
}

void ArcadeBotUpgrades::Update() {
    ArcadeIdle::Scripts::ArcadeGameplayPanel* hud = Hud();
    ArcadeInfoPanelController* info = hud ? hud->arcadeInfoPanelController.Get() : nullptr;
    // Without the info panel no step can finish, so the round is dropped; otherwise Busy would
    // stay true and hold the bot still.
    if (!info) {
        _step = Step::Idle;
        return;
    }
    switch (_step) {
        case Step::Open: {
            const Engine::UI::Button* button = hud->arcadeUpgradeButton.Get();
            _step = button && Click(button->gameObject) ? Step::Tab : Step::Idle;
            break;
        }
        case Step::Tab: {
            const ArcadeUpgradeSubPanel* tab = nullptr;
            // Chosen afresh after each purchase, since prices and balance may have changed. A full
            // round takes nine calls: Open, three pairs of Tab and Buy, a last Tab that sees the
            // limit reached, and Close.
            ArcadeInfoPanelItem* row = PickRow(&tab);
            _row = row;
            if (!row || _roundPurchases >= kRoundPurchases) {
                _step = Step::Close;
                break;
            }
            const Engine::UI::Button* tabButton = nullptr;
            if (tab == info->playerPanel.Get()) tabButton = info->playerPanelButton.Get();
            if (tab == info->producerPanel.Get()) tabButton = info->producerPanelButton.Get();
            if (tab == info->workerPanel.Get()) tabButton = info->workerPanelButton.Get();
            // The panel is already open at this point, so a failed tap goes to Close rather than
            // straight to Idle.
            _step = tabButton && Click(tabButton->gameObject) ? Step::Buy : Step::Close;
            break;
        }
        case Step::Buy: {
            // The row was stored by the previous call, so it is checked for null again before use.
            ArcadeInfoPanelItem* row = _row.Get();
            const Engine::UI::Button* price = row ? row->upgradeButton.Get() : nullptr;
            if (price && Click(price->gameObject)) {
                ++_bought;
                ++_roundPurchases;
            }
            _step = Step::Tab;
            break;
        }
        case Step::Close: {
            const Engine::UI::Button* quit = info->quitButton.Get();
            if (quit) Click(quit->gameObject);
            _step = Step::Idle;
            break;
        }
        case Step::Idle:
            break;
    }
}

// Returns on the first affordable type in the panel's display order, not the cheapest. An entry at
// its maximum level is passed over.
Engine::GameObject* ArcadeBotUpgrades::DeskToVisit() {
    const auto* typed = ArcadeIdle::Scripts::Upgrade::ArcadeUpgrade::arcadeUpgrade;
    const auto* panel = TypedPanel();
    const auto* desk = _world.FindObjectOfType<ArcadeIdle::Scripts::Upgrade::UpgradeArea>();
    if (!typed || !typed->arcadeUpgradeData || !panel || !desk) return nullptr;
    for (auto type : panel->displayedUpgradeItems)
        if (const auto* entry = typed->arcadeUpgradeData->Find(type);
            entry && !entry->IsMaxLevel() && WorthBuying(static_cast<float>(entry->GetPrice()))) {
            // The flag keeps this line to one per trip, as the method may be called repeatedly
            // before the desk is used.
            if (!_deskPending) Engine::Log::Info("autoplay: walks to the upgrade desk for ", ToString(type));
            _deskPending = true;
            return desk->gameObject;
        }
    return nullptr;
}

bool ArcadeBotUpgrades::UseTypedPanel() {
    auto* panel = TypedPanel();
    if (!panel || !panel->IsShown()) return false;
    // Cleared as soon as the panel is seen open, so the trip ends even if no row is bought.
    _deskPending = false;
    // One tap per affordable row (rows that offer the rewarded ad are left alone).
    for (const auto& ref : panel->Rows()) {
        // The balance is read anew for each row: if a purchase at 40 leaves 60 of 100, the limit
        // for the next row drops from 50 to 30.
        const auto* row = ref.Get();
        const Engine::UI::Button* button = row ? row->button.Get() : nullptr;
        if (!button || !button->interactable || row->OffersRewarded() || !row->Container() ||
            !WorthBuying(static_cast<float>(row->Container()->GetPrice())))
            continue;
        if (Click(button->gameObject)) ++_bought;
    }
    if (const Engine::UI::Button* close = panel->close.Get()) Click(close->gameObject);
    return true;
}

}  // namespace App
