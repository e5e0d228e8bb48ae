#pragma once
// Builds the roulette upgrade panel, its result panel and the (hidden) mask upgrade list into the
// bottom menu's upgrade tab. Objects, under the tab's panel:
//   Roulette          UI::UpgradePanel: "Items/Row0/Item0" … (UI::UpgradeItem, with "Highlight"),
//                     "SpinButton"
//   UpgradeResult     UI::UpgradeResultPanel: "Card/Body/…", "Card/Buttons/ContinueButton"
//   MaskUpgradeList   UI::MaskUpgradePanel (hidden, never set up)
// and "UpgradeSaveData" (UI::UpgradeSaveData) at the scene root, which keeps the item levels.

#include "engine/core/World.h"

namespace UI {

class MaskUpgradePanel;
class UIPanel;
class UpgradePanel;
class UpgradeResultPanel;
class UpgradeSaveData;

struct UpgradeScreenObjects {
    UpgradePanel* upgradePanel = nullptr;
    UpgradeResultPanel* resultPanel = nullptr;
    MaskUpgradePanel* maskUpgradePanel = nullptr;
    UpgradeSaveData* saveData = nullptr;
};

/// `tab` is the bottom menu's upgrade panel; nothing is built without it.
UpgradeScreenObjects BuildUpgradeScreenObjects(Engine::World& world, UIPanel* tab);

}  // namespace UI
