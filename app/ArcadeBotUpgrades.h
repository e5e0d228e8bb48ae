#pragma once
// The autoplay bot's arcade upgrades, played through the real controls: between jobs, when a grouped
// upgrade is worth buying, it opens the upgrade info panel with the HUD's upgrade button, taps the row's
// tab and its price button (one tap per frame), and closes the panel; a free tutorial row is always taken,
// and the button is pressed whenever the tutorial highlights it.
// When a machine-speed level is worth buying it walks to the factory's upgrade desk (the job the arcade
// bot gives it), and once the desk's panel is open it taps the rows it can afford and closes it. "Worth
// buying" keeps the unlocks going: a price is paid only from at most half of the balance.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"

namespace Engine {
class Console;
class World;
}  // namespace Engine

namespace ArcadeIdle::Scripts {
class ArcadeGameplayPanel;
namespace Upgrade {
class ArcadeUpgradePanel;
}
}  // namespace ArcadeIdle::Scripts

namespace ArcadeIdle::Upgrade::Scripts {
class ArcadeInfoPanelItem;
class ArcadeUpgradeSubPanel;
}  // namespace ArcadeIdle::Upgrade::Scripts

namespace App {

class ArcadeBotUpgrades {
public:
    ArcadeBotUpgrades(Engine::World& world, Engine::Console& console);

    /// Between jobs: starts a round of grouped purchases when one is worth it; true when it did.
    bool StartShopping();
    /// True while a round of grouped purchases runs (the bot stands still meanwhile).
    bool Busy() const { return _step != Step::Idle; }
    /// One frame of the round: one tap.
    void Update();

    /// The upgrade desk to walk to when a machine-speed level is worth buying, or null.
    Engine::GameObject* DeskToVisit();
    /// True from DeskToVisit until the desk's panel was used.
    bool DeskPending() const { return _deskPending; }
    /// When the typed panel is open: taps what is worth buying, closes it; true when it was open.
    bool UseTypedPanel();

    /// Purchases since the bot started.
    int Bought() const { return _bought; }

private:
    enum class Step { Idle, Open, Tab, Buy, Close };
    /// The cheapest row worth buying (and its tab), or null.
    ArcadeIdle::Upgrade::Scripts::ArcadeInfoPanelItem* PickRow(
        const ArcadeIdle::Upgrade::Scripts::ArcadeUpgradeSubPanel** inTab = nullptr);
    bool Click(const Engine::GameObject* target);
    /// The HUD and the typed panel, found once (they live as long as the game).
    ArcadeIdle::Scripts::ArcadeGameplayPanel* Hud();
    ArcadeIdle::Scripts::Upgrade::ArcadeUpgradePanel* TypedPanel();

    Engine::World& _world;
    Engine::Console& _console;
    Step _step = Step::Idle;
    Engine::Ref<ArcadeIdle::Upgrade::Scripts::ArcadeInfoPanelItem> _row;
    Engine::Ref<ArcadeIdle::Scripts::ArcadeGameplayPanel> _hud;
    Engine::Ref<ArcadeIdle::Scripts::Upgrade::ArcadeUpgradePanel> _typedPanel;
    int _roundPurchases = 0;
    bool _deskPending = false;
    int _bought = 0;
};

}  // namespace App
