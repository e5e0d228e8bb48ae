/*
 * Registers the sphere collider's radius for reflection and builds its world shape from the
 * centre, radius and local-to-world matrix.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Engine::SphereCollider, "SphereCollider") {
    type.Base<Engine::Collider>().Field("radius", &Engine::SphereCollider::radius);
}

namespace Engine {

WorldShape SphereCollider::BuildShape(const glm::mat4& localToWorld) const {
    return MakeSphereShape(localToWorld, center, radius);
}

}  // namespace Engine
