#pragma once
// The arcade upgrades as the console and the autoplay bot report them.

#include <nlohmann/json_fwd.hpp>

namespace Engine {
class GameObject;
}

namespace ArcadeIdle {

/// {"grouped": {group name: {kind: {"level","max","value"}}}, "typed": {type: {"level","maxLevel",
/// "price"}}} for the receivers of the arcade scene around `factory` (the player's included) and the
/// factory's typed upgrades.
nlohmann::json UpgradeStatus(const Engine::GameObject& factory);

/// Every level by its save key ({"PlayerMoveSpeed": 2, ..., "PressMachineSpeed": 1}).
nlohmann::json UpgradeLevels(const Engine::GameObject& factory);

}  // namespace ArcadeIdle
