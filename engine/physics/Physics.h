#pragma once
// Static access to the physics of World::Current(), so game code reads like the engine it was written
// for: Physics::Raycast(...), Physics::IgnoreLayerCollision(9, 18). With no World alive every call logs
// an error and answers "nothing".

#include <limits>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace Engine {

class Physics {
public:
    /// The current World's physics (created on first use), or null (after logging) with no World.
    static PhysicsWorld* Current();

    /// See PhysicsWorld::IgnoreLayerCollision.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// See PhysicsWorld::GetIgnoreLayerCollision.
    static bool GetIgnoreLayerCollision(int a, int b);
    /// The acceleration of gravity (the arcade player falls with it).
    static glm::vec3 Gravity();
    /// Changes the acceleration of gravity.
    static void SetGravity(const glm::vec3& gravity);

    /// See PhysicsWorld::Raycast.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// True when the ray hits anything.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// See PhysicsWorld::RaycastAll.
    static std::vector<RaycastHit> RaycastAll(
        const glm::vec3& origin, const glm::vec3& direction,
        float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// See PhysicsWorld::OverlapSphere.
    static std::vector<Collider*> OverlapSphere(
        const glm::vec3& center, float radius, LayerMask mask = LayerMask::Everything(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// See PhysicsWorld::OverlapBox.
    static std::vector<Collider*> OverlapBox(
        const glm::vec3& center, const glm::vec3& halfExtents,
        const glm::quat& rotation = glm::quat(1, 0, 0, 0), LayerMask mask = LayerMask::Everything(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace Engine
