#pragma once
// A capsule collider: a cylinder with hemispherical caps along one local axis.

#include "engine/physics/Collider.h"

namespace Engine {

class CapsuleCollider : public Collider {
public:
    /// The local axis the capsule lies along.
    enum class Direction { X = 0, Y = 1, Z = 2 };

    // Serialised fields.
    /// Radius of the cylinder and caps; scales with the larger of the two other axes' scales.
    float radius = 0.5f;
    /// Full length including both caps; never shorter than the two caps together.
    float height = 2.0f;
    /// The local axis of the capsule's length.
    Direction direction = Direction::Y;

protected:
    WorldShape BuildShape(const glm::mat4& localToWorld) const override;
    glm::vec4 ShapeFields() const override {
        return glm::vec4(radius, height, static_cast<float>(direction), 0.0f);
    }

private:
    mutable bool _reportedDirection = false;
};

}  // namespace Engine
