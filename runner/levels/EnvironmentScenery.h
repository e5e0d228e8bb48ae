#pragma once
// The scenery the environment puts beside the road: props built from primitives (trees, pines, palms,
// rocks, buildings, market stalls, lamps), each standing on a small island of ground above the water.
// Props draw with the shared scenery materials below, so restyling those restyles every prop at once;
// which props stand beside the road is the environment's theme.
//
// Placement is deterministic for a road and a seed and never touches the World's random source, so
// building scenery changes no level draw.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine {
class World;
class SplineComputer;
}  // namespace Engine

namespace Runner {

/// The roles of the shared scenery materials; each is defined in the material library as "Env" + role.
inline constexpr std::string_view kSceneryRoles[] = {"Ground", "Foliage", "Trunk",  "Stone",
                                                     "Wall",   "Roof",    "Awning", "Light"};
/// The prop kinds a theme can list.
inline constexpr std::string_view kPropKinds[] = {"Tree",     "Pine",  "Palm", "Rock",
                                                  "Building", "Stall", "Lamp"};

/// Which props stand beside the road of one environment.
struct SceneryTheme {
    /// Prop kinds drawn from in turn (by a seeded draw); empty leaves the road bare.
    std::vector<std::string> props;
    /// Distance along the road between two props on one side.
    float spacing = 9.0f;
    /// Distance from the road's centre line to a prop's island.
    float sideOffset = 9.5f;
};

/// The library name of a scenery material role ("Env" + role).
std::string SceneryMaterialName(std::string_view role);
/// True for a name of kPropKinds.
bool IsPropKind(std::string_view kind);

/// Builds one prop of `kind` on its island under `parent` (at its origin, standing on y = 0); null and
/// logged for an unknown kind. `variant` varies its size and shape.
Engine::GameObject* BuildProp(Engine::World& world, Engine::Transform* parent, std::string_view kind,
                              uint32_t variant);

/// Puts the props of `theme` along both sides of `road` under `root`, keeping every island at least
/// `theme.sideOffset - 1.5` from every part of the road (the inside of a bend stays clear). Returns the
/// number of props placed.
int PlaceScenery(Engine::World& world, Engine::Transform* root,
                 const std::vector<Engine::Ref<Engine::SplineComputer>>& road, const SceneryTheme& theme,
                 uint32_t seed);

}  // namespace Runner
