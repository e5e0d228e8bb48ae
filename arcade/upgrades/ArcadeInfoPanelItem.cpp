/*
 * Defines the two static purchase events that the rows share and registers both for the engine's
 * static-state reset.
 */
#include "arcade/upgrades/ArcadeInfoPanelItem.h"

#include "engine/core/StaticState.h"

namespace ArcadeIdle::Upgrade::Scripts {

Engine::Event<> ArcadeInfoPanelItem::upgraded;
Engine::Event<Upgradeable::ArcadeUpgradeType> ArcadeInfoPanelItem::upgradedType;
MM_STATIC_RESET(ArcadeInfoPanelItem::upgraded);
MM_STATIC_RESET(ArcadeInfoPanelItem::upgradedType);

}  // namespace ArcadeIdle::Upgrade::Scripts
