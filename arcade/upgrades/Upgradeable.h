#pragma once
// The receivers of arcade upgrades: an Upgradeable applies an upgrade kind's value to the thing it
// upgrades (the base does nothing); an UpgradeListener hears an upgrade's level.

#include "engine/core/Component.h"

namespace ArcadeIdle::Upgrade::Scripts {

class Upgradeable : public Engine::Component {
public:
    enum class ArcadeUpgradeType : int32_t { MoveSpeed = 0, StackSize = 1, ProductionSpeed = 2, Value = 3 };

    /// Applies `value` of an upgrade kind.
    virtual void Upgrade(ArcadeUpgradeType type, float value) {}
};

class UpgradeListener : public Engine::Component {
public:
    /// Hears the upgrade's new level.
    virtual void UpgradeFeature(int level) {}
};

}  // namespace ArcadeIdle::Upgrade::Scripts
