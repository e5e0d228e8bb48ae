#pragma once
// Builds the dress selection of the points finish on the screen canvas of the UI shell (the canvas of
// its finish panels). Call it after UI::BuildUiObjects. The choices of each stage are read from the data
// table "Finish/Dresses" (member "dresses": one {"dresses": [DressData...]} per stage).
//
// Objects (under "UICanvas"):
//   "DressSelectionPanel"           DressSelectionPanel (always active; it shows and hides "Content")
//   "DressSelectionPanel/Content"   "Title", "DressButton0".."DressButton2" (each with "Icon")

#include "engine/core/World.h"
#include "ui/MainSceneUi.h"

namespace Game {
class DressSelectionPanel;
}

namespace Runner {

/// Number of garment buttons.
inline constexpr int DressButtonCount = 3;
/// The data table of the choices.
inline constexpr const char* DressesResource = "Finish/Dresses";

/// Builds the dress selection (see the file comment); null (logged) when the shell has no canvas.
Game::DressSelectionPanel* BuildPointsFinishUi(Engine::World& world, UI::UiObjects& ui);

}  // namespace Runner
