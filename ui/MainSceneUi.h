#pragma once
// Builds the UI shell of the main scene: the screen canvas with the panel of every game state, the two
// currency panels, the fade panel on its own canvas above everything, the panel manager, and the sound
// effect and music controllers. Call it after Game::BuildFlowObjects (the panels reach the flow through
// GameManager::Instance).
//
// Objects (scene roots):
//   "UICanvas"        Canvas; its children are the panels, each filling the screen:
//                     IntroPanel, LoadingPanel, MenuPanel (CasualMenuPanel with "TapArea" and
//                     "StartButton"), GameplayPanel, FinishSuccessPanel, FinishFailPanel, NoConnectionPanel
//                     ("Card/RetryButton"), ArcadeGameplayPanel, SkinSelectionPanel,
//                     SkinSelectionLoadingPanel, ShopRenovationPanel, CurrencyPanel, ArcadeCurrencyPanel
//   "FadeCanvas"      Canvas (drawn on top) holding "FadePanel"
//   "UIManager"       UI::UIManager
//   "AudioController" UI::AudioController, with its footstep and test sources
//   "BGMController"   UI::BGMController and the music source
// Panels of features built later are present with a title only; those features put their own panel in
// place with UIManager::ReplacePanel.

#include "engine/core/World.h"
#include "ui/FadePanel.h"

namespace UI {

class AudioController;
class BGMController;
class UIManager;
class UIPanel;
namespace Panels {
class CasualMenuPanel;
class IntroPanel;
class LoadingPanel;
class NoConnectionPanel;
}  // namespace Panels

/// What the scene data decides for the UI shell.
struct UiSceneOptions {
    /// The style of the state-change transition.
    FadePanel::FadeType fadeType = FadePanel::FadeType::HorizontalFade;
    /// Seconds of the VerticalFade halves and of the whole Grow.
    float fadeDuration = 0.5f;
    /// Seconds of each half of the launch progress.
    float loadingWaitTime = 10.0f;
};

/// The objects BuildUiObjects made.
struct UiObjects {
    UIManager* uiManager = nullptr;
    FadePanel* fadePanel = nullptr;
    Panels::IntroPanel* introPanel = nullptr;
    Panels::LoadingPanel* loadingPanel = nullptr;
    Panels::CasualMenuPanel* menuPanel = nullptr;
    Panels::NoConnectionPanel* noConnectionPanel = nullptr;
    UIPanel* gameplayPanel = nullptr;
    UIPanel* finishSuccessPanel = nullptr;
    UIPanel* finishFailPanel = nullptr;
    UIPanel* arcadeGameplayPanel = nullptr;
    UIPanel* skinSelectionPanel = nullptr;
    UIPanel* skinSelectionLoadingPanel = nullptr;
    UIPanel* shopRenovationPanel = nullptr;
    UIPanel* currencyPanel = nullptr;
    UIPanel* arcadeCurrencyPanel = nullptr;
    AudioController* audioController = nullptr;
    BGMController* bgmController = nullptr;
};

/// Creates the UI shell's objects in the main scene of `world`, wired together.
UiObjects BuildUiObjects(Engine::World& world, const UiSceneOptions& options = {});

}  // namespace UI
