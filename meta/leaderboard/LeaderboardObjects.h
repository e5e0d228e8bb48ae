#pragma once
// Builds the leaderboard into the main scene: the rank and league systems, the leaderboard panel with
// its customisation panel, and the league-up panel; wires the menu's "Leaderboard" button and hands the
// objects to the feature switches. Call it after UI::BuildMenuObjects, while the settings handler's
// object is still inactive.
//
// Objects:
//   "Leaderboard"                  UI::Leaderboard::PlayerRankSystem and LeagueSystem (the object the
//                                  isLeaderboardActive switch turns off)
//   UICanvas/LeaderboardPanel      UI::Leaderboard::LeaderboardPanel, over every other panel:
//     Card/League/Icon, Card/League/Name   the current league
//     Card/List/Content/Row0..Row6         rival rows (Row6 waits below the visible list)
//     Card/List/Content/PlayerRow          the player's row (each row: Background, Rank, RankIcon,
//                                          Portrait, Flag, Name, Score)
//     Card/CustomizeButton         opens the customisation panel
//     Card/ContinueButton          the close object: shown when the showing may be closed; closes it
//     CustomizationPanel           UI::Leaderboard::CustomizationPanelController:
//       Card/Preview                       a preview row
//       Card/Tabs/NameTab, IconTab, FlagTab, Card/ApplyButton
//       Card/Pages/NamePage/Input          NameSelectionPanel's input field
//       Card/Pages/IconPage/Grid/Icon<i>   IconSelectionPanel's choices
//       Card/Pages/FlagPage/Viewport/Grid/Flag<i>   CountrySelectionPanel's choices (scrolls)
//   UICanvas/LeagueUpPanel         UI::Leaderboard::LeagueUpPanel and its LeagueUpAnimator:
//     Card/Title, Card/OldLeague/Icon|Name, Card/Arrow, Card/Rays, Card/NewLeague/Icon|Name,
//     Card/ContinueButton
//   MainMenu's LeaderboardButton   enabled; its "Badge" shows while a rank turn is pending
//
// Console: "leaderboard" (rank, score, league, profile and the panel's state) and
// "leaderboard turn [RATE]" (plays a rank-progress turn, at success rate RATE 0..1 or a random one).

#include "engine/core/World.h"

namespace Game {
class GameSettingsHandler;
}
namespace UI {
struct MenuObjects;
struct UiObjects;
}  // namespace UI

namespace UI::Leaderboard {

class LeaderboardPanel;
class LeagueSystem;
class LeagueUpPanel;
class PlayerRankSystem;

/// The objects BuildLeaderboardObjects made (all null when the UI shell has no menu panel).
struct LeaderboardObjects {
    PlayerRankSystem* rankSystem = nullptr;
    LeagueSystem* leagueSystem = nullptr;
    LeaderboardPanel* panel = nullptr;
    LeagueUpPanel* leagueUpPanel = nullptr;
};

/// Creates the leaderboard's objects in `world`, wires `menus`' leaderboard button, sets the gameplay
/// controller's rank system, fills `settingsHandler`'s leaderboard fields and registers the console
/// commands.
LeaderboardObjects BuildLeaderboardObjects(Engine::World& world, UI::UiObjects& ui, UI::MenuObjects& menus,
                                           Game::GameSettingsHandler& settingsHandler);

/// Registers the "leaderboard" console commands on `world`'s console.
void RegisterLeaderboardCommands(Engine::World& world);

}  // namespace UI::Leaderboard
