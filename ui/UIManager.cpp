/*
 * Decides which screen panel is visible for each game state. Awake collects the panels and
 * subscribes to the two state events; Start hides the collected ones. A plain change goes from
 * OnGameStateChanged straight to OpenNewPanel. A change listed in fadeTransitionList switches just
 * the currency panels there, and its screen panel opens from the callback that OnGameStateFade
 * hands to the fade panel. The named slots and _allPanels refer to the same panels, so
 * ReplacePanel has to update both.
 */
#include "ui/UIManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/EventManager.h"
#include "game/PlayerPrefKeys.h"
#include "ui/FadePanel.h"
#include "ui/panels/CasualMenuPanel.h"

MM_REFLECT(UI::UIManager, "UIManager") {
    using T = UI::UIManager;
    // startBattle and runnerUpgradeController are the two fields not marked as required; Start and
    // Awake skip them when they are unset.
    type.Base<Engine::Component>()
        .Field("introPanel", &T::introPanel, Engine::FieldRequired)
        .Field("loadingPanel", &T::loadingPanel, Engine::FieldRequired)
        .Field("menuPanel", &T::menuPanel, Engine::FieldRequired)
        .Field("gameplayPanel", &T::gameplayPanel, Engine::FieldRequired)
        .Field("finishSuccessPanel", &T::finishSuccessPanel, Engine::FieldRequired)
        .Field("finishFailPanel", &T::finishFailPanel, Engine::FieldRequired)
        .Field("fadePanel", &T::fadePanel, Engine::FieldRequired)
        .Field("currencyPanel", &T::currencyPanel, Engine::FieldRequired)
        .Field("arcadeCurrencyPanel", &T::arcadeCurrencyPanel, Engine::FieldRequired)
        .Field("noConnectionPanel", &T::noConnectionPanel, Engine::FieldRequired)
        .Field("arcadeGameplayPanel", &T::arcadeGameplayPanel, Engine::FieldRequired)
        .Field("skinSelectionPanel", &T::skinSelectionPanel, Engine::FieldRequired)
        .Field("skinSelectionLoadingPanel", &T::skinSelectionLoadingPanel, Engine::FieldRequired)
        .Field("shopRenovationPanel", &T::shopRenovationPanel, Engine::FieldRequired)
        .Field("startBattle", &T::startBattle)
        .Field("runnerUpgradeController", &T::runnerUpgradeController);
}

