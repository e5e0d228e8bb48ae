/*
 * Exposes the box's size to reflection alongside the Collider fields and builds its world shape
 * from centre and size.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Engine::BoxCollider, "BoxCollider") {
    type.Base<Engine::Collider>().Field("size", &Engine::BoxCollider::size);
}

namespace Engine {

WorldShape BoxCollider::BuildShape(const glm::mat4& localToWorld) const {
    return MakeBoxShape(localToWorld, center, size);
}

}  // namespace Engine
