#pragma once
// The receiver of grouped arcade upgrades: applies the value of each kind of its group to the thing it
// upgrades. When created it announces its group (bus ArcadeUpgradeUnlocked, which lists the group in the
// info panel) as soon as the group is available: at once for a self-unlocking group or one whose
// unlockable is already open, otherwise when that unlockable opens. It applies the stored levels 2 s
// after it starts and again after every purchase in the info panel (of any group), always with the
// absolute value of the current level, so a receiver holds only the last value applied.
//
// PlayerUpgrade carries the player's group; the factory's sources, machines and porters carry theirs
// (FreeProducerUpgradeable, ProductionUpgradeable, CarrierUpgradeable).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace ArcadeIdle::Scripts::UnlockSystem {
class UnlockItem;
}

namespace ArcadeIdle::Scripts::Player {
class PlayerController;
}

namespace ArcadeIdle::Scripts::Stack {
class PlayerStack;
}

namespace ArcadeIdle::Upgrade::Scripts {

class ArcadeUpgradeData;

class Upgradeable : public Engine::Component {
public:
    enum class ArcadeUpgradeType : int32_t { MoveSpeed = 0, StackSize = 1, ProductionSpeed = 2, Value = 3 };

    /// Seconds after Start at which the stored levels are first applied.
    static constexpr float FirstUpdateDelay = 2.0f;

    /// Declared for listeners of the receiver; not raised.
    Engine::Event<> unlocked;
    /// Declared for listeners of the receiver; not raised.
    Engine::Event<> upgraded;
    /// The unlockable that makes the group available (looked up among the parents when unset).
    Engine::Ref<::ArcadeIdle::Scripts::UnlockSystem::UnlockItem> unlockItem;
    /// The group's data file (authored as "arcadeUpgradeData"); loaded when created.
    std::string arcadeUpgradeDataSource;
    /// The group (set before Awake to use a group made in code).
    std::shared_ptr<const ArcadeUpgradeData> arcadeUpgradeData;
    /// The group is available from the start.
    bool selfUnlock = false;

    /// Applies `value` of kind `type` (the base does nothing).
    virtual void Upgrade(ArcadeUpgradeType type, float value) {}
    /// Applies the current value of every kind of the group, in order.
    void UpdateData();
    /// Announces the group (ArcadeUpgradeUnlocked).
    void Unlock();
    /// The unlockable opened: announces the group.
    void Unlock(bool isNormalUnlock);
    /// The unlockable: `unlockItem`, else the nearest one on this object or a parent.
    ::ArcadeIdle::Scripts::UnlockSystem::UnlockItem* GetUnlockItem();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Tween _firstUpdate;
};

/// The player's group: MoveSpeed sets the player's _speedIncrease to value / 100 + 1, StackSize the
/// carried pile's extra capacity to the value (truncated).
class PlayerUpgrade : public Upgradeable {
public:
    /// The player.
    Engine::Ref<::ArcadeIdle::Scripts::Player::PlayerController> playerController;
    /// The carried pile (kept current by the skin controller).
    Engine::Ref<::ArcadeIdle::Scripts::Stack::PlayerStack> playerStack;

    void Upgrade(ArcadeUpgradeType type, float value) override;
};

}  // namespace ArcadeIdle::Upgrade::Scripts
