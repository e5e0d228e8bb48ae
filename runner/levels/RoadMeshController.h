#pragma once
// Swaps the surface mesh of one road piece when the environment changes the road mesh: the new mesh goes
// into the first channel of the piece's spline-mesh generator as its first mesh, the piece is rebuilt at
// once and the generator is left disabled, so the built road stays as it is until the next swap.
//
// Also the road tiles the environment offers: meshes 8 units wide (x from -4 to 4, the width of the
// road) with their top at y = 0, tiled along the road by the generator.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"
#include "engine/core/Object.h"

namespace Engine {
class SplineMesh;
}

namespace Game {

class RoadMeshController : public Engine::Component {
public:
    // Serialised fields.
    /// The piece's surface generator; null uses the SplineMesh on this object.
    Engine::Ref<Engine::SplineMesh> splineMesh;

    /// Finds the generator and subscribes to the environment's road mesh changes.
    void Awake() override;
    /// Unsubscribes.
    void OnDestroy() override;
    /// Puts `mesh` into the generator's first channel and rebuilds the piece now. A null mesh, or a
    /// generator without a channel, is logged and changes nothing.
    void ChangeMesh(std::shared_ptr<const Engine::MeshData> mesh);
};

}  // namespace Game

namespace Runner {

/// Road tile styles by name: "Slab" (plain, like the swept road), "Planks" (a boardwalk of planks across
/// the road), "Cobbles" (a grid of stones), "Tiles" (two rows of paving slabs with a centre line).
inline constexpr std::string_view kRoadTileStyles[] = {"Slab", "Planks", "Cobbles", "Tiles"};

/// A road tile of `style`, 8 wide, 0.5 deep under y = 0 and 2 long along z from 0 to 2; null (logged with
/// `where`) for an unknown style.
std::shared_ptr<const Engine::MeshData> MakeRoadTile(std::string_view style, std::string_view where = "");

}  // namespace Runner
