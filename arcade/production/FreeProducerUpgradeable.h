#pragma once
// The upgrade receiver of a raw-material source: its pile size and its speed.

#include "arcade/upgrades/Upgradeable.h"
#include "engine/core/GameObject.h"

namespace ArcadeIdle::Scripts::ProductionLine {

class FreeCollectableProducer;

class FreeProducerUpgradeable : public ::ArcadeIdle::Upgrade::Scripts::Upgradeable {
public:
    /// The source.
    Engine::Ref<FreeCollectableProducer> freeCollectableProducer;

    /// StackSize: extra pile size = value; ProductionSpeed: speed factor 1 + value / 100.
    void Upgrade(ArcadeUpgradeType type, float value) override;
};

}  // namespace ArcadeIdle::Scripts::ProductionLine
