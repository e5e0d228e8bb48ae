#pragma once
// An oriented box collider.

#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    // Serialised fields.
    /// Full size along the local axes, before the transform's scale.
    glm::vec3 size{1.0f};

protected:
    WorldShape BuildShape(const glm::mat4& localToWorld) const override;
    glm::vec4 ShapeFields() const override { return glm::vec4(size, 0.0f); }
};

}  // namespace Engine
