#pragma once
// The pause of a run. Pause() stops game time (time scale 0) and shows the panel; Resume() hides it and
// gives back the time scale the run had, so a slowed run (the dress selection) stays slowed. The panel
// offers resume, the settings panel (opened over it) and the way back to the menu, which leaves the
// run unfinished: the level counter does not move, nothing is paid, and the same level is prepared.

#include "engine/core/Object.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
}

namespace UI::Panels {

class SettingsPanel;

class PausePanel : public UIPanel {
public:
    Engine::Ref<Engine::UI::Button> resumeButton;
    Engine::Ref<Engine::UI::Button> settingsButton;
    Engine::Ref<Engine::UI::Button> menuButton;
    /// Opened over the pause panel by its settings button.
    Engine::Ref<SettingsPanel> settingsPanel;

    /// Stops game time and shows the panel; nothing when already paused.
    void Pause();
    /// Hides the panel and restores the time scale; nothing when not paused.
    void Resume();
    /// Resumes and returns to the menu with the current level prepared again.
    void ReturnToMenu();
    /// True while the run is paused.
    bool IsPaused() const { return _paused; }

    void Awake() override;
    /// A pause that outlives its panel (the state changed under it) gives the time back.
    void OnDestroy() override;

private:
    bool _paused = false;
    float _resumeTimeScale = 1.0f;
};

}  // namespace UI::Panels
