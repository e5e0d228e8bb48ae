#pragma once
// An unlockable of the factory: a pad with a price sign. While the player stands still on it, each pad
// tick pays part of the remaining price out of the arcade-money balance (throwing notes into the pad);
// once nothing is owed the pad vanishes and `unlockedObject` appears, built up piece by piece.
//
// Durability: every payment tick spends the money and stores the remaining price in one transaction of
// the store (see UnlockItem::GetMoney), and the tick that pays the last of the price also stores the new
// unlock index (through `paidOff`), so a kill at any moment neither loses a payment nor grants an unlock
// twice. A price is reduced only by what the balance really lost.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Engine {
class TextMesh;
}

namespace ArcadeIdle::Scripts {
class ActivationArea;
}

namespace ArcadeIdle::Scripts::Player {
class PlayerController;
}

namespace ArcadeIdle::Scripts::ProductionLine {
class ProductionLineUpgrade;
class ProductionLineWorker;
}  // namespace ArcadeIdle::Scripts::ProductionLine

namespace ArcadeIdle::Scripts::Upgrade {
class ArcadeUpgrade;
}

namespace ArcadeIdle::Scripts::UnlockSystem {

class UnlockAnimation;

enum class UnlockItemInfoType : int32_t { Text = 0, Sprite = 1 };

class UnlockItem : public Engine::Component {
public:
    /// Distinguishes unlockables with the same object name in the save key.
    int ID = 0;
    /// Label shown when unlockItemInfoType is Text.
    std::string info;
    /// Raised on unlock: true for an unlock paid now, false for one restored from storage.
    Engine::Event<bool> unlocked;
    /// Share of the price paid so far (since the unlockable was created), after each payment tick.
    Engine::Event<float> unlockPercentChanged;
    /// The remaining price; the authored value is the full price.
    int unlockPrice = 100;
    /// The pad.
    Engine::Ref<ActivationArea> activationArea;
    /// Shows the remaining price.
    Engine::Ref<Engine::TextMesh> coinText;
    /// Shows the label.
    Engine::Ref<Engine::TextMesh> infoText;
    /// What the unlock reveals.
    Engine::Ref<Engine::GameObject> unlockedObject;
    /// Unlocks by itself once the price is 0.
    bool selfUnlock = false;
    /// Label or picture (only the label is drawn in this factory).
    UnlockItemInfoType unlockItemInfoType = UnlockItemInfoType::Text;
    /// Build-up animation of the revealed object (may be empty).
    Engine::Ref<UnlockAnimation> unlockAnimation;
    /// True once unlocked.
    bool isUnlocked = false;

    /// Called inside the transaction of the tick that pays the rest of the price (the unlock manager
    /// stores the new unlock index there).
    std::function<void()> paidOff;

    /// Unlocks: 0.5 s later stores the price, reveals the object (built up when `isNormalUnlock`), hides
    /// the pad and raises `unlocked`.
    virtual void Unlock(bool isNormalUnlock);
    /// Hides the revealed object while something is owed; unlocks a paid self-unlocking item.
    void CheckUnlock();
    /// The sign: the remaining price as "$" and the short number form.
    void SetText();
    /// Stores the remaining price.
    void SetPrice();
    /// One payment tick.
    void GetMoney();
    /// The small payment of a tick against balance `playerMoney`; false when nothing could be paid.
    bool SendBulkMoney(float playerMoney, Engine::Transform* target);
    /// Remembers the player for the stay.
    void SetPlayer();
    /// Shows the unlockable's own object (it is open).
    void Activate();
    /// The preference key of the remaining price: the object's name followed by ID.
    std::string PriceKey() const;
    /// The price when the unlockable was created (basis of the percentage).
    int StartPrice() const { return _startPrice; }

    void Awake() override;

protected:
    /// The plain unlock after its delay.
    void FinishUnlock(bool isNormalUnlock);

private:
    /// Spends `amount` of the balance through the player's pile; true when the balance fell by it.
    bool Spend(int amount);
    void Throw(float value);

    Engine::Ref<Player::PlayerController> _playerController;
    int _startPrice = 0;
    int _count = 0;
    bool _bulkMoney = false;
};

/// The unlock of a production line's worker: the worker is hired when it unlocks (also on restore).
class WorkerUnlock : public UnlockItem {
public:
    /// The worker (its machine object's ProductionLineWorker).
    Engine::Ref<ProductionLine::ProductionLineWorker> productionLineWorker;

    void Awake() override;
};

/// The unlock that chains a machine into the next one. It always unlocks with the build-up (also when
/// restored), and 0.11 s of real time later the machines are chained, so a restored factory is chained
/// again at every start.
class ProductionLineUnlock : public UnlockItem {
public:
    /// The chaining of the machine (on the machine that feeds the next one).
    Engine::Ref<ProductionLine::ProductionLineUpgrade> productionLineUpgrade;

    void Unlock(bool isNormalUnlock) override;
};

/// The free step that opens the upgrade menu: it unlocks itself every time its object is shown (the order
/// shows it when its turn comes, and again on every restore), raises `unlocked` at once (so the order
/// moves on), reveals `unlockedObject` (the upgrade desk) and makes the HUD's upgrade button appear
/// (ArcadeUpgrade::UnlockUpgradePanel). It has no pad; its object is authored inactive so that it waits for
/// its turn.
class UpgradeUIUnlock : public UnlockItem {
public:
    /// The factory's typed upgrades, whose UnlockUpgradePanel is the unlock's action.
    Engine::Ref<Upgrade::ArcadeUpgrade> arcadeUpgrade;

    void OnEnable() override;
    void Unlock(bool isNormalUnlock) override;
};

}  // namespace ArcadeIdle::Scripts::UnlockSystem
