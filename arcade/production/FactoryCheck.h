#pragma once
// The checks a factory must pass to be playable, shared by the scene load (each problem is logged), the
// `factorycheck` tool and the content tests. Each problem is one line naming the file and the object:
//   Arcade/Factory.json: object 'Painter': consumes Sample2, which no source or machine makes
// Checked: every kind a machine consumes is made by a source or a machine; every stack pad has a pile;
// every pile's walker spot and every pad can be reached on the navigation mesh from "PlayerStart"; no
// two pads overlap; the tutorial chain is sound: every step has its references and an amount of 1 or
// more, the first step can start, step names are unique, and unlock steps follow the unlock order; the
// bonus spawner has a sound interval and a loadable template and a spot for every kind, and each spot
// takes an item's pad that is reachable and overlaps no other pad.

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class NavMesh;
class World;
}  // namespace Engine

namespace ArcadeIdle {

/// The problems of the built factory `factory` on `mesh` (built from it); `file` names it in the lines.
std::vector<std::string> CheckFactory(const Engine::GameObject& factory, const Engine::NavMesh& mesh,
                                      std::string_view file);

/// Builds the factory file `resource` into `world` (away from everything else), builds the World's
/// navigation mesh from it, checks it and destroys it again; adds the checks of its upgrade objects and
/// of the upgrade data files (see arcade/upgrades/UpgradeDataCheck.h).
std::vector<std::string> CheckFactoryFile(Engine::World& world, std::string_view resource);

}  // namespace ArcadeIdle
