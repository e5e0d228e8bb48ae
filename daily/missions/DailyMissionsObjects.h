#pragma once
// Builds the daily missions of the main menu: the panel with its list, the main reward and the timer,
// wires the menu's "DailyMissions" button to open it (relabelled, with the time left under its name),
// hands both objects to the feature switch `isDailyRewardActive` and registers the `missions` console
// commands. Call it after UI::BuildMenuObjects and before the settings handler is activated.
//
// Objects, under UICanvas/MenuPanel:
//   DailyMissionsPanel        Daily::DailyMissionsController (a UI::UIPanel), hidden until the button
//     Background              dims the menu and takes its touches
//     Card/Title, Card/CloseButton
//     Card/Timer/Caption, Card/Timer/Time              the time until the next clearing
//     Card/MainReward         the main reward: "Caption", "Progress" (slider), "Icon", "Amount",
//                             "ClaimButton", "Claimed"
//     Card/List/Content       the rows "Mission0".."MissionN": "Title", "Description", "Progress",
//                             "Reward/Icon", "Reward/Amount", "ClaimButton", "Claimed"
// and on the menu button (MainMenu/FeatureColumn/DailyMissionsButton): "Label" and "Timer".
//
// Console commands:
//   missions                    {"ok":true,"timeLeft":"19h 59m","secondsLeft":…,"mainRewardClaimed":false,
//                               "missions":[{"id":"CompleteLevels3","progress":0.33,"complete":false,
//                               "claimed":false},…]}
//   missions skip SECONDS       moves the missions' clock forward (back when negative) and runs the
//                               clearing check at once; answers as `missions`
//   missions progress TYPE N    adds N units to the missions of TYPE (CompleteLevels, EarnGold); answers
//                               as `missions`

#include <memory>

#include "engine/core/World.h"

namespace Game {
class GameSettingsHandler;
}
namespace UI {
struct MenuObjects;
struct UiObjects;
}  // namespace UI
namespace Engine::UI {
class Button;
}

namespace Daily {

class DailyMissionsController;
struct DailyMissionsData;

/// The objects BuildDailyMissionsObjects made.
struct DailyMissionsObjects {
    /// Null when the menus have no menu panel to hold it.
    DailyMissionsController* controller = nullptr;
    /// The menu button that opens the panel (null when the menus have none).
    Engine::UI::Button* button = nullptr;
};

/// Creates the daily missions in the menu of `ui`/`menus` and fills `settings`' `dailyReward` (the
/// panel) and `dailyRewardButton` (the menu button). Without `data` the shipped table is loaded.
DailyMissionsObjects BuildDailyMissionsObjects(Engine::World& world, UI::UiObjects& ui,
                                               UI::MenuObjects& menus, Game::GameSettingsHandler& settings,
                                               std::shared_ptr<const DailyMissionsData> data = nullptr);

/// Registers the `missions` console commands for `controller`.
void RegisterDailyMissionsCommands(Engine::World& world, DailyMissionsController& controller);

}  // namespace Daily
