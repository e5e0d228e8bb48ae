#pragma once
// Builds the menus of the main scene into the UI shell that UI::BuildUiObjects made. Call it after
// BuildUiObjects and before the first frame.
//
// Objects, under UICanvas/MenuPanel (the CasualMenuPanel of the Menu state):
//   MainMenu          UI::MainMenu (order 2); the menu's title and start button move into it so they
//                     slide with it; "ProgressStrip" (empty; the level progress strip is built into it
//                     by the runner's finish layer) in the top row beside the settings button;
//                     "OfferColumn" (left: "ArcadeButton", "DoubleFireButton", "GoldenFireButton") and
//                     "FeatureColumn" (right: the features' buttons), stacked by layout groups as they
//                     are shown; the runner upgrades' "UpgradeArea" goes between the columns
//   UpgradePanel      UI::UIPanel (order 3)      InventoryPanel  UI::UIPanel (order 1)
//   TopLayer          UI::Panels::MenuPanel with "SettingsButton"
//   BottomMenu        UI::BottomMenuController (the CasualMenuPanel's menuButtonLayout): "Pivot" and the
//                     tabs "ShopTab", "InventoryTab", "MenuTab", "UpgradeTab", "EventTab" (each with
//                     "Button", "Icon", "Label")
//   SettingsPanel     UI::Panels::SettingsPanel: "Card/VibrationButton", "Card/SoundButton",
//                     "Card/PrivacyPolicyButton", "Card/BackButton"
// and UICanvas/GameplayPanel (UI::Panels::GameplayPanel) in place of the shell's gameplay panel:
// "Value/Text", "DoubleFireButton", "GoldenFireButton".
// The shop and event tabs are shown disabled until their features exist; the features of the menu
// that later work brings (daily missions, login rewards, spin wheel, leaderboard) find their places
// in `featureButtons`, shown disabled, or hidden when their GameSettings switch is off.

#include <map>
#include <string>

#include "engine/core/World.h"
#include "ui/MainSceneUi.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace UI {

/// Where the main menu's pieces sit, in reference units from the safe area's top (or bottom) edge.
namespace MenuLayout {
inline constexpr float BarHeight = 210.0f;           ///< the bottom menu
inline constexpr float TopRowFromTop = 230.0f;       ///< centres of the level strip and the settings button
inline constexpr float TitleFromTop = 420.0f;        ///< centre of the title
inline constexpr float ColumnsFromTop = 520.0f;      ///< top edge of the side columns and the upgrade grid
inline constexpr float PlayFromBottom = 330.0f;      ///< centre of the PLAY button, above the bottom menu
inline constexpr float SideColumnWidth = 230.0f;     ///< the offers' column on the left
inline constexpr float FeatureColumnWidth = 200.0f;  ///< the features' column on the right
inline constexpr float ColumnMargin = 30.0f;         ///< from the screen's sides
}  // namespace MenuLayout

class MainMenu;
class BottomMenuController;
namespace Panels {
class GameplayPanel;
class MenuPanel;
class SettingsPanel;
}  // namespace Panels

/// The objects BuildMenuObjects made.
struct MenuObjects {
    MainMenu* mainMenu = nullptr;
    UIPanel* upgradePanel = nullptr;
    UIPanel* inventoryPanel = nullptr;
    BottomMenuController* bottomMenu = nullptr;
    Panels::MenuPanel* menuPanel = nullptr;
    Panels::SettingsPanel* settingsPanel = nullptr;
    Panels::GameplayPanel* gameplayPanel = nullptr;
    /// The object the level progress strip is built into.
    Engine::Transform* progressStripParent = nullptr;
    /// The menu buttons of later features by name ("DailyMissions", "LoginRewards", "SpinWheel",
    /// "Leaderboard", "Skins"): disabled until the feature wires them.
    std::map<std::string, Engine::UI::Button*> featureButtons;

    /// The feature button `name`, or null after one error line saying that `builder` cannot open
    /// `what` without it.
    Engine::UI::Button* FeatureButton(const std::string& name, const char* builder, const char* what) const;
};

/// Creates the menus in `ui`'s canvas and wires them to the panel manager (the gameplay panel takes
/// the place of ui.gameplayPanel, which is updated).
MenuObjects BuildMenuObjects(Engine::World& world, UiObjects& ui);

/// Where PrepareFeatureButton puts a feature button's name and status, in fractions of the button's
/// height and reference units.
struct FeatureButtonLook {
    float labelBottom = 0.42f;          // the name fills the button from here to the top
    float labelOffset = -4.0f;          // the name's shift up
    float labelSize = 46.0f;            // the name's font size
    float labelMinSize = 0.0f;          // the smallest size the name shrinks to (0: the label's own)
    const char* statusName = "Status";  // the status text's object name
    float statusTop = 0.46f;            // the status fills the button from the bottom to here
    float statusOffset = 6.0f;          // the status's shift up
    float statusSize = 34.0f;           // the status's font size
};

/// Gives a feature's menu button (one of `featureButtons`, made disabled) its working look: enabled and
/// opaque, its label showing `term` (`fallback` while untranslated, the term itself when empty) in the
/// upper part, and an empty status text under it, which is returned for the feature to fill.
Engine::UI::Text* PrepareFeatureButton(Engine::World& world, Engine::UI::Button& button, std::string term,
                                       std::string fallback, const FeatureButtonLook& look = {});

}  // namespace UI
