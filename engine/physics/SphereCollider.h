#pragma once
// A sphere collider; its radius scales with the largest axis of the transform's scale.

#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    // Serialised fields.
    /// Radius before the transform's scale.
    float radius = 0.5f;

protected:
    WorldShape BuildShape(const glm::mat4& localToWorld) const override;
    glm::vec4 ShapeFields() const override { return glm::vec4(radius, 0.0f, 0.0f, 0.0f); }
};

}  // namespace Engine
