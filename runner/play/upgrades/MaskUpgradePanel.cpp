/*
 * Reads the mask upgrade table and runs the list that sells its levels for gold. Load fills one
 * entry per upgrade type, and the type's number is the index of both its entry and its row. Init
 * subscribes to the rows' taps and fills the rows; a tap runs UpgradeMask, which checks the price,
 * announces the spending, stores the new level and refreshes the list. Levels are read from
 * PlayerPrefKeys each time, so the panel keeps no copy of them.
 */
#include "runner/play/upgrades/MaskUpgradePanel.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "game/EventManager.h"
#include "game/PlayerPrefKeys.h"
#include "meta/CurrencySaveController.h"
#include "runner/play/upgrades/UpgradeButton.h"

MM_REFLECT(UI::MaskUpgradeData::Entry, "MaskUpgradeEntry") {
    using C = UI::MaskUpgradeData::Entry;
    type.Field("displayName", &C::displayName).Field("prices", &C::prices);
}

MM_REFLECT(UI::MaskUpgradePanel, "MaskUpgradePanel") {
    type.Base<UI::UIPanel>().Field("upgradeButtons", &UI::MaskUpgradePanel::upgradeButtons);
}

namespace UI {

namespace {

constexpr Game::MaskUpgradeType kTypes[] = {Game::MaskUpgradeType::StartMoney, Game::MaskUpgradeType::Gate,
                                            Game::MaskUpgradeType::FinishMultiplier};

// With three prices, levels 0 to 2 have a price and level 3 gives -1. Callers treat a negative
// result as nothing left to buy, so a real price must be zero or more.
float PriceAt(const MaskUpgradeData::Entry& entry, int level) {
    if (level < 0 || level >= static_cast<int>(entry.prices.size())) return -1.0f;
    return entry.prices[static_cast<size_t>(level)];
}

}  // namespace

MaskUpgradeData MaskUpgradeData::Load(std::string_view resourcePath) {
    MaskUpgradeData data;
    Engine::World* world = Engine::World::Current();
    if (!world) return data;
    Engine::Assets& assets = world->Get<Engine::Assets>();
    const std::string source = assets.DisplayName(resourcePath);
    const auto table = assets.LoadDataTable<Entry>(resourcePath);
    for (Game::MaskUpgradeType type : kTypes) {
        const std::string name(Game::ToString(type));
        Entry& entry = data.upgrades[static_cast<size_t>(type)];
        auto it = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == name; });
        if (it == table.end()) {
            // The entry keeps its empty price list, so PriceAt returns -1 for it at any level.
            Engine::Log::Error(source, ": no entry \"", name, "\"; that upgrade has nothing to buy");
            continue;
        }
        entry = it->second;
        if (entry.displayName.empty()) entry.displayName = name;
        // Written as !(p >= 0) so that NaN is caught as well as negative numbers. One bad value
        // clears the whole list, because a price's position is its level and dropping a single one
        // would shift the rest.
        if (std::any_of(entry.prices.begin(), entry.prices.end(), [](float p) { return !(p >= 0.0f); })) {
            Engine::Log::Error(source, ": ", name,
                               ": prices holds a value that is not a price; that upgrade has nothing to buy");
            entry.prices.clear();
        }
    }
    return data;
}

void MaskUpgradePanel::Awake() {
    HidePanel(false);
}

void MaskUpgradePanel::Init() {
    // A second Init only refreshes; without the flag it would subscribe again and one tap would
    // run UpgradeMask twice.
    if (!_initialised) {
        _initialised = true;
        for (const auto& ref : upgradeButtons)
            if (UpgradeButton* row = ref.Get())
                row->clicked.Subscribe([this](Game::MaskUpgradeType type) { UpgradeMask(type); }, this);
    }
    Refresh();
}

void MaskUpgradePanel::Refresh() {
    for (Game::MaskUpgradeType type : kTypes) {
        const size_t index = static_cast<size_t>(type);
        UpgradeButton* row = index < upgradeButtons.size() ? upgradeButtons[index].Get() : nullptr;
        if (!row) continue;
        const MaskUpgradeData::Entry& entry = maskUpgradeData.upgrades[index];
        const int level = Game::PlayerPrefKeys::GetUpgradeLevel(type);
        const float price = PriceAt(entry, level);
        row->Set(type, entry.displayName, level, price,
                 price >= 0.0f && Casual::Scripts::CurrencySaveController::HasCurrencyAmount(
                                      Game::CurrencyType::Gold, price));
    }
}

bool MaskUpgradePanel::UpgradeMask(Game::MaskUpgradeType type) {
    const size_t index = static_cast<size_t>(type);
    if (index >= maskUpgradeData.upgrades.size()) return false;
    const int level = Game::PlayerPrefKeys::GetUpgradeLevel(type);
    const float price = PriceAt(maskUpgradeData.upgrades[index], level);
    if (price < 0.0f ||
        !Casual::Scripts::CurrencySaveController::HasCurrencyAmount(Game::CurrencyType::Gold, price))
        return false;
    // The price belongs to the old level, so it is read before the level goes up. Refresh comes
    // last so that the rows pick up the new level and affordability is asked again for each of
    // them.
    Game::EventManager::OnGameCurrencySpent(Game::CurrencyType::Gold, price);
    Game::PlayerPrefKeys::SetUpgradeLevel(type, level + 1);
    Refresh();
    return true;
}

}  // namespace UI
