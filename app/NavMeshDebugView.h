#pragma once
// The debug view of the navigation mesh: while `visible`, every frame draws the World's navigation mesh
// as a translucent sheet just above the floor, over the scene. The window's F1 overlay shows it while
// the overlay is open; headless runs switch it with `set NavMeshDebugView NavMeshDebugView visible true`.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace Engine {
class Material;
struct MeshData;
}  // namespace Engine

namespace App {

class NavMeshDebugView : public Engine::Component {
public:
    /// Draws the mesh while true.
    bool visible = false;

    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::MeshData> _mesh;
    std::shared_ptr<Engine::Material> _material;
    uint64_t _meshVersion = 0;
    int _layer = -1;
};

/// Creates the view's object in the main scene.
NavMeshDebugView* CreateNavMeshDebugView(Engine::World& world);

}  // namespace App
