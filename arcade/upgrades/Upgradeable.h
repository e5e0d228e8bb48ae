#pragma once
// The receiver of arcade upgrades: applies an upgrade kind's value to the thing it upgrades (the base
// does nothing).

#include "engine/core/Component.h"

namespace ArcadeIdle::Upgrade::Scripts {

class Upgradeable : public Engine::Component {
public:
    enum class ArcadeUpgradeType : int32_t { MoveSpeed = 0, StackSize = 1, ProductionSpeed = 2, Value = 3 };

    /// Applies `value` of an upgrade kind.
    virtual void Upgrade(ArcadeUpgradeType type, float value) {}
};

}  // namespace ArcadeIdle::Upgrade::Scripts
