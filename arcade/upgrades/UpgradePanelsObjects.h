#pragma once
// Builds the arcade HUD's two upgrade panels under the HUD's root: the upgrade info panel
// "ArcadeInfoPanel" (tabs "PlayerTab", "ProducerTab", "WorkerTab" with their buttons "PlayerButton",
// "ProducerButton", "WorkerButton", the close button "Close"; each row "<Tab>/List/Content/Row<n>" has its
// price button "PriceButton") and the typed upgrade panel "ArcadeUpgradePanel" (rows
// "ArcadeUpgradePanel/Card/Rows/<Type>" with their button "Button").

#include "engine/core/World.h"

namespace ArcadeIdle::Upgrade::Scripts {
class ArcadeInfoPanelController;
}
namespace ArcadeIdle::Scripts::Upgrade {
class ArcadeUpgradePanel;
}

namespace ArcadeIdle {

struct UpgradePanelsObjects {
    Upgrade::Scripts::ArcadeInfoPanelController* infoPanel = nullptr;
    Scripts::Upgrade::ArcadeUpgradePanel* upgradePanel = nullptr;
};

/// Makes both panels under `hud`, which must be inactive: both wake with it; the info panel then hides
/// itself, and the caller hides the typed panel (HidePanel) once the HUD is awake.
UpgradePanelsObjects BuildUpgradePanels(Engine::World& world, Engine::Transform* hud);

}  // namespace ArcadeIdle