namespace UI {

using Game::GameState;

void UIManager::Awake() {
    // The panels that HideAllPanels controls. The currency panels are left out because
    // CheckStateForCurrencyPanel switches them separately, and the intro panel joins later, in
    // Start.
    const Engine::Ref<UIPanel> listed[] = {loadingPanel,
                                           Engine::Ref<UIPanel>(menuPanel.Get()),
                                           gameplayPanel,
                                           finishSuccessPanel,
                                           finishFailPanel,
                                           noConnectionPanel,
                                           arcadeGameplayPanel,
                                           skinSelectionPanel,
                                           skinSelectionLoadingPanel,
                                           shopRenovationPanel};
    for (const Engine::Ref<UIPanel>& panel : listed)
        if (panel) _allPanels.push_back(panel);
    if (Game::RunnerUpgradeControllerBase* upgrades = runnerUpgradeController.Get()) upgrades->Init();
    Game::EventManager::GameStateChanged.Subscribe(this, &UIManager::OnGameStateChanged);
    Game::EventManager::GameStateFaded.Subscribe(this, &UIManager::OnGameStateFade);
}

// The intro panel is added after the forced hide, so that pass leaves it as it is, while later
// state changes hide it like the others.
void UIManager::Start() {
    HideAllPanels(true);
    if (introPanel) _allPanels.push_back(introPanel);
    if (UIPanel* gold = currencyPanel.Get()) gold->HidePanel(true);
    if (UIPanel* arcade = arcadeCurrencyPanel.Get()) arcade->HidePanel(true);
    if (Engine::UI::Button* button = startBattle.Get())
        button->onClick.Subscribe([this] { StartBattle(); }, this);
    // Without a list, CheckIsFade answers false for every pair and panels open directly.
    if (Game::GameManager* manager = Game::GameManager::Instance)
        fadeTransitionList = manager->fadeTransitionList;
}

// The events are static and outlive this component, so both subscriptions made in Awake are taken
// back here.
void UIManager::OnDestroy() {
    Game::EventManager::GameStateChanged.Unsubscribe(this, &UIManager::OnGameStateChanged);
    Game::EventManager::GameStateFaded.Unsubscribe(this, &UIManager::OnGameStateFade);
}

// Returns null both for a state without a panel and for a slot that is not set; OpenNewPanel tells
// the two apart to decide whether to log an error.
UIPanel* UIManager::PanelOf(GameState state) const {
    switch (state) {
        case GameState::Loading:
            return loadingPanel.Get();
        case GameState::Menu:
            return menuPanel.Get();
        case GameState::Gameplay:
            return gameplayPanel.Get();
        case GameState::FinishSuccess:
            return finishSuccessPanel.Get();
        case GameState::FinishFail:
            return finishFailPanel.Get();
        case GameState::NoConnection:
            return noConnectionPanel.Get();
        case GameState::Intro:
            return introPanel.Get();
        case GameState::ArcadeIdle:
            return arcadeGameplayPanel.Get();
        case GameState::SkinSelection:
            return skinSelectionPanel.Get();
        case GameState::ShopRestoration:
            return shopRenovationPanel.Get();
        case GameState::None:
        case GameState::ArcadeLoad:
        case GameState::SkinSelectionLoading:
            return nullptr;
    }
    return nullptr;
}

// A state without a panel still hides whatever was open, so the previous state's panel never
// lingers.
void UIManager::OpenNewPanel(GameState newGameState) {
    if (UIPanel* panel = PanelOf(newGameState)) {
        ShowPanel(panel);
        return;
    }
    const bool hasNone = newGameState == GameState::None || newGameState == GameState::ArcadeLoad ||
                         newGameState == GameState::SkinSelectionLoading;
    if (!hasNone)
        Engine::Log::Error("UIManager: no panel is set for the state ", Game::ToString(newGameState),
                           "; every panel is hidden");
    HideAllPanels(false);
}

// Hides before it shows, so at most one of the managed panels is left open by this call. If
// `panel` is itself already shown, its hide hook runs first and it is then shown afresh. A null
// panel just hides the rest.
void UIManager::ShowPanel(UIPanel* panel) {
    HideAllPanels(false);
    if (!panel) return;
    panel->gameObject->SetActive(true);
    panel->ShowPanel();
}

// Without forceHide, panels that are not shown are skipped and their hooks do not run. With it,
// each panel gets its hook and event whatever its state, which lets Start bring them all to a
// known hidden state.
void UIManager::HideAllPanels(bool forceHide) {
    // A copy: a panel's hide hook may change the manager's panels.
    const std::vector<Engine::Ref<UIPanel>> panels = _allPanels;
    for (const Engine::Ref<UIPanel>& ref : panels) {
        UIPanel* panel = ref.Get();
        if (!panel || (!forceHide && !panel->IsShown())) continue;
        // Cleared before the hook, so an unforced hide started from inside the hook skips this
        // panel instead of running its hook again.
        panel->SetIsShown(false);
        panel->OnHidePanel(false);
        panel->OnPanelHidden.Raise();
    }
}

// The pair is matched in order: an entry for Menu to Gameplay does not cover Gameplay to Menu.
bool UIManager::CheckIsFade(GameState oldGameState, GameState newGameState) const {
    if (!fadeTransitionList) return false;
    return std::any_of(fadeTransitionList->begin(), fadeTransitionList->end(), [&](const PanelTransition& t) {
        return t.oldState == oldGameState && t.newState == newGameState;
    });
}

// Leaves at most one currency panel visible: gold in Gameplay, arcade in ArcadeIdle and
// SkinSelection, neither in states such as Loading. Menu shows arcade if the ArcadeMoney key
// exists; the test is for the key, not the amount, so a stored 0 counts too.
void UIManager::CheckStateForCurrencyPanel(GameState, GameState newGameState) {
    UIPanel* gold = currencyPanel.Get();
    UIPanel* arcade = arcadeCurrencyPanel.Get();
    if (newGameState == GameState::Gameplay) {
        if (gold) gold->ShowPanel();
        if (arcade) arcade->HidePanel(true);
    } else if (newGameState == GameState::ArcadeIdle || newGameState == GameState::SkinSelection) {
        if (gold) gold->HidePanel(true);
        if (arcade) arcade->ShowPanel();
    } else if (newGameState == GameState::Menu &&
               Game::PlayerPrefKeys::Store().HasKey(Game::PlayerPrefKeys::Keys::ArcadeMoney)) {
        // The menu's currency bar shows the arcade money once the factory has paid any.
        if (gold) gold->HidePanel(true);
        if (arcade) arcade->ShowPanel();
    } else {
        if (gold) gold->HidePanel(true);
        if (arcade) arcade->HidePanel(true);
    }
}

// The currency panels switch at once even when the change fades. For a fading pair the old screen
// panel stays open until OnGameStateFade's callback runs.
void UIManager::OnGameStateChanged(GameState oldGameState, GameState newGameState) {
    CheckStateForCurrencyPanel(oldGameState, newGameState);
    if (!CheckIsFade(oldGameState, newGameState)) OpenNewPanel(newGameState);
}

void UIManager::OnGameStateFade(GameState gameState, std::function<void()> onComplete) {
    // The callback can run after this manager is gone, so it holds a Ref and checks it instead of
    // capturing `this`.
    Engine::Ref<UIManager> self(this);
    auto closed = [self, gameState, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        // The state's own callback may have moved the game on at once (the menu straight into the
        // factory's loading): the newer state has shown its panels, which stand.
        const Game::GameManager* game = Game::GameManager::Instance;
        // Example: the fade was for Menu, but onComplete moved the game to ArcadeLoad. The current
        // state no longer equals Menu, so opening the menu panel here would cover the newer state.
        if (game && game->CurrentGameState() != gameState) return;
        if (UIManager* manager = self.Get()) manager->OpenNewPanel(gameState);
    };
    FadePanel* fade = fadePanel.Get();
    if (!fade) {
        Engine::Log::Error("UIManager: fadePanel is not set; the change to ", Game::ToString(gameState),
                           " is made without a transition");
        // The callback must run even without a fade panel; otherwise onComplete would be lost and
        // the new state's panel would not open.
        closed();
        return;
    }
    fade->PlayFadeAnimation(std::move(closed), nullptr);
}

void UIManager::StartBattle() {
    if (Game::GameManager* manager = Game::GameManager::Instance) manager->CheckConnectionAndStartGameplay();
}

// Puts newPanel in every place oldPanel held, destroys oldPanel's object and carries over whether
// it was shown. Returns false with nothing changed if the pair is unusable or oldPanel is not
// managed here.
bool UIManager::ReplacePanel(UIPanel* oldPanel, UIPanel* newPanel) {
    if (!oldPanel || !newPanel || oldPanel == newPanel) {
        Engine::Log::Error("UIManager: ReplacePanel needs two different panels");
        return false;
    }
    // Destroying the old panel's object takes its children with it, so a new panel inside it would
    // be lost too.
    if (newPanel->transform->IsChildOf(oldPanel->transform)) {
        Engine::Log::Error("UIManager: '", newPanel->gameObject->Path(),
                           "' lies inside the panel it replaces");
        return false;
    }
    bool found = false;
    // Checked ahead of the other slots because the menu slot has a narrower type; a failed cast
    // returns before anything has been written.
    if (menuPanel.Get() == oldPanel) {
        auto* menu = dynamic_cast<Panels::CasualMenuPanel*>(newPanel);
        if (!menu) {
            Engine::Log::Error(
                "UIManager: the menu panel can only be replaced by a CasualMenuPanel, not by '",
                newPanel->gameObject->Path(), "'");
            return false;
        }
        menuPanel = menu;
        found = true;
    }
    // No early exit, since one panel may fill several slots.
    for (Engine::Ref<UIPanel>* slot :
         {&introPanel, &loadingPanel, &gameplayPanel, &finishSuccessPanel, &finishFailPanel, &currencyPanel,
          &arcadeCurrencyPanel, &noConnectionPanel, &arcadeGameplayPanel, &skinSelectionPanel,
          &skinSelectionLoadingPanel, &shopRenovationPanel}) {
        if (slot->Get() != oldPanel) continue;
        *slot = newPanel;
        found = true;
    }
    // The list holds its own references. Left unchanged, it would keep pointing to the destroyed
    // panel, and HideAllPanels would never hide the new one.
    for (Engine::Ref<UIPanel>& entry : _allPanels)
        if (entry.Get() == oldPanel) {
            entry = newPanel;
            found = true;
        }
    if (!found) {
        Engine::Log::Error("UIManager: '", oldPanel->gameObject->Path(), "' is not one of its panels");
        return false;
    }
    // Read before HidePanel, as the old panel's shown state decides below whether the new one
    // opens or is deactivated.
    const bool wasShown = oldPanel->IsShown();
    if (wasShown) oldPanel->HidePanel(false);
    GetWorld().Destroy(oldPanel->gameObject);
    if (wasShown)
        newPanel->ShowPanel();
    else
        newPanel->gameObject->SetActive(false);
    return true;
}

}  // namespace UI
