#pragma once
// Hears the level of one typed arcade upgrade (bus ArcadeUpgraded) and applies it. Kinds:
// PlayerMoveSpeedUpgrade (the player's _speedIncrease = levelSpeedMultiplier × level), PlayerStackUpgrade
// (the carried pile's extra capacity = level) and ProductionUpgrade (a machine's upgradeSpeed).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/GameTypes.h"

namespace ArcadeIdle::Scripts::Player {
class PlayerController;
}

namespace ArcadeIdle::Scripts::Stack {
class PlayerStack;
}

namespace ArcadeIdle::Upgrade::Scripts {

class UpgradeListener : public Engine::Component {
public:
    using UpgradeType = ::ArcadeIdle::Scripts::Upgrade::UpgradeType;

    /// The typed upgrade it hears.
    UpgradeType upgradeType = UpgradeType::PlayerSpeed;

    /// Handler of ArcadeUpgraded: applies `level` when `type` is its own.
    void CheckUpgrade(UpgradeType type, int level);
    /// Applies the upgrade's level (the base does nothing).
    virtual void UpgradeFeature(int level) {}

    void Awake() override;
    void OnDestroy() override;
};

/// The player's walking speed: _speedIncrease = levelSpeedMultiplier × level.
class PlayerMoveSpeedUpgrade : public UpgradeListener {
public:
    Engine::Ref<::ArcadeIdle::Scripts::Player::PlayerController> playerController;
    float levelSpeedMultiplier = 0.25f;

    void UpgradeFeature(int level) override;
};

/// The carried pile's extra capacity = level.
class PlayerStackUpgrade : public UpgradeListener {
public:
    Engine::Ref<::ArcadeIdle::Scripts::Stack::PlayerStack> playerStack;

    void UpgradeFeature(int level) override;
};

}  // namespace ArcadeIdle::Upgrade::Scripts
