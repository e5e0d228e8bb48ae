/*
 * Builds two JSON reports from the upgrade components around a factory object: a nested one with
 * levels, limits, values and prices, and a flat one with levels alone. Both take the grouped
 * upgrades through Groups, which searches from the factory's parent, and the typed upgrades
 * through Typed, which searches from the factory itself. Where nothing is found, the result holds
 * empty objects.
 */
#include "arcade/upgrades/UpgradeStatus.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "arcade/upgrades/ArcadeUpgrade.h"
#include "arcade/upgrades/ArcadeUpgradeData.h"
#include "arcade/upgrades/Upgradeable.h"
#include "engine/core/GameObject.h"

namespace ArcadeIdle {

namespace {

using Upgrade::Scripts::ArcadeUpgradeData;

// The groups of the receivers in the arcade scene (the factory and its siblings, the player), once each.
std::vector<const ArcadeUpgradeData*> Groups(const Engine::GameObject& factory) {
    // Only one level up is taken, which is enough to reach the siblings; a factory without a
    // parent is searched alone.
    const Engine::Transform* root =
        factory.transform->Parent() ? factory.transform->Parent() : factory.transform;
    std::vector<const ArcadeUpgradeData*> groups;
    // Receivers may share one group, so the set drops repeats while the vector keeps the order of
    // first encounter. Receivers without a group are skipped.
    std::set<const ArcadeUpgradeData*> seen;
    for (const auto* receiver :
         root->gameObject->GetComponentsInChildren<Upgrade::Scripts::Upgradeable>(true))
        if (const ArcadeUpgradeData* group = receiver->arcadeUpgradeData.get();
            group && seen.insert(group).second)
            groups.push_back(group);
    return groups;
}

const Scripts::Upgrade::ArcadeUpgrade* Typed(const Engine::GameObject& factory) {
    return factory.GetComponentInChildren<Scripts::Upgrade::ArcadeUpgrade>(true);
}

}  // namespace

nlohmann::json UpgradeStatus(const Engine::GameObject& factory) {
    nlohmann::json grouped = nlohmann::json::object();
    for (const ArcadeUpgradeData* group : Groups(factory)) {
        nlohmann::json kinds = nlohmann::json::object();
        // Values are rounded to two decimals: 1.256 becomes 125.6, then 126, then 1.26.
        for (auto type : group->upgradeTypes)
            kinds[std::string(Upgrade::Scripts::ToString(type))] = {
                {"level", group->GetCurrentLevel(type)},
                {"max", group->GetPriceValues(type).size()},
                {"value", std::round(group->GetCurrentValue(type) * 100.0) / 100.0}};
        // Groups with the same parentUpgradeName share a key, so the later one replaces the
        // earlier.
        grouped[group->parentUpgradeName] = kinds;
    }
    nlohmann::json typed = nlohmann::json::object();
    if (const auto* upgrades = Typed(factory); upgrades && upgrades->arcadeUpgradeData)
        for (const auto& [type, entry] : upgrades->arcadeUpgradeData->upgradeData)
            typed[std::string(Scripts::Upgrade::ToString(type))] = {
                {"level", entry.level}, {"maxLevel", entry.maxLevel}, {"price", entry.GetPrice()}};
    return {{"grouped", grouped}, {"typed", typed}};
}

nlohmann::json UpgradeLevels(const Engine::GameObject& factory) {
    nlohmann::json levels = nlohmann::json::object();
    for (const ArcadeUpgradeData* group : Groups(factory))
        for (auto type : group->upgradeTypes)
            levels[group->GetName(type)] = group->GetCurrentLevel(type);
    // Typed levels are written last, so they win where a key equals a group's GetName.
    if (const auto* upgrades = Typed(factory); upgrades && upgrades->arcadeUpgradeData)
        for (const auto& [type, entry] : upgrades->arcadeUpgradeData->upgradeData)
            levels[std::string(Scripts::Upgrade::ToString(type))] = entry.level;
    return levels;
}

}  // namespace ArcadeIdle
