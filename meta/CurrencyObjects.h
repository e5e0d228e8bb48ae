#pragma once
// Builds the currency displays of the main scene and registers the `currency` console commands.
//
// Objects, on one overlay canvas ("CurrencyCanvas", sorting order 10, laid out for 1080 x 1920):
//   TopBar/GoldCurrency         Casual::Scripts::CurrencyController (Gold), top left; its icon pool
//   TopBar/GemCurrency          Casual::Scripts::CurrencyController (Gem), top right
//   TopBar/ArcadeMoneyCurrency  Casual::Scripts::CurrencyController (ArcadeMoney) and a UI::UIPanel,
//                               under the gold; built hidden, shown in the arcade states
// Each display box is an icon and a short number; flying icons come from the display's own pool
// ("IconPool", 10 made in advance) and land on its icon. The hidden displays have run their creation
// step, so they apply earns and spends while hidden. The canvas sits above the state panels (order 0)
// and below the fade (order 100); its graphics take no touches.
//
// Console commands:
//   currency                      {"ok":true,"currencies":{"Gold":0,"Gem":0,"Energy":0,"ArcadeMoney":10}}
//                                 (the stored amounts)
//   currency add TYPE AMOUNT      every display of TYPE adds AMOUNT at once (negative spends);
//                                 answers {"ok":true,"currency":"Gold","amount":<stored>}
//   currency earn TYPE AMOUNT [COUNT [X Y]]
//                                 raises GameCurrencyEarned (default 10 icons from the screen centre)

#include "engine/core/World.h"

namespace Casual::Scripts {
class CurrencyController;
}
namespace Engine::UI {
class Canvas;
}
namespace UI {
class UIManager;
class UIPanel;
}  // namespace UI

namespace Meta {

/// The objects BuildCurrencyObjects created.
struct CurrencyObjects {
    Engine::UI::Canvas* canvas = nullptr;
    /// The main gold display (the gameplay controller's `mainCurrency`).
    Casual::Scripts::CurrencyController* gold = nullptr;
    Casual::Scripts::CurrencyController* gem = nullptr;
    Casual::Scripts::CurrencyController* arcadeMoney = nullptr;
    /// The panel of the arcade money display (the panel manager's `arcadeCurrencyPanel`).
    UI::UIPanel* arcadeCurrencyPanel = nullptr;
};

/// Creates the currency displays in the main scene of `world` and registers the console commands.
/// With `manager`, the arcade money panel takes the place of the manager's own arcade currency panel
/// (UIManager::ReplacePanel, or set directly where it has none). Call it before the first frame.
CurrencyObjects BuildCurrencyObjects(Engine::World& world, UI::UIManager* manager = nullptr);

/// Registers `currency`, `currency add` and `currency earn` on the world's console.
void RegisterCurrencyCommands(Engine::World& world);

}  // namespace Meta
