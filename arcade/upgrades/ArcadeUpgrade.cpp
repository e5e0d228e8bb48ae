/*
 * Turns a data file of typed upgrades into a checked table, overlays the saved levels and sells
 * further ones. Control runs from Awake, which reads the table, to Start, which announces the
 * levels, and then to TryUpgrade on a click. Upgrade changes the level inside the shared table
 * entry, so whoever holds a pointer to that entry reads the new level without being told. The
 * listeners at the end subscribe in Awake and react to the type they are set to; one that
 * subscribes after Start has missed the first announcement.
 */
#include "arcade/upgrades/ArcadeUpgrade.h"

#include <algorithm>
#include <optional>

#include "arcade/PlayerController.h"
#include "arcade/PlayerStack.h"
#include "arcade/upgrades/UpgradeListener.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "game/EventManager.h"
#include "game/PlayerPrefKeys.h"
#include "game/StoreTransaction.h"
#include "meta/CurrencySaveController.h"

namespace AD = ArcadeIdle::Data;
namespace ASU = ArcadeIdle::Scripts::Upgrade;
namespace UPS = ArcadeIdle::Upgrade::Scripts;

// The level is left out of the fields on purpose of storage: it comes from the preference store,
// and Read sets it to 0 whatever the file holds.
MM_REFLECT(AD::ArcadeUpgradeDataContainer, "ArcadeUpgradeDataContainer") {
    using T = AD::ArcadeUpgradeDataContainer;
    type.Field("maxLevel", &T::maxLevel)
        .Field("prices", &T::prices)
        .Field("icon", &T::icon)
        .Field("name", &T::name);
}

MM_REFLECT(ASU::ArcadeUpgrade, "ArcadeUpgrade") {
    type.Base<Engine::Component>().Field("arcadeUpgradeData", &ASU::ArcadeUpgrade::arcadeUpgradeDataSource);
}

MM_REFLECT(UPS::UpgradeListener, "UpgradeListener") {
    type.Base<Engine::Component>().Field("upgradeType", &UPS::UpgradeListener::upgradeType);
}

MM_REFLECT(UPS::PlayerMoveSpeedUpgrade, "PlayerMoveSpeedUpgrade") {
    using T = UPS::PlayerMoveSpeedUpgrade;
    type.Base<UPS::UpgradeListener>()
        .Field("playerController", &T::playerController)
        .Field("levelSpeedMultiplier", &T::levelSpeedMultiplier);
}

MM_REFLECT(UPS::PlayerStackUpgrade, "PlayerStackUpgrade") {
    type.Base<UPS::UpgradeListener>().Field("playerStack", &UPS::PlayerStackUpgrade::playerStack);
}

