#pragma once
// Builds the spin wheel panel into the menu and wires the menu's "SpinWheel" button to it.
//
// Objects, under UICanvas/MenuPanel:
//   SpinWheelPanel          Daily::WheelController (a UI::UIPanel), hidden until its button is tapped
//     Background            the dim cover that takes every touch behind the card
//     Card                  "Title", "CloseButton", "Wheel", "NextSpin" ("Caption", "Time"), "SpinButton"
//                           (its "Label", "AdBadge" and "FreeBadge")
//       Wheel               "Rim" with its "Bulb0".."Bulb15", "Disc" (the turning pin: "Slice0".."SliceN",
//                           "Line0".."LineN", "Gift0".."GiftN" each with "Icon/Glyph" and "Amount"), "Hub",
//                           and "Pointer" (fixed at the top)
//     Icons                 the inactive "GoldIcon" and "GemIcon" whose looks the segments take
// The menu button (MainMenu/FeatureColumn/SpinWheelButton) gets its "Label" and a "Status" text ("Free" or
// the time left).
//
// The segments, the wait and the turn are read from assets/Data/SpinWheelData.json; texts come from the
// string tables' "SpinWheel" terms. The `spinwheel` console commands are registered
// (SpinWheelCommands.h).

#include "engine/core/World.h"

namespace Engine::UI {
class Button;
}
namespace Game {
class GameSettingsHandler;
}
namespace UI {
struct MenuObjects;
struct UiObjects;
}  // namespace UI

namespace Daily {

class WheelController;

/// What BuildSpinWheelObjects made.
struct SpinWheelObjects {
    WheelController* controller = nullptr;
    /// The menu button that opens the panel.
    Engine::UI::Button* menuButton = nullptr;
};

/// Creates the panel in `ui`'s menu panel, enables and wires `menus`' "SpinWheel" button, and hands both
/// to `settingsHandler` (wheelOfFortune, wheelOfFortuneButton). Call it after UI::BuildMenuObjects and
/// before the first frame. Without a menu panel or main menu nothing is built (logged).
SpinWheelObjects BuildSpinWheelObjects(Engine::World& world, UI::UiObjects& ui, UI::MenuObjects& menus,
                                       Game::GameSettingsHandler& settingsHandler);

}  // namespace Daily
