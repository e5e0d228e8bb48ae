#pragma once
// The checks of the arcade upgrades' content, for the `factorycheck` tool and the content tests: every
// file under Arcade/Upgrades reads without a problem (a typed table when it has "upgradeData", a group
// otherwise), and in the built factory every upgrade receiver names a group file that exists and every
// upgrade-menu unlock names the typed upgrades it unlocks. One line per problem, naming the file and the
// entry or object.

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace ArcadeIdle {

/// The folder of the upgrade data files.
inline constexpr const char* UpgradeDataFolder = "Arcade/Upgrades";

/// The problems of the files under `folder`.
std::vector<std::string> CheckUpgradeFiles(Engine::World& world, std::string_view folder = UpgradeDataFolder);

/// The problems of the upgrade objects of the built factory `factory` (`file` names it in the lines).
std::vector<std::string> CheckFactoryUpgrades(const Engine::GameObject& factory, std::string_view file);

}  // namespace ArcadeIdle
