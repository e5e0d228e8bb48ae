#pragma once
// The upgrade receiver of a porter: StackSize adds the value (truncated) to its load size and to its
// carried pile's capacity; MoveSpeed makes its walk 1 + value / 100 times its authored speed.

#include "arcade/upgrades/Upgradeable.h"
#include "engine/core/GameObject.h"

namespace ArcadeIdle::Scripts {
class Carrier;
}

namespace ArcadeIdle::Upgrade::Scripts {

class CarrierUpgradeable : public Upgradeable {
public:
    /// The porter.
    Engine::Ref<::ArcadeIdle::Scripts::Carrier> carrier;

    void Upgrade(ArcadeUpgradeType type, float value) override;
    /// Remembers the porter's authored load size and speed (the bases of the upgrades).
    void Awake() override;

private:
    int _baseCarryCount = -1;
    float _baseSpeed = -1.0f;
};

}  // namespace ArcadeIdle::Upgrade::Scripts
