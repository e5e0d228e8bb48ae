#pragma once
// Builds the login reward panel into the menu and wires the menu's "LoginRewards" button to it.
//
// Objects, under UICanvas/MenuPanel:
//   LoginRewardsPanel        Daily::LoginRewardsController (a UI::UIPanel), hidden until its button is tapped
//     Background             the dim cover that takes every touch behind the card
//     Card                   "Title", "Subtitle", "CloseButton", "Content" (the tiles "Day1".."DayN", each
//                            "Glow", "Face", "Caption", "Day", "Icon/Glyph", "Amount", "Claimed"),
//                            "TimeRemaining" ("Caption", "Time"), "ClaimButton", "AllClaimed"
//     TileTemplate           the inactive tile every day is copied from
// The menu button (MainMenu/FeatureColumn/LoginRewardsButton) gets its "Label" and a "Status" text ("Ready",
// the time left, or nothing once every day is claimed).
//
// The reward table is read from assets/Data/LoginRewardsData.json; texts come from the string tables'
// "LoginRewards" terms. The `loginrewards` console commands are registered (LoginRewardsCommands.h).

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

class LoginRewardsController;

/// What BuildLoginRewardObjects made.
struct LoginRewardObjects {
    LoginRewardsController* controller = nullptr;
    /// The menu button that opens the panel.
    Engine::UI::Button* menuButton = nullptr;
};

/// Creates the panel in `ui`'s menu panel, enables and wires `menus`' "LoginRewards" button, and hands
/// both to `settingsHandler` (loginReward, loginRewardButton). Call it after UI::BuildMenuObjects and
/// before the first frame. Without a menu panel or main menu nothing is built (logged).
LoginRewardObjects BuildLoginRewardObjects(Engine::World& world, UI::UiObjects& ui, UI::MenuObjects& menus,
                                           Game::GameSettingsHandler& settingsHandler);

}  // namespace Daily
