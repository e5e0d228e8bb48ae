#pragma once
// The carrier bonus item: taking it selects which bonus porter works when the reward comes (the porter
// whose ID equals CarrierBonus::ID shows itself on ActivateBonus).

#include "arcade/bonus/BonusItemBase.h"

namespace ArcadeIdle::Scripts::BonusItems {

class CarrierBonus : public BonusItemBase {
public:
    /// The currentID of the carrier bonus taken last (0 until one is taken).
    static int ID;
    /// The porter this item selects; a spawned item always selects 0.
    int currentID = 0;

    /// Takes the item like any other, then sets ID and leaves.
    void OnTriggered() override;
};

}  // namespace ArcadeIdle::Scripts::BonusItems
