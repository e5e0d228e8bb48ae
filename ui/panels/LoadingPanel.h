#pragma once
// The loading panel. After launch (shown for the Loading state) it fills its bar to 50 % over
// startWaitTime seconds, waits 0.5 s, fills the second half over startWaitTime seconds, and opens the
// menu (GameManager::OpenMenu): about 2 × startWaitTime + 0.5 s in all. A random tip is shown for
// each half.
//
// It also shows the arcade loading on its own, without being a shown panel: on the state ArcadeLoad it
// appears and fills to 33 % in 2 s (hiding itself if that tween runs out), and on ArcadeLoaded it fills
// from wherever it stands to 100 % in 1 s and hides itself.

#include <string>
#include <vector>

#include "engine/tween/Routine.h"
#include "game/GameTypes.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Slider;
class Text;
}  // namespace Engine::UI

namespace UI::Panels {

class LoadingPanel : public UIPanel {
public:
    /// Bar value the arcade loading reaches before the arcade scene reports it is loaded.
    static constexpr float ArcadeLoadFirstValue = 0.33f;
    /// Seconds of that first part.
    static constexpr float ArcadeLoadFirstSeconds = 2.0f;
    /// Seconds from ArcadeLoaded to a full bar.
    static constexpr float ArcadeLoadLastSeconds = 1.0f;
    /// Seconds between the two halves of the launch progress.
    static constexpr float HalfwayPauseSeconds = 0.5f;

    /// The progress bar (0..1).
    Engine::Ref<Engine::UI::Slider> slider;
    /// The percentage ("42%").
    Engine::Ref<Engine::UI::Text> loadingText;
    /// The tip line.
    Engine::Ref<Engine::UI::Text> loadingInfo;
    /// The tips one is drawn from for each half of the launch progress; must hold at least one.
    std::vector<std::string> loadingInfos;
    /// Seconds each half of the launch progress takes.
    float startWaitTime = 10.0f;

    /// Shows the panel and starts the launch progress.
    void OnShowPanel() override;
    /// Hides the panel (and deactivates its object); the launch progress stops with it.
    void OnHidePanel(bool faded) override;

    /// The bar value now (0 without a slider).
    float Progress() const;

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine LaunchProgress();
    void OnGameStateChanged(Game::GameState oldGameState, Game::GameState newGameState);
    void OnArcadeLoaded();
    void SetProgress(float value);
    void ShowRandomTip();

    Engine::Tween _customLoadTween;
    Engine::RoutineHandle _launchRoutine;
    bool _warnedNoTips = false;
};

}  // namespace UI::Panels
