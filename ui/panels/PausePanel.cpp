/*
 * Pauses the run by setting the global time scale to 0 and puts the earlier scale back on resume.
 * _paused and _resumeTimeScale belong together: the stored scale has meaning between Pause and
 * Resume. Leaving for the menu goes through Resume too, so the clock runs again before the menu
 * opens.
 */
#include "ui/panels/PausePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/RequiredLink.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "ui/panels/SettingsPanel.h"

MM_REFLECT(UI::Panels::PausePanel, "PausePanel") {
    using T = UI::Panels::PausePanel;
    type.Base<UI::UIPanel>()
        .Field("resumeButton", &T::resumeButton, Engine::FieldRequired)
        .Field("settingsButton", &T::settingsButton, Engine::FieldRequired)
        .Field("menuButton", &T::menuButton, Engine::FieldRequired)
        .Field("settingsPanel", &T::settingsPanel, Engine::FieldRequired);
}

namespace UI::Panels {

void PausePanel::Awake() {
    if (Engine::UI::Button* b = Engine::RequiredLink(resumeButton, *this, "resumeButton"))
        b->onClick.Subscribe(this, &PausePanel::Resume);
    if (Engine::UI::Button* b = Engine::RequiredLink(menuButton, *this, "menuButton"))
        b->onClick.Subscribe(this, &PausePanel::ReturnToMenu);
    if (Engine::UI::Button* b = Engine::RequiredLink(settingsButton, *this, "settingsButton"))
        b->onClick.Subscribe(
            [this] {
                // Looked up at the click, so Awake does not need this link.
                if (SettingsPanel* settings = Engine::RequiredLink(settingsPanel, *this, "settingsPanel"))
                    settings->ShowPanel();
            },
            this);
}

void PausePanel::OnDestroy() {
    // The time scale outlives this panel; destroyed while paused, it would leave the game frozen.
    if (_paused) Engine::Time::SetTimeScale(_resumeTimeScale);
}

void PausePanel::Pause() {
    // A second call would store the 0 set by the first, and Resume would then leave time stopped.
    if (_paused) return;
    _paused = true;
    _resumeTimeScale = Engine::Time::TimeScale();
    Engine::Time::SetTimeScale(0.0f);
    ShowPanel();
}

void PausePanel::Resume() {
    if (!_paused) return;
    _paused = false;
    // Settings opened from here would otherwise stay over the resumed run.
    if (SettingsPanel* settings = settingsPanel.Get(); settings && settings->IsShown())
        settings->HidePanel(false);
    HidePanel(false);
    Engine::Time::SetTimeScale(_resumeTimeScale);
}

void PausePanel::ReturnToMenu() {
    Resume();
    Game::GameManager* manager = Game::GameManager::Instance;
    if (!manager) return;
    // The run ends unfinished: no result is reported and the counter stays, so the menu prepares the
    // same level again.
    if (Game::GameplayController* gameplay = manager->gameplayController.Get()) gameplay->SetIsActive(false);
    manager->OpenMenu();
}

}  // namespace UI::Panels