namespace ArcadeIdle::Data {

using Scripts::Upgrade::UpgradeType;

// With maxLevel 2 and prices {10, 20}, level 1 gives 20 and level 2 gives -1. The -1 compares as
// cheaper than an empty balance, so test IsMaxLevel before using the result as a price.
int ArcadeUpgradeDataContainer::GetPrice() const {
    return level >= 0 && level < maxLevel && level < static_cast<int>(prices.size()) ? prices[level] : -1;
}

bool ArcadeUpgradeDataContainer::IsMaxLevel() const {
    return level >= maxLevel;
}

// The pointer leads into the vector itself, so a caller can change the entry in place. It dangles
// once upgradeData grows, is sorted or is replaced.
ArcadeUpgradeDataContainer* ArcadeUpgradeData::Find(UpgradeType type) {
    for (auto& [t, entry] : upgradeData)
        if (t == type) return &entry;
    return nullptr;
}

// Casting const away is sound here because the other overload only searches and changes nothing.
const ArcadeUpgradeDataContainer* ArcadeUpgradeData::Find(UpgradeType type) const {
    return const_cast<ArcadeUpgradeData*>(this)->Find(type);
}

ArcadeUpgradeData ArcadeUpgradeData::Read(std::string_view resourcePath, std::vector<std::string>& problems) {
    ArcadeUpgradeData table;
    Engine::World* world = Engine::World::Current();
    // Without a World there are no assets to read from; the empty table comes back with no line in
    // `problems`.
    if (!world) return table;
    Engine::Assets& assets = world->Get<Engine::Assets>();
    const std::string file = assets.DisplayName(resourcePath);
    for (auto& [key, entry] : assets.LoadDataTable<ArcadeUpgradeDataContainer>(resourcePath, "upgradeData")) {
        const std::string where = file + ": upgradeData '" + key + "': ";
        std::optional<UpgradeType> type;
        // The scan relies on the enumerators running from 0 without gaps and on
        // AssemblerMachineSpeed being the last. A type added after it would be reported as unknown
        // until this bound moves.
        for (int i = 0; i <= static_cast<int>(UpgradeType::AssemblerMachineSpeed); ++i)
            if (Scripts::Upgrade::ToString(static_cast<UpgradeType>(i)) == key)
                type = static_cast<UpgradeType>(i);
        if (!type) {
            problems.push_back(where +
                               "is not an upgrade type (PlayerSpeed, PlayerStackSize, PressMachineSpeed, "
                               "PainterMachineSpeed, AssemblerMachineSpeed); left out");
            continue;
        }
        if (entry.maxLevel < 0) {
            problems.push_back(where + "maxLevel " + std::to_string(entry.maxLevel) +
                               " is negative; 0 is used");
            entry.maxLevel = 0;
        }
        // Levels are bought in order, so one without a usable price blocks those behind it. Prices
        // {10, -5, 30} with maxLevel 3 shrink to {10}, and the length check below then lowers
        // maxLevel to 1.
        const auto bad = std::find_if(entry.prices.begin(), entry.prices.end(), [](int p) { return p < 0; });
        if (bad != entry.prices.end()) {
            problems.push_back(where + "prices[" + std::to_string(bad - entry.prices.begin()) +
                               "] is negative; the levels from there on are left out");
            entry.prices.erase(bad, entry.prices.end());
        }
        // Brings both lengths to the smaller one: 2 prices for maxLevel 4 give maxLevel 2, and 5
        // prices for maxLevel 3 keep the first 3. maxLevel must be non-negative by now, since it
        // becomes the new size.
        if (static_cast<int>(entry.prices.size()) != entry.maxLevel) {
            problems.push_back(where + "has " + std::to_string(entry.prices.size()) +
                               " prices for maxLevel " + std::to_string(entry.maxLevel) +
                               "; the levels without a price are left out");
            entry.maxLevel = std::min(entry.maxLevel, static_cast<int>(entry.prices.size()));
            entry.prices.resize(entry.maxLevel);
        }
        if (entry.name.empty()) entry.name = key;
        entry.level = 0;
        table.upgradeData.emplace_back(*type, std::move(entry));
    }
    // Puts the entries in enumerator order, whatever order the data table delivers them in.
    std::sort(table.upgradeData.begin(), table.upgradeData.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return table;
}

}  // namespace ArcadeIdle::Data

namespace ArcadeIdle::Scripts::Upgrade {

ArcadeUpgrade* ArcadeUpgrade::arcadeUpgrade = nullptr;
MM_STATIC_RESET(ArcadeUpgrade::arcadeUpgrade);

namespace {
float Balance() {
    return Casual::Scripts::CurrencySaveController::GetCurrentAmount(Game::CurrencyType::ArcadeMoney);
}
}  // namespace

// Creates an empty table on demand, so the result can be looped over even before Awake. Awake then
// finds a table and does not read the data file.
std::vector<std::pair<UpgradeType, Data::ArcadeUpgradeDataContainer>>& ArcadeUpgrade::upgradeData() {
    if (!arcadeUpgradeData) arcadeUpgradeData = std::make_shared<Data::ArcadeUpgradeData>();
    return arcadeUpgradeData->upgradeData;
}

void ArcadeUpgrade::Awake() {
    // A table that is already set is kept as it is and no file is read.
    if (!arcadeUpgradeData) {
        std::vector<std::string> problems;
        arcadeUpgradeData = std::make_shared<Data::ArcadeUpgradeData>(
            arcadeUpgradeDataSource.empty()
                ? Data::ArcadeUpgradeData{}
                : Data::ArcadeUpgradeData::Read(arcadeUpgradeDataSource, problems));
        for (const std::string& line : problems)
            Engine::Log::Error(line);
        if (arcadeUpgradeDataSource.empty())
            Engine::Log::Error("ArcadeUpgrade '", gameObject->Path(),
                               "': no 'arcadeUpgradeData'; no typed upgrades");
    }
    // The instance that woke last is the registered one.
    arcadeUpgrade = this;
    Game::EventManager::UpgradeClicked.Subscribe(this, &ArcadeUpgrade::TryUpgrade);
}

void ArcadeUpgrade::Start() {
    GetCurrentLevels();
}

void ArcadeUpgrade::OnDestroy() {
    Game::EventManager::UpgradeClicked.Unsubscribe(this, &ArcadeUpgrade::TryUpgrade);
    // Clears the pointer only if it still names this instance; otherwise destroying an old one
    // would unregister its successor.
    if (arcadeUpgrade == this) arcadeUpgrade = nullptr;
}

// A stored level is held to the table's range: 7 with maxLevel 5 is used as 5, a negative one as
// 0. Only the entry in memory is corrected, the store keeps its number. Level 0 is announced too,
// so listeners also get a starting state.
void ArcadeUpgrade::GetCurrentLevels() {
    Engine::PreferenceStore& store = Game::PlayerPrefKeys::Store();
    for (auto& [type, entry] : upgradeData()) {
        entry.level = std::clamp(store.GetInt(ToString(type), 0), 0, entry.maxLevel);
        Game::EventManager::OnArcadeUpgraded(type, entry.level);
    }
}

bool ArcadeUpgrade::HasEnoughMoney(UpgradeType type) const {
    const Data::ArcadeUpgradeDataContainer* entry =
        arcadeUpgradeData ? arcadeUpgradeData->Find(type) : nullptr;
    // The maximum is tested first because GetPrice would return -1 there and any balance from -1
    // up would pass. A balance equal to the price is enough.
    return entry && !entry->IsMaxLevel() && Balance() - static_cast<float>(entry->GetPrice()) >= 0.0f;
}

void ArcadeUpgrade::TryUpgrade(UpgradeType type, bool isRewarded) {
    if (isRewarded || HasEnoughMoney(type)) Upgrade(type, isRewarded);
}

// Does not look at the balance; that is the task of TryUpgrade, so a direct caller has to check
// HasEnoughMoney itself. The maximum is tested here because a rewarded click skips HasEnoughMoney.
bool ArcadeUpgrade::Upgrade(UpgradeType type, bool isRewarded) {
    Data::ArcadeUpgradeDataContainer* entry = arcadeUpgradeData ? arcadeUpgradeData->Find(type) : nullptr;
    if (!entry || entry->level + 1 > entry->maxLevel) return false;
    // The spend and the new level reach the store together.
    Game::StoreTransaction purchase;
    // The price has to be read before the level rises: going from level 0 to 1 costs prices[0],
    // while after the increment GetPrice would name the following level's price.
    if (!isRewarded)
        Game::EventManager::OnGameCurrencySpent(Game::CurrencyType::ArcadeMoney, entry->GetPrice());
    ++entry->level;
    Game::PlayerPrefKeys::Store().SetInt(ToString(type), entry->level);
    // Committed before the announcement, so listeners hear of the level after the purchase has
    // been handed over.
    purchase.Commit();
    Game::EventManager::OnArcadeUpgraded(type, entry->level);
    return true;
}

void ArcadeUpgrade::UnlockUpgradePanel() {
    Game::EventManager::OnArcadeUpgradePanelUnlocked();
}

}  // namespace ArcadeIdle::Scripts::Upgrade

namespace ArcadeIdle::Upgrade::Scripts {

void UpgradeListener::Awake() {
    Game::EventManager::ArcadeUpgraded.Subscribe(this, &UpgradeListener::CheckUpgrade);
}

void UpgradeListener::OnDestroy() {
    Game::EventManager::ArcadeUpgraded.Unsubscribe(this, &UpgradeListener::CheckUpgrade);
}

void UpgradeListener::CheckUpgrade(UpgradeType type, int level) {
    if (type == upgradeType) UpgradeFeature(level);
}

// Works from the whole level, not from the last step: a multiplier of 0.5 at level 3 passes 1.5,
// and the same level announced again passes the same amount.
void PlayerMoveSpeedUpgrade::UpgradeFeature(int level) {
    if (auto* player = playerController.Get())
        player->IncreaseSpeed(levelSpeedMultiplier * static_cast<float>(level));
}

// The level is used directly as the extra stack, so level 4 passes 4.
void PlayerStackUpgrade::UpgradeFeature(int level) {
    if (auto* stack = playerStack.Get()) stack->SetExtraStack(level);
}

}  // namespace ArcadeIdle::Upgrade::Scripts
