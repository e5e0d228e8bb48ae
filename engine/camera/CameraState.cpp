#include "engine/camera/CameraState.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace Engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    CameraState out;
    out.position = a.position + (b.position - a.position) * t;
    out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
    out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
    out.nearClipPlane = a.nearClipPlane + (b.nearClipPlane - a.nearClipPlane) * t;
    out.farClipPlane = a.farClipPlane + (b.farClipPlane - a.farClipPlane) * t;
    if (a.hasLookAt && b.hasLookAt) {
        out.hasLookAt = true;
        // The look moves over to the incoming target ahead of the camera's travel (ease-out): a camera
        // halfway there looks at what it is going to show.
        const float look = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        out.lookAtPoint = a.lookAtPoint + (b.lookAtPoint - a.lookAtPoint) * look;
        // Turn the arc's rotation (which keeps roll and shake) the least way onto the look-at point; at
        // either end the point lies on that camera's own axis, so the blend starts and ends on its cameras.
        const glm::vec3 toPoint = out.lookAtPoint - out.position;
        const float distance = glm::length(toPoint);
        if (distance > 1e-4f) {
            const glm::vec3 forward = out.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
            const glm::vec3 wanted = toPoint / distance;
            if (glm::dot(forward, wanted) > -0.999f)
                out.rotation = glm::normalize(glm::rotation(forward, wanted) * out.rotation);
        }
    }
    return out;
}

float CameraBlendDefinition::Weight(float elapsed) const {
    if (IsCut()) return 1.0f;
    // The inner clamp holds progress to the blend's length, the outer one trims curves that
    // overshoot; the cut test above avoids a division by zero.
    return std::clamp(EvaluateEase(ease, std::clamp(elapsed / time, 0.0f, 1.0f)), 0.0f, 1.0f);
}

}  // namespace Engine
