#pragma once
// The upgrade receiver of a group of machines: production speed for all of them, and the sell price of
// the last one's product (raised as the static collectablePriceUpgrade with the new total bonus).

#include <vector>

#include "arcade/upgrades/Upgradeable.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/GameTypes.h"

namespace ArcadeIdle::Scripts::ProductionLine {

class ProductionLineBase;

class ProductionUpgradeable : public ::ArcadeIdle::Upgrade::Scripts::Upgradeable {
public:
    /// The sell price of a kind rises by the bonus (the new total bonus, not an increment).
    static Engine::Event<Game::CollectableType, int> collectablePriceUpgrade;

    /// The machines of the group.
    std::vector<Engine::Ref<ProductionLineBase>> productionLineBases;

    /// ProductionSpeed: every machine's upgradeSpeed = 1 + value / 100; Value: raises the price bonus of
    /// the last machine's product.
    void Upgrade(ArcadeUpgradeType type, float value) override;
};

}  // namespace ArcadeIdle::Scripts::ProductionLine
