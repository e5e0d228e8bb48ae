#pragma once
// A walker on the World's navigation mesh. SetDestination plans a path with Detour; every frame the
// agent steers along its path corridor towards the next corner, accelerating up to `speed` and braking
// so that it comes to rest `stoppingDistance` short of the destination. Every move goes through the
// corridor, which keeps the agent on the mesh: it never passes through an obstacle or a wall.
//
// After the mesh is rebuilt the agent snaps to the new mesh and plans its path again.

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class dtPathCorridor;

namespace Engine {

class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    /// Top speed, units per second.
    float speed = 3.5f;
    /// Turning rate of the body while walking, degrees per second.
    float angularSpeed = 720.0f;
    /// Speed change per second, both speeding up and braking.
    float acceleration = 8.0f;
    /// The agent comes to rest this far from its destination.
    float stoppingDistance = 0.0f;
    /// Turns the body towards the way it walks.
    bool updateRotation = true;
    /// Halts the agent (braking) while true, keeping its path.
    bool isStopped = false;

    /// Plans a path to the point of the mesh nearest `target`; false when the agent or the target is
    /// off the mesh (the agent then keeps no path).
    bool SetDestination(const glm::vec3& target);
    /// The end of the current path (where the agent was last sent).
    glm::vec3 Destination() const { return _destination; }
    /// True while the agent has a path.
    bool HasPath() const { return _hasPath; }
    /// Drops the path; the agent brakes to a halt.
    void ResetPath();
    /// Distance left along the path (0 without one).
    float RemainingDistance() const { return _remaining; }
    /// The agent's current velocity.
    glm::vec3 Velocity() const { return _velocity; }
    /// True when the agent stands on the mesh.
    bool IsOnNavMesh() const { return _onMesh; }
    /// Puts the agent at the mesh point nearest `position` at once; the path is dropped.
    bool Warp(const glm::vec3& position);

    void OnEnable() override;
    void Update() override;

private:
    bool Locate(const glm::vec3& position);

    std::unique_ptr<dtPathCorridor> _corridor;
    glm::vec3 _destination{0.0f};
    glm::vec3 _velocity{0.0f};
    float _remaining = 0.0f;
    bool _hasPath = false;
    bool _onMesh = false;
    uint64_t _meshVersion = 0;
};

}  // namespace Engine
