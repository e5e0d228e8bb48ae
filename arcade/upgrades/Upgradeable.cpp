/*
 * Connects upgrade groups to the objects they improve. Awake obtains the group, subscribes
 * UpdateData to the shared purchase event and announces the group through Unlock, at once or when
 * its unlock item opens. Start schedules a first UpdateData, which reads the current value of each
 * kind and hands it to the virtual Upgrade. The player and carrier overrides turn that value into
 * capacity or speed. The carrier version records its base figures before the common Awake runs,
 * because its upgrades are computed from them.
 */
#include "arcade/upgrades/Upgradeable.h"

#include "arcade/PlayerController.h"
#include "arcade/PlayerStack.h"
#include "arcade/production/Carrier.h"
#include "arcade/production/NavmeshMover.h"
#include "arcade/unlocks/UnlockItem.h"
#include "arcade/upgrades/ArcadeInfoPanelItem.h"
#include "arcade/upgrades/ArcadeUpgradeData.h"
#include "arcade/upgrades/CarrierUpgradeable.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/EventManager.h"

namespace UPS = ArcadeIdle::Upgrade::Scripts;

MM_REFLECT(UPS::Upgradeable, "Upgradeable") {
    using T = UPS::Upgradeable;
    // The authored name "arcadeUpgradeData" fills the source string, not the shared pointer of
    // that name; Awake turns the string into the group.
    type.Base<Engine::Component>()
        .Field("unlockItem", &T::unlockItem)
        .Field("arcadeUpgradeData", &T::arcadeUpgradeDataSource)
        .Field("selfUnlock", &T::selfUnlock);
}

MM_REFLECT(UPS::PlayerUpgrade, "PlayerUpgrade") {
    using T = UPS::PlayerUpgrade;
    type.Base<UPS::Upgradeable>()
        .Field("playerController", &T::playerController)
        .Field("playerStack", &T::playerStack);
}

MM_REFLECT(UPS::CarrierUpgradeable, "CarrierUpgradeable") {
    type.Base<UPS::Upgradeable>().Field("carrier", &UPS::CarrierUpgradeable::carrier);
}

namespace ArcadeIdle::Upgrade::Scripts {

namespace UnlockSystem = ::ArcadeIdle::Scripts::UnlockSystem;
namespace Stack = ::ArcadeIdle::Scripts::Stack;
namespace Player = ::ArcadeIdle::Scripts::Player;

void Upgradeable::Awake() {
    // A group assigned beforehand wins over the source string. With neither, Awake returns before
    // subscribing, so purchases never reach this receiver.
    if (!arcadeUpgradeData) {
        if (arcadeUpgradeDataSource.empty()) {
            Engine::Log::Error("Upgradeable '", gameObject->Path(),
                               "': no 'arcadeUpgradeData'; it upgrades nothing");
            return;
        }
        arcadeUpgradeData = ArcadeUpgradeData::Load(arcadeUpgradeDataSource);
    }
    ArcadeInfoPanelItem::upgraded.Subscribe(this, &Upgradeable::UpdateData);
    // The item's event passes a bool, hence the cast that picks the matching Unlock overload.
    if (UnlockSystem::UnlockItem* item = GetUnlockItem()) {
        if (item->isUnlocked)
            Unlock();
        else
            item->unlocked.Subscribe(this, static_cast<void (Upgradeable::*)(bool)>(&Upgradeable::Unlock));
    }
    // This announces the group whatever the state of an explicitly assigned item.
    if (selfUnlock) Unlock();
}

void Upgradeable::Start() {
    // The callback goes through a Ref, so a receiver destroyed during the delay is skipped instead
    // of being called through a dangling pointer.
    Engine::Ref<Upgradeable> self(this);
    _firstUpdate = Engine::DOVirtual::DelayedCall(
        FirstUpdateDelay,
        [self] {
            if (Upgradeable* u = self.Get()) u->UpdateData();
        },
        this);
}

void Upgradeable::OnDestroy() {
    // The event is static and outlives this receiver, so the subscription has to be withdrawn
    // here.
    ArcadeInfoPanelItem::upgraded.Unsubscribe(this, &Upgradeable::UpdateData);
}

UnlockSystem::UnlockItem* Upgradeable::GetUnlockItem() {
    if (UnlockSystem::UnlockItem* item = unlockItem.Get()) return item;
    // A self-unlocking receiver uses only an explicitly assigned item and never adopts one from
    // its parents.
    if (selfUnlock) return nullptr;
    for (Engine::Transform* t = transform; t; t = t->Parent())
        if (auto* item = t->gameObject->GetComponent<UnlockSystem::UnlockItem>()) {
            // The found item is kept, so later calls skip the climb; a failed search is repeated.
            unlockItem = item;
            return item;
        }
    return nullptr;
}

void Upgradeable::Unlock() {
    if (arcadeUpgradeData) Game::EventManager::OnArcadeUpgradeUnlocked(arcadeUpgradeData.get());
}

void Upgradeable::Unlock(bool) {
    Unlock();
}

void Upgradeable::UpdateData() {
    const ArcadeUpgradeData* group = arcadeUpgradeData.get();
    if (!group) return;
    for (ArcadeUpgradeType type : group->upgradeTypes)
        Upgrade(type, group->GetCurrentValue(type));
}

void PlayerUpgrade::Upgrade(ArcadeUpgradeType type, float value) {
    if (type == ArcadeUpgradeType::StackSize) {
        if (Stack::PlayerStack* stack = playerStack.Get()) stack->SetExtraStack(static_cast<int>(value));
    } else if (type == ArcadeUpgradeType::MoveSpeed) {
        // The value is a percentage: 25 gives a factor of 1.25, and 0 gives 1.0.
        if (Player::PlayerController* player = playerController.Get())
            player->IncreaseSpeed(value / 100.0f + 1.0f);
    }
}

void CarrierUpgradeable::Awake() {
    if (::ArcadeIdle::Scripts::Carrier* porter = carrier.Get()) {
        // Upgrade overwrites these same fields, so the originals must be read before the common
        // Awake subscribes to purchases.
        _baseCarryCount = porter->carryCount;
        if (auto* mover = porter->navmeshMover.Get())
            if (Engine::NavMeshAgent* agent = mover->navMeshAgent.Get()) _baseSpeed = agent->speed;
    } else {
        Engine::Log::Error("CarrierUpgradeable '", gameObject->Path(),
                           "': no 'carrier'; it upgrades nothing");
    }
    Upgradeable::Awake();
}

void CarrierUpgradeable::Upgrade(ArcadeUpgradeType type, float value) {
    ::ArcadeIdle::Scripts::Carrier* porter = carrier.Get();
    if (!porter) return;
    if (type == ArcadeUpgradeType::StackSize && _baseCarryCount >= 0) {
        // Starting from the base keeps repeated calls from adding up: with a base of 4, a value of
        // 2 gives 6 and a later 3 gives 7, not 9. The pile receives only the extra part.
        porter->carryCount = _baseCarryCount + static_cast<int>(value);
        if (Stack::PlayerStack* pile = porter->carrierStack.Get())
            pile->SetExtraStack(static_cast<int>(value));
    } else if (type == ArcadeUpgradeType::MoveSpeed && _baseSpeed > 0.0f) {
        if (auto* mover = porter->navmeshMover.Get())
            if (Engine::NavMeshAgent* agent = mover->navMeshAgent.Get())
                agent->speed = _baseSpeed * (1.0f + value / 100.0f);
    }
}

}  // namespace ArcadeIdle::Upgrade::Scripts
