#pragma once
// One row of the upgrade info panel: one kind of one grouped upgrade, bought with arcade money.

#include "arcade/upgrades/Upgradeable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace ArcadeIdle::Upgrade::Scripts {

class ArcadeInfoPanelItem : public Engine::Component {
public:
    /// Any row bought an upgrade (every row refreshes, every Upgradeable re-applies its values).
    static Engine::Event<> upgraded;
    /// The kind a row just bought.
    static Engine::Event<Upgradeable::ArcadeUpgradeType> upgradedType;
};

}  // namespace ArcadeIdle::Upgrade::Scripts
