#pragma once
// The tutorial's guide line: a ribbon on the floor from the player to the spot the current step points
// at, laid along the navigation mesh's shortest path (around machines and walls), or straight where
// there is no mesh. TutorialTargetSet switches it on with its far end there; TutorialFinished switches it
// off. It sits on the player and draws through its own object beside the player.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {
class Material;
class MeshFilter;
struct MeshData;
}  // namespace Engine

namespace ArcadeIdle::Scripts {

class PlayerPathDrawer : public Engine::Component {
public:
    /// The ribbon's drawing (made when created).
    Engine::Ref<Engine::MeshFilter> lineRenderer;
    /// True while the line shows.
    bool isEnabled = false;
    /// The ribbon's width and its height above the floor.
    float width = 0.32f;
    float height = 0.05f;

    /// The far end of the line.
    const glm::vec3& TargetPosition() const { return _target; }
    /// The corners the line runs through, the player's position first (world space).
    const std::vector<glm::vec3>& Corners() const { return _corners; }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnTargetSet(glm::vec3 position);
    void OnFinished(int id);
    void SetShown(bool shown);
    void Rebuild();
    glm::vec3 _target{0.0f};
    std::vector<glm::vec3> _corners;
    std::shared_ptr<Engine::MeshData> _mesh;
    float _sincePath = 0.0f;
};

}  // namespace ArcadeIdle::Scripts
