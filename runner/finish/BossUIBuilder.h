#pragma once
// Builds the level progress strip into the main menu that UI::BuildMenuObjects made: five markers in a
// row under "ProgressStrip" (each "Marker<i>" with "Number", "Icon", "Diamond", "BossLabel", "Shine",
// "Pin"), a BossUI on the strip, set as the main menu's bossUI.

#include "engine/core/World.h"

namespace UI {
struct MenuObjects;
}

namespace Game {
class BossUI;
}

namespace Runner {

/// Number of markers in the strip.
inline constexpr int ProgressStripMarkers = 5;

/// Creates the strip in `menus.progressStripParent` and hands it to `menus.mainMenu`; null (logged)
/// when the menus have no strip place.
Game::BossUI* BuildBossUI(Engine::World& world, UI::MenuObjects& menus);

}  // namespace Runner
