#pragma once
// Hears a machine upgrade's level and sets the machine's speed from it.

#include "arcade/upgrades/UpgradeListener.h"
#include "engine/core/GameObject.h"

namespace ArcadeIdle::Scripts::ProductionLine {

class ProductionLineBase;

class ProductionUpgrade : public ::ArcadeIdle::Upgrade::Scripts::UpgradeListener {
public:
    /// The machine.
    Engine::Ref<ProductionLineBase> productionLineBase;

    /// upgradeSpeed = 1 + 0.01 × level.
    void UpgradeFeature(int level) override;
};

}  // namespace ArcadeIdle::Scripts::ProductionLine
