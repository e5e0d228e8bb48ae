/*
 * Registers the capsule's fields for reflection and builds its world shape, falling back to the Y
 * axis when the direction is out of range.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Engine::CapsuleCollider, "CapsuleCollider") {
    using C = Engine::CapsuleCollider;
    type.Base<Engine::Collider>()
        .Field("radius", &C::radius)
        .Field("height", &C::height)
        .Field("direction", &C::direction);
}

namespace Engine {

WorldShape CapsuleCollider::BuildShape(const glm::mat4& localToWorld) const {
    int axis = static_cast<int>(direction);
    if (axis < 0 || axis > 2) {
        // The flag limits the error to one per collider however often the shape is rebuilt; it is
        // mutable because this method is const.
        if (!_reportedDirection) {
            _reportedDirection = true;
            Log::Error("CapsuleCollider '", gameObject ? gameObject->Path() : "?", "': direction ", axis,
                       " is not 0 (X), 1 (Y) or 2 (Z); using Y");
        }
        axis = 1;
    }
    return MakeCapsuleShape(localToWorld, center, radius, height, axis);
}

}  // namespace Engine
