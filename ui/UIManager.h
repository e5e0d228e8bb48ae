#pragma once
// Shows the panel of each game state. On every state change it hides the shown panels and shows the
// new state's panel, and shows or hides the two currency panels; a change listed in the fade list is
// played behind the fade panel instead, and the panels swap only once the screen is covered (at the
// same moment GameStateChanged is raised).
//
// Panel of each state: Loading loadingPanel, Menu menuPanel, Gameplay gameplayPanel, FinishSuccess
// finishSuccessPanel, FinishFail finishFailPanel, NoConnection noConnectionPanel, Intro introPanel,
// ArcadeIdle arcadeGameplayPanel, SkinSelection skinSelectionPanel, ShopRestoration shopRenovationPanel;
// None, ArcadeLoad and SkinSelectionLoading show none (the loading panels show themselves).
//
// The panel references are read when the manager is created; a feature built later that brings its own
// panel puts it in place with ReplacePanel.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/FlowContracts.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
}

namespace UI {

class FadePanel;
namespace Panels {
class CasualMenuPanel;
}

class UIManager : public Engine::Component {
public:
    /// A state change played behind the fade (the game manager's record).
    using PanelTransition = Game::PanelTransition;

    /// The state changes played behind the fade: the game manager's own list, taken on the first frame.
    std::shared_ptr<std::vector<PanelTransition>> fadeTransitionList;
    Engine::Ref<UIPanel> introPanel;
    Engine::Ref<UIPanel> loadingPanel;
    Engine::Ref<Panels::CasualMenuPanel> menuPanel;
    Engine::Ref<UIPanel> gameplayPanel;
    Engine::Ref<UIPanel> finishSuccessPanel;
    Engine::Ref<UIPanel> finishFailPanel;
    Engine::Ref<FadePanel> fadePanel;
    /// The runner's gold panel: shown in Gameplay.
    Engine::Ref<UIPanel> currencyPanel;
    /// The arcade money panel: shown in ArcadeIdle and SkinSelection.
    Engine::Ref<UIPanel> arcadeCurrencyPanel;
    Engine::Ref<UIPanel> noConnectionPanel;
    Engine::Ref<UIPanel> arcadeGameplayPanel;
    Engine::Ref<UIPanel> skinSelectionPanel;
    Engine::Ref<UIPanel> skinSelectionLoadingPanel;
    Engine::Ref<UIPanel> shopRenovationPanel;
    /// The start button of the menu, wired to StartBattle.
    Engine::Ref<Engine::UI::Button> startBattle;
    /// Initialised when the manager is created (may be empty).
    Engine::Ref<Game::RunnerUpgradeControllerBase> runnerUpgradeController;

    /// The panel `state` shows, or null for the states without one.
    UIPanel* PanelOf(Game::GameState state) const;
    /// Shows the panel of `newGameState`, or hides every shown panel for a state without one.
    void OpenNewPanel(Game::GameState newGameState);
    /// Hides every panel, then shows `panel`.
    void ShowPanel(UIPanel* panel);
    /// Hides every shown panel of the list (every panel when `forceHide`), without fading.
    void HideAllPanels(bool forceHide);
    /// The bus handler of GameStateChanged.
    void OnGameStateChanged(Game::GameState oldGameState, Game::GameState newGameState);
    /// The bus handler of GameStateFaded: plays the fade, and once covered runs `onComplete` and opens
    /// the new state's panel.
    void OnGameStateFade(Game::GameState gameState, std::function<void()> onComplete);
    /// True when (oldGameState, newGameState) is in the fade list.
    bool CheckIsFade(Game::GameState oldGameState, Game::GameState newGameState) const;
    /// Shows the gold panel in Gameplay, the arcade money panel in ArcadeIdle and SkinSelection (and in
    /// the Menu once arcade money is stored), and hides each of them in every other state.
    void CheckStateForCurrencyPanel(Game::GameState oldGameState, Game::GameState newGameState);
    /// Runs the connection check that starts the level.
    void StartBattle();
    /// Puts `newPanel` wherever `oldPanel` is referenced (state panels, currency panels and the list of
    /// panels), hides the old one and destroys its object. False (after logging) when `oldPanel` is not
    /// one of the manager's panels.
    bool ReplacePanel(UIPanel* oldPanel, UIPanel* newPanel);
    /// The panels HideAllPanels walks, in order.
    const std::vector<Engine::Ref<UIPanel>>& AllPanels() const { return _allPanels; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Ref<UIPanel>> _allPanels;
};

}  // namespace UI
