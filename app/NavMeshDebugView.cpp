/*
 * Draws the navigation mesh of the World through a layer added to its FrameBuilder. Awake creates
 * one mesh and one unlit, double-sided, transparent material, and the layer callback reuses both
 * whenever it draws. The callback copies the triangles again only when the NavMesh reports a new
 * version, and OnDestroy takes the layer out again.
 */
#include "app/NavMeshDebugView.h"

#include "engine/core/GameObject.h"
#include "engine/core/MeshData.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"

MM_REFLECT(App::NavMeshDebugView, "NavMeshDebugView") {
    type.Base<Engine::Component>().Field("visible", &App::NavMeshDebugView::visible, Engine::FieldNotSaved);
}

namespace App {

void NavMeshDebugView::Awake() {
    _mesh = std::make_shared<Engine::MeshData>();
    _material = std::make_shared<Engine::Material>("NavMeshDebug", glm::vec4(0.15f, 0.85f, 1.0f, 0.45f));
    _material->blend = Engine::BlendMode::Transparent;
    _material->unlit = true;
    _material->doubleSided = true;
    Engine::World& world = GetWorld();
    _layer = world.Get<Engine::FrameBuilder>().AddLayer(
        [this, &world](Engine::RenderFrame& frame, glm::ivec2) {
            const Engine::NavMesh* mesh = world.Find<Engine::NavMesh>();
            if (!visible || !mesh || !mesh->IsBuilt() || !frame.hasCamera) return;
            // The Empty test covers the first draw, when _meshVersion is still 0 and could equal
            // the version of the NavMesh; without it nothing would be copied.
            if (_meshVersion != mesh->Version() || _mesh->Empty()) {
                _mesh->Clear();
                _mesh->positions = mesh->DebugTriangles();
                for (uint32_t i = 0; i < _mesh->positions.size(); ++i)
                    _mesh->indices.push_back(i);
                // Alternate shades per polygon triangle so the cells read apart.
                for (size_t i = 0; i < _mesh->positions.size(); ++i)
                    _mesh->colors.push_back((i / 3) % 2 ? glm::vec4(1.0f)
                                                        : glm::vec4(0.7f, 0.85f, 1.0f, 1.0f));
                ++_mesh->version;
                _meshVersion = mesh->Version();
            }
            Engine::DrawItem item;
            item.mesh = _mesh;
            item.material = _material.get();
            item.castShadows = false;
            item.receiveShadows = false;
            frame.draws.push_back(item);
        },
        900);
}

// The layer callback holds this and the World, so it must not outlive the component. The null test
// covers a World that has no FrameBuilder any more.
void NavMeshDebugView::OnDestroy() {
    if (Engine::FrameBuilder* builder = GetWorld().Find<Engine::FrameBuilder>()) builder->RemoveLayer(_layer);
}

NavMeshDebugView* CreateNavMeshDebugView(Engine::World& world) {
    return world.CreateGameObject("NavMeshDebugView")->AddComponent<NavMeshDebugView>();
}

}  // namespace App
