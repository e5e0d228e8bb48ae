#pragma once
// What a virtual camera shows (pose and lens), and how one camera blends into another.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/tween/Ease.h"

namespace Engine {

/// A camera's pose and lens in world space.
struct CameraState {
    glm::vec3 position{0.0f};                    ///< world position
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< looks along its +Z
    float fieldOfView = 60.0f;                   ///< vertical, degrees
    float nearClipPlane = 0.3f;                  ///< nearest distance drawn
    float farClipPlane = 1000.0f;                ///< farthest distance drawn
    /// The point the camera looks at, on its forward axis at its target's distance (a camera that
    /// aims at a target sets it); a blend between two such cameras keeps looking at a point between.
    glm::vec3 lookAtPoint{0.0f};
    bool hasLookAt = false;

    /// `a` at t = 0 to `b` at t = 1: positions and lens linearly, rotations along the shortest arc.
    /// Between two cameras that each look at something, the blend aims at a look-at point that moves
    /// from a's to b's ahead of the camera's travel, so what they show stays in view on the way.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

/// How the brain goes from one live camera to the next.
struct CameraBlendDefinition {
    /// The curve of the blend weight over normalised time.
    Ease ease = Ease::InOutSine;
    /// Seconds; 0 (or less) cuts at once.
    float time = 2.0f;

    /// True when the blend switches at once.
    bool IsCut() const { return !(time > 0.0f); }
    /// The weight of the incoming camera `elapsed` seconds into the blend (1 for a cut).
    float Weight(float elapsed) const;
};

/// The name that matches any camera in a custom blend.
inline constexpr const char* kAnyCamera = "**ANY CAMERA**";

/// A blend used instead of the default when the brain goes from camera `from` to camera `to` (by the
/// names of their objects, or kAnyCamera).
struct CustomCameraBlend {
    std::string from;             ///< the outgoing camera's object name, or kAnyCamera
    std::string to;               ///< the incoming camera's object name, or kAnyCamera
    CameraBlendDefinition blend;  ///< used for that pair
};

}  // namespace Engine
