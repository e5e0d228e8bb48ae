/*
 * Mixes two camera pictures by a weight and derives that weight from the time spent in a blend.
 */
#include "engine/camera/CameraState.h"

#include <algorithm>
#include <cmath>

namespace Engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    CameraState out;
    out.position = a.position + (b.position - a.position) * t;
    out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
    out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
    out.nearClipPlane = a.nearClipPlane + (b.nearClipPlane - a.nearClipPlane) * t;
    out.farClipPlane = a.farClipPlane + (b.farClipPlane - a.farClipPlane) * t;
    return out;
}

float CameraBlendDefinition::Weight(float elapsed) const {
    if (IsCut()) return 1.0f;
    // The inner clamp holds progress to the blend's length, the outer one trims curves that
    // overshoot; the cut test above avoids a division by zero.
    return std::clamp(EvaluateEase(ease, std::clamp(elapsed / time, 0.0f, 1.0f)), 0.0f, 1.0f);
}

}  // namespace Engine
