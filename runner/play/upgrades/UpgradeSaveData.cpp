/*
 * Reads and raises the item levels; an index beyond the list counts as level 0, so the list needs
 * no set-up when items are added at the end.
 */
#include "runner/play/upgrades/UpgradeSaveData.h"

#include "engine/core/ReflectionBuilder.h"
#include "runner/play/upgrades/UpgradePanel.h"

MM_REFLECT(UI::UpgradeSaveData, "UpgradeSaveData") {
    using T = UI::UpgradeSaveData;
    type.Base<Save::SaveData>()
        .Field("upgradeSaveDataItems", &T::upgradeSaveDataItems)
        .Field("upgradePanel", &T::upgradePanel, Save::NotSaved);
}

namespace UI {

int UpgradeSaveData::GetLevel(int index) const {
    if (index < 0 || index >= static_cast<int>(upgradeSaveDataItems.size())) return 0;
    return upgradeSaveDataItems[static_cast<size_t>(index)];
}

int UpgradeSaveData::IncreaseLevel(int index) {
    if (index < 0) return 0;
    // With a list of 2 and index 4, the list grows to 5 with zeros in the new places, and item 4
    // then goes to 1.
    if (index >= static_cast<int>(upgradeSaveDataItems.size()))
        upgradeSaveDataItems.resize(static_cast<size_t>(index) + 1, 0);
    const int level = ++upgradeSaveDataItems[static_cast<size_t>(index)];
    Save();
    return level;
}

}  // namespace UI
