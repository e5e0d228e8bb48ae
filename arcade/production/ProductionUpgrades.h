#pragma once
// The speed receivers of the factory that upgrades drive: ProductionUpgradeable (a group of machines:
// production speed, or the sell price of the last machine's product), FreeProducerUpgradeable (a
// source: pile size and speed), ProductionUpgrade (one machine's speed by level).

#include <vector>

#include "arcade/upgrades/Upgradeable.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/GameTypes.h"

namespace ArcadeIdle::Scripts::ProductionLine {

class FreeCollectableProducer;
class ProductionLineBase;

class ProductionUpgradeable : public ::ArcadeIdle::Upgrade::Scripts::Upgradeable {
public:
    /// The sell price of a kind rises by the bonus (the new total bonus, not an increment).
    static Engine::Event<Game::CollectableType, int> collectablePriceUpgrade;

    std::vector<Engine::Ref<ProductionLineBase>> productionLineBases;

    /// ProductionSpeed: every machine's upgradeSpeed = 1 + value / 100; Value: raises the price bonus of
    /// the last machine's product.
    void Upgrade(ArcadeUpgradeType type, float value) override;
};

class FreeProducerUpgradeable : public ::ArcadeIdle::Upgrade::Scripts::Upgradeable {
public:
    Engine::Ref<FreeCollectableProducer> freeCollectableProducer;

    /// StackSize: extra pile size = value; ProductionSpeed: speed factor 1 + value / 100.
    void Upgrade(ArcadeUpgradeType type, float value) override;
};

class ProductionUpgrade : public ::ArcadeIdle::Upgrade::Scripts::UpgradeListener {
public:
    Engine::Ref<ProductionLineBase> productionLineBase;

    /// upgradeSpeed = 1 + 0.01 × level.
    void UpgradeFeature(int level) override;
};

}  // namespace ArcadeIdle::Scripts::ProductionLine
