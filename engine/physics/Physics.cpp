/*
 * Forwards static calls to the PhysicsWorld service of the current World. The World is looked up
 * again on each call and no pointer is kept here, so a call after a World change reaches the new
 * physics. Every forwarding method goes through Current() and picks a neutral answer when it
 * returns null.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"

namespace Engine {

PhysicsWorld* Physics::Current() {
    World* world = World::Current();
    if (!world) {
        Log::Error("Physics: no World is alive");
        return nullptr;
    }
    return &world->Get<PhysicsWorld>();
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* p = Current()) p->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* p = Current();
    // Without a World this answers false, which reads as "the layers collide", the same as an
    // untouched matrix.
    return p && p->GetIgnoreLayerCollision(a, b);
}

glm::vec3 Physics::Gravity() {
    PhysicsWorld* p = Current();
    // The fallback equals the initial value of PhysicsWorld::gravity.
    return p ? p->gravity : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    // The value lives in the current PhysicsWorld; without a World it is dropped, not kept for the
    // next one.
    if (PhysicsWorld* p = Current()) p->gravity = gravity;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
    // Cleared here as well, because without a World the forwarded call never runs and the caller
    // would keep the result of an earlier ray.
    hit = RaycastHit{};
    PhysicsWorld* p = Current();
    return p && p->Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    // The nearest hit is still searched for in full and then discarded, so this overload costs as
    // much as the other.
    return Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* p = Current();
    return p ? p->RaycastAll(origin, direction, maxDistance, mask, triggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* p = Current();
    return p ? p->OverlapSphere(center, radius, mask, triggers) : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& rotation, LayerMask mask,
                                           QueryTriggerInteraction triggers) {
    PhysicsWorld* p = Current();
    return p ? p->OverlapBox(center, halfExtents, rotation, mask, triggers) : std::vector<Collider*>{};
}

}  // namespace Engine
