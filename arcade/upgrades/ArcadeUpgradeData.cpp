/*
 * Loads an upgrade group, cuts its tables to what can be bought, and answers questions about a
 * kind's level, value and price. Load caches what Read returns, and Read keeps upgradeTypes and
 * upgradePrices parallel, which IndexOf and the two table getters depend on. The level is not held
 * in the object: GetCurrentLevel asks the preference store on each call, so the const methods can
 * still move a kind forward. Value and price lookups guard their own index, because a stored level
 * may lie beyond the tables.
 */
#include "arcade/upgrades/ArcadeUpgradeData.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "game/PlayerPrefKeys.h"

namespace UPS = ArcadeIdle::Upgrade::Scripts;

namespace {
// The group's own fields, as the file's "group" member holds them.
struct GroupFields {
    UPS::ArcadeInfoPanelController::UpgradeSubPanelType subPanelType =
        UPS::ArcadeInfoPanelController::UpgradeSubPanelType::Player;
    std::string parentUpgradeName;
    std::string icon;
    // Kept as raw numbers so that Read can check the range before casting to an enumerator.
    std::vector<int32_t> upgradeTypes;
};
}  // namespace

MM_REFLECT(GroupFields, "ArcadeUpgradeGroupFields") {
    type.Field("subPanelType", &GroupFields::subPanelType)
        .Field("parentUpgradeName", &GroupFields::parentUpgradeName)
        .Field("icon", &GroupFields::icon)
        .Field("upgradeTypes", &GroupFields::upgradeTypes);
}

MM_REFLECT(UPS::UpgradeDataContainer, "UpgradeDataContainer") {
    type.Field("upgrades", &UPS::UpgradeDataContainer::upgrades)
        .Field("prices", &UPS::UpgradeDataContainer::prices);
}

