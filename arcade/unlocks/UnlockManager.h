#pragma once
// Opens the factory's unlockables strictly in their fixed order, one at a time. "UnlockIndex" counts the
// unlockables already opened; it is stored in the transaction of the payment that completes an unlock
// (never lowered), so a restart restores every earlier unlockable, opens the one at the index with its
// stored remaining price, and hides the rest. An open unlockable that owes nothing unlocks at once, so a
// save from before an unlockable was added to the order catches up instead of waiting on a paid pad.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ArcadeIdle::Scripts::UnlockSystem {

class UnlockItem;

class UnlockManager : public Engine::Component {
public:
    /// The fixed order.
    std::vector<Engine::Ref<UnlockItem>> unlockItems;

    /// Restores, opens and hides the unlockables for the stored index.
    void CheckUnlock();
    /// The open unlockable raised `unlocked`: the next one opens.
    void OpenNextUnlock(bool isNormalUnlock);
    /// Number of unlockables opened.
    int UnlockIndex() const { return _unlockIndex; }
    /// The open unlockable, or null when all are open.
    UnlockItem* OpenItem() const;

    /// Reads the stored index.
    void Awake() override;
    /// Runs CheckUnlock once every unlockable has read its price.
    void Start() override;

private:
    void Open(int index);
    int _unlockIndex = 0;
};

}  // namespace ArcadeIdle::Scripts::UnlockSystem
