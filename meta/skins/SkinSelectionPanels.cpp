/*
 * Runs the loading bar and the close button of the skin selection from game events. Entering the
 * loading state resets the bar and starts a first fill, and the loaded event starts a second one.
 * Both go through FillTo, so one tween handle owns the bar, and the fill that completes clears
 * `loading` and hides the panel.
 */
#include "meta/skins/SkinSelectionPanels.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/RequiredLink.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/GameManager.h"

MM_REFLECT(Meta::SkinSelectionLoadingPanel, "SkinSelectionLoadingPanel") {
    using T = Meta::SkinSelectionLoadingPanel;
    type.Base<UI::UIPanel>()
        .Field("slider", &T::slider, Engine::FieldRequired)
        .Field("loadingText", &T::loadingText, Engine::FieldRequired)
        .Field("isFirstLoad", &T::isFirstLoad)
        .Field("loading", &T::loading);
}

MM_REFLECT(Meta::SkinSelectionPanel, "SkinSelectionPanel") {
    type.Base<UI::UIPanel>().Field("closeButton", &Meta::SkinSelectionPanel::closeButton,
                                   Engine::FieldRequired);
}

namespace Meta {

void SkinSelectionLoadingPanel::Awake() {
    Game::EventManager::GameStateChanged.Subscribe(this, &SkinSelectionLoadingPanel::OnGameStateChanged);
    Game::EventManager::SkinSelectionLoaded.Subscribe(this,
                                                      &SkinSelectionLoadingPanel::OnSkinSelectionLoaded);
}

void SkinSelectionLoadingPanel::OnDestroy() {
    // Matches the subscriptions made in Awake; the events are static and would otherwise keep
    // calling a destroyed panel.
    Game::EventManager::GameStateChanged.Unsubscribe(this, &SkinSelectionLoadingPanel::OnGameStateChanged);
    Game::EventManager::SkinSelectionLoaded.Unsubscribe(this,
                                                        &SkinSelectionLoadingPanel::OnSkinSelectionLoaded);
    customLoadTween.Kill();
}

float SkinSelectionLoadingPanel::Progress() const {
    const Engine::UI::Slider* bar = slider.Get();
    return bar ? bar->Value() : 0.0f;
}

void SkinSelectionLoadingPanel::SetProgress(float value) {
    if (Engine::UI::Slider* bar = slider.Get()) bar->SetValue(value);
    // The added 0.001 absorbs float error before rounding down: 0.3299999 gives 32.99999, which
    // becomes 33 and not 32. A bar at 0.999 still reads 99%.
    if (Engine::UI::Text* text = loadingText.Get())
        text->text = std::to_string(static_cast<int>(std::floor(value * 100.0f + 1e-3f))) + "%";
}

void SkinSelectionLoadingPanel::FillTo(float value, float seconds) {
    // Without this, two tweens would write the bar at once, and the older one would hide the panel
    // when it completed.
    customLoadTween.Kill();
    // The start value is read from the slider, so a second fill carries on from where the first
    // one stood.
    customLoadTween = Engine::DOTween::To([this] { return Progress(); }, [this](float v) { SetProgress(v); },
                                          value, seconds)
                          .SetLink(this)
                          .OnComplete([this] {
                              loading = false;
                              HidePanel(true);
                          });
}

void SkinSelectionLoadingPanel::OnGameStateChanged(Game::GameState, Game::GameState newState) {
    if (newState != Game::GameState::SkinSelectionLoading) return;
    UIPanel::ShowPanel();
    gameObject->SetActive(true);
    loading = true;
    isFirstLoad = false;
    // Must come before FillTo, which starts from the slider's value; a repeated load would
    // otherwise start from the previous load's full bar.
    SetProgress(0.0f);
    FillTo(FirstValue, FirstSeconds);
}

void SkinSelectionLoadingPanel::OnSkinSelectionLoaded() {
    FillTo(1.0f, LastSeconds);
}

void SkinSelectionPanel::Awake() {
    if (Engine::UI::Button* close = Engine::RequiredLink(closeButton, *this, "closeButton"))
        close->onClick.Subscribe([] {
            // The manager is looked up at the click, not captured, so a click without one does
            // nothing.
            if (Game::GameManager* manager = Game::GameManager::Instance) manager->CloseSkinSelection();
        });
}

}  // namespace Meta
