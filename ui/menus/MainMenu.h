#pragma once
// The main menu: the level progress strip, the runner upgrades, the arcade button and the two rewarded
// offers for the next run. What it shows follows the level counter each time it is shown: upgrades
// from level 2, double fire from level 4, golden fire from level 6, the arcade button once the counter
// has passed the remote `arcadeStartLevel`. A paid offer hides its button until the menu is shown
// again. While the menu runs it raises onMainMenuUpdatePerSecond once per second of game time, the
// tick on which the daily timers refresh.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/FlowContracts.h"
#include "ui/UIPanel.h"
#include "ui/menus/LevelProgressStrip.h"

namespace Engine::UI {
class Button;
}

namespace UI {

class MainMenu : public UIPanel {
public:
    /// Raised once per second while the menu runs (not a static: one per menu).
    Engine::Event<> onMainMenuUpdatePerSecond;
    Engine::Ref<Engine::UI::Button> arcadeButton;
    /// The runner upgrades; their object is shown from level 2 on (may be empty).
    Engine::Ref<Game::RunnerUpgradeControllerBase> runnerUpgradeController;
    /// The level progress strip (may be empty).
    Engine::Ref<LevelProgressStripBase> bossUI;
    Engine::Ref<Engine::UI::Button> doubleFire;
    Engine::Ref<Engine::UI::Button> goldenFire;

    /// Asks for the double fire rewarded ad.
    void GetDoubleFire();
    /// Asks for the golden fire rewarded ad.
    void GetGoldenFire();
    /// The double fire ad paid: raises DoubleFireRewardGiven and logs "Rewarded:DoubleFire".
    void GetDoubleFireReward();
    /// The golden fire ad paid: raises GoldenFireRewardGiven and logs "Rewarded:GoldenFire".
    void GetGoldenFireReward();
    /// Logs "ArcadeOpenedWithButton".
    void ArcadeButtonEvent();
    /// The arcade button: logs its event and opens the factory from the menu, the way an arcade level
    /// opens it; leaving the factory comes back to this same menu and level.
    void OpenArcade();
    /// Shows the panel, refreshes the strip and shows what the level counter allows.
    void OnShowPanel() override;

    void Start() override;
    void Update() override;

    /// Seconds gathered towards the next tick.
    float TimeSinceTick() const { return _time; }

private:
    void HideDoubleFire();
    void HideGoldenFire();

    float _time = 0.0f;
};

}  // namespace UI