namespace ArcadeIdle::Upgrade::Scripts {

namespace {

using Type = Upgradeable::ArcadeUpgradeType;

// The table getters return references, so they need an empty vector that outlives the call for a
// kind the group lacks.
const std::vector<float> kNoValues;

// The transparent comparison std::less<> lets Load search with a string_view without building a
// string first.
std::map<std::string, std::shared_ptr<const ArcadeUpgradeData>, std::less<>> g_groups;
MM_STATIC_RESET(g_groups);

}  // namespace

// These names end up in the save keys through GetName, so changing one would lose the levels
// stored under the old spelling.
std::string_view ToString(Upgradeable::ArcadeUpgradeType type) {
    switch (type) {
        case Type::MoveSpeed:
            return "MoveSpeed";
        case Type::StackSize:
            return "StackSize";
        case Type::ProductionSpeed:
            return "ProductionSpeed";
        case Type::Value:
            return "Value";
    }
    return "Unknown";
}

ArcadeUpgradeData ArcadeUpgradeData::Read(std::string_view resourcePath, std::vector<std::string>& problems) {
    ArcadeUpgradeData group;
    Engine::World* world = Engine::World::Current();
    if (!world) return group;
    Engine::Assets& assets = world->Get<Engine::Assets>();
    const std::string file = assets.DisplayName(resourcePath);
    auto problem = [&](const std::string& what) { problems.push_back(file + ": " + what); };

    GroupFields fields;
    // An unreadable group returns with no kinds, which the lookups answer with empty tables, value
    // 0 and price 0.
    if (!assets.LoadData(resourcePath, fields, "group")) {
        problem("has no readable 'group' object; the upgrade is left out");
        return group;
    }
    const std::vector<UpgradeDataContainer> tables = assets.LoadDataList<UpgradeDataContainer>(
        resourcePath, "upgradePrices", Engine::Assets::BadField::DropElement);

    // The number is checked after the cast to int because the field may hold a value that matches
    // no enumerator.
    const int subPanel = static_cast<int>(fields.subPanelType);
    if (subPanel < 0 || subPanel > static_cast<int>(UpgradeSubPanelType::Worker)) {
        problem("group: subPanelType " + std::to_string(subPanel) + " is not a tab (0..2); Player is used");
        fields.subPanelType = UpgradeSubPanelType::Player;
    }
    group.subPanelType = fields.subPanelType;
    group.parentUpgradeName = fields.parentUpgradeName;
    // The name prefixes the save keys; left empty, two such groups would share a key like
    // "MoveSpeed". The file name steps in, extension included: "data/press.json" gives
    // "press.json".
    if (group.parentUpgradeName.empty()) {
        group.parentUpgradeName = std::filesystem::path(std::string(resourcePath)).filename().string();
        problem("group: parentUpgradeName is empty; '" + group.parentUpgradeName + "' is used");
    }
    group.icon = fields.icon;
    if (fields.upgradeTypes.size() != tables.size())
        problem("group: " + std::to_string(fields.upgradeTypes.size()) + " upgradeTypes but " +
                std::to_string(tables.size()) +
                " usable upgradePrices entries; kinds without an entry are left out");

    // Kind i belongs to table i, and the loop ends with the shorter list: 3 kinds with 2 tables
    // read 2 pairs.
    for (size_t i = 0; i < fields.upgradeTypes.size() && i < tables.size(); ++i) {
        const std::string entry = "upgradePrices[" + std::to_string(i) + "]";
        const int32_t raw = fields.upgradeTypes[i];
        if (raw < 0 || raw > static_cast<int32_t>(Type::Value)) {
            problem("group: upgradeTypes[" + std::to_string(i) + "] = " + std::to_string(raw) +
                    " is not an upgrade kind (0..3); left out");
            continue;
        }
        const Type type = static_cast<Type>(raw);
        // Looks only at the kinds accepted so far, so a kind whose first entry was rejected can
        // still enter through a later one.
        if (group.IndexOf(type) >= 0) {
            problem("group: " + std::string(ToString(type)) + " is listed twice; the second is left out");
            continue;
        }
        UpgradeDataContainer table = tables[i];
        // At least one value is needed for level 0. It also keeps upgrades.size() - 1 below from
        // wrapping around on an empty list.
        if (table.upgrades.empty()) {
            problem(entry + " (" + std::string(ToString(type)) + "): has no upgrades values; left out");
            continue;
        }
        if (std::any_of(table.upgrades.begin(), table.upgrades.end(),
                        [](float v) { return !std::isfinite(v); })) {
            problem(entry + " (" + std::string(ToString(type)) + "): a value is not a number; left out");
            continue;
        }
        // Cuts at the first bad price because later levels can't be reached past it: {5, -1, 9}
        // becomes {5}.
        const auto badPrice = std::find_if(table.prices.begin(), table.prices.end(),
                                           [](float p) { return !std::isfinite(p) || p < 0.0f; });
        if (badPrice != table.prices.end()) {
            problem(entry + " (" + std::string(ToString(type)) + "): prices[" +
                    std::to_string(badPrice - table.prices.begin()) +
                    "] is negative or not a number; the levels from there on are left out");
            table.prices.erase(badPrice, table.prices.end());
        }
        // n prices lead to level n, which needs n + 1 values counting level 0. With 3 prices and 2
        // values a single price stays; with 1 value none does and the kind is at its maximum from
        // the start. Surplus values are kept.
        if (table.prices.size() + 1 > table.upgrades.size()) {
            problem(entry + " (" + std::string(ToString(type)) + "): " + std::to_string(table.prices.size()) +
                    " prices need " + std::to_string(table.prices.size() + 1) + " values, it has " +
                    std::to_string(table.upgrades.size()) + "; the levels without a value are left out");
            table.prices.resize(table.upgrades.size() - 1);
        }
        // Both lists grow together, since the position in one is used as the index into the other.
        group.upgradeTypes.push_back(type);
        group.upgradePrices.push_back(std::move(table));
    }
    return group;
}

// An empty result is cached like a good one, so a broken file is read and logged once rather than
// on each request.
std::shared_ptr<const ArcadeUpgradeData> ArcadeUpgradeData::Load(std::string_view resourcePath) {
    if (auto it = g_groups.find(resourcePath); it != g_groups.end()) return it->second;
    std::vector<std::string> problems;
    auto group = std::make_shared<const ArcadeUpgradeData>(Read(resourcePath, problems));
    for (const std::string& line : problems)
        Engine::Log::Error(line);
    g_groups.emplace(std::string(resourcePath), group);
    return group;
}

int ArcadeUpgradeData::IndexOf(Type type) const {
    const auto it = std::find(upgradeTypes.begin(), upgradeTypes.end(), type);
    return it == upgradeTypes.end() ? -1 : static_cast<int>(it - upgradeTypes.begin());
}

std::string ArcadeUpgradeData::GetName(Type type) const {
    return parentUpgradeName + std::string(ToString(type));
}

// A negative stored number counts as 0, which lets callers convert the level to size_t. There is
// no upper limit here.
int ArcadeUpgradeData::GetCurrentLevel(Type type) const {
    return std::max(0, Game::PlayerPrefKeys::Store().GetInt(GetName(type), 0));
}

void ArcadeUpgradeData::SetCurrentLevel(Type type, int level) const {
    Game::PlayerPrefKeys::Store().SetInt(GetName(type), level);
}

const std::vector<float>& ArcadeUpgradeData::GetPriceValues(Type type) const {
    const int i = IndexOf(type);
    return i < 0 || i >= static_cast<int>(upgradePrices.size()) ? kNoValues : upgradePrices[i].prices;
}

const std::vector<float>& ArcadeUpgradeData::GetUpgradeValues(Type type) const {
    const int i = IndexOf(type);
    return i < 0 || i >= static_cast<int>(upgradePrices.size()) ? kNoValues : upgradePrices[i].upgrades;
}

// The number of prices is the highest level. A kind outside the group has no prices and therefore
// counts as being at its maximum.
bool ArcadeUpgradeData::IsMax(Type type) const {
    return GetCurrentLevel(type) >= static_cast<int>(GetPriceValues(type).size());
}

// With values {1, 1.5, 2}, level 1 gives 1.5 and a stored level of 5 is held to index 2, giving 2.
float ArcadeUpgradeData::GetCurrentValue(Type type) const {
    const std::vector<float>& values = GetUpgradeValues(type);
    if (values.empty()) return 0.0f;
    return values[std::min<size_t>(GetCurrentLevel(type), values.size() - 1)];
}

// With values {1, 1.5, 2}, level 1 gives 0.5 and level 2 gives 0. Testing level + 1 against the
// size also covers an empty table.
float ArcadeUpgradeData::GetIncrease(Type type) const {
    const std::vector<float>& values = GetUpgradeValues(type);
    const size_t level = GetCurrentLevel(type);
    return level + 1 < values.size() ? values[level + 1] - values[level] : 0.0f;
}

// A 0 can mean the maximum, a kind outside the group or a price of 0 in the table; IsMax tells
// whether anything is left to buy.
float ArcadeUpgradeData::GetCurrentPrice(Type type) const {
    const std::vector<float>& prices = GetPriceValues(type);
    const size_t level = GetCurrentLevel(type);
    return level < prices.size() ? prices[level] : 0.0f;
}

// Neither tests IsMax nor takes money, so the caller does both first. At the maximum it would
// still store a level one higher.
void ArcadeUpgradeData::Upgrade(Type type) const {
    SetCurrentLevel(type, GetCurrentLevel(type) + 1);
}

}  // namespace ArcadeIdle::Upgrade::Scripts
