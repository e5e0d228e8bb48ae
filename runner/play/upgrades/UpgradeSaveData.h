#pragma once
// The saved levels of the roulette upgrade panel's items, one per item in item order, kept in the save
// file under the object's name + "upgradeSaveDataItems". A list shorter than the items grows with
// zeros; nothing else in the game reads these levels.

#include <vector>

#include "engine/core/Object.h"
#include "game/SaveData.h"

namespace UI {

class UpgradePanel;

class UpgradeSaveData : public Save::SaveData {
public:
    /// The object name the save file keys use.
    static constexpr const char* ObjectName = "UpgradeSaveData";

    /// One level per item.
    std::vector<int> upgradeSaveDataItems;
    /// The panel whose items these are (not saved).
    Engine::Ref<UpgradePanel> upgradePanel;

    /// The level of item `index` (0 for an index past the list or below 0).
    int GetLevel(int index) const;
    /// Raises item `index`'s level by one, writes the save file at once and returns the new level.
    int IncreaseLevel(int index);
};

}  // namespace UI
