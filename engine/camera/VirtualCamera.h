#pragma once
// A virtual camera: a way of looking at the scene that a CameraBrain can show. It does not draw
// anything itself; while it is enabled on an active object it competes for the brain by `priority`
// (ties go to the one enabled most recently). When shown, it computes its pose each frame:
//   body   where it stands: its own transform (DoNothing), an offset from the follow target in the
//          target's frame (Transposer), or a distance behind the target along its own forward axis
//          (FramingTransposer, the "camera distance" of a framing camera);
//   aim    where it looks: at the look-at target, or along its own transform's rotation;
//   noise  a procedural shake on top, scaled by `noiseAmplitudeGain` (0 = still).
// Damping eases the pose towards where it should be (seconds to cover 99 % of a jump; 0 = rigid). The
// computed pose (without noise) is written back to the camera's transform.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/CameraState.h"
#include "engine/core/GameObject.h"

namespace Engine {

class VirtualCamera : public Component {
public:
    /// Where the camera stands.
    enum class Body {
        DoNothing = 0,          ///< at its own transform
        Transposer = 1,         ///< at follow + followOffset, the offset turned by `binding`
        FramingTransposer = 2,  ///< cameraDistance behind follow (+ trackedObjectOffset) along its forward
    };
    /// The frame in which a Transposer's offset and damping are expressed.
    enum class Binding {
        WorldSpace = 0,               ///< world axes
        LockToTargetWithWorldUp = 1,  ///< the target's heading (yaw) only
        LockToTarget = 2,             ///< the target's full rotation
    };

    // Serialised fields.
    /// The enabled camera with the highest priority is shown.
    int priority = 10;
    /// The target the body follows (none: the camera stays at its transform).
    Ref<Transform> follow;
    /// The target the camera looks at (none: it keeps its transform's rotation).
    Ref<Transform> lookAt;
    Body body = Body::Transposer;
    Binding binding = Binding::LockToTargetWithWorldUp;
    /// Transposer: the camera's offset from the follow target, in the binding frame.
    glm::vec3 followOffset{0.0f, 0.0f, -10.0f};
    /// Position damping per axis of the body's frame, seconds.
    glm::vec3 followDamping{1.0f, 1.0f, 1.0f};
    /// FramingTransposer: distance from the target back along the camera's forward axis.
    float cameraDistance = 10.0f;
    /// Added to the targets' positions before following and aiming (framing a head, or a point ahead of
    /// a runner), in each target's own frame: the offset turns with the target, so a point "ahead" stays
    /// ahead through a bend.
    glm::vec3 trackedObjectOffset{0.0f};
    /// Rotation damping while aiming at the look-at target, seconds.
    float aimDamping = 0.0f;
    /// Lens: vertical field of view, degrees.
    float fieldOfView = 60.0f;
    /// Lens: nearest distance drawn.
    float nearClipPlane = 0.3f;
    /// Lens: farthest distance drawn.
    float farClipPlane = 1000.0f;
    /// Shake strength: 0 still, 1 the full amplitudes below.
    float noiseAmplitudeGain = 0.0f;
    /// Shake speed factor on noiseFrequency.
    float noiseFrequencyGain = 1.0f;
    /// Largest shake offset along the camera's own axes, world units (at gain 1).
    glm::vec3 noisePositionAmplitude{0.1f, 0.1f, 0.05f};
    /// Largest shake rotation about the camera's own axes, degrees (pitch, yaw, roll at gain 1).
    glm::vec3 noiseRotationAmplitude{1.0f, 1.0f, 0.5f};
    /// Shake frequency, cycles per second (at frequency gain 1).
    float noiseFrequency = 8.0f;
    /// Picks the shake pattern; cameras with equal seeds shake alike.
    int noiseSeed = 0;

    /// Wins ties against the cameras of equal priority (as if just enabled).
    void MoveToTopOfPrioritySubqueue();
    /// The next update places the camera exactly where it should be, without damping.
    void ResetDamping() { _hasState = false; }
    /// Computes this frame's state (called by the brain; repeated calls in one frame do nothing).
    void UpdateCameraState(float deltaTime, uint64_t frame);
    /// The state of the last update, noise included.
    const CameraState& State() const { return _state; }
    /// The shake of the last update: offset along the camera's own axes, world units.
    glm::vec3 NoisePositionOffset() const { return _noisePosition; }
    /// The shake of the last update: rotation about the camera's own axes, degrees.
    glm::vec3 NoiseRotationOffset() const { return _noiseRotation; }
    /// Order of enabling among cameras of equal priority (larger: more recent).
    uint64_t ActivationStamp() const { return _activationStamp; }
    /// True while a brain shows this camera (live, or blending in or out).
    bool IsLive() const;

    /// Joins the competition for the brains (as the most recently enabled camera).
    void OnEnable() override;
    /// Leaves it; a brain showing it moves to the next camera.
    void OnDisable() override;

private:
    friend class CameraBrain;
    glm::vec3 BodyPosition(Transform* target, const glm::quat& currentRotation, float deltaTime, bool snap);
    glm::quat AimRotation(const glm::vec3& position, float deltaTime, bool snap) const;
    /// The point followed or aimed at on `target`: its position plus trackedObjectOffset in its frame.
    glm::vec3 TrackedPoint(const Transform& target) const;
    void ValidateLens();

    CameraState _state;
    glm::vec3 _rawPosition{0.0f};  // pose before noise
    glm::quat _rawRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _noisePosition{0.0f};
    glm::vec3 _noiseRotation{0.0f};
    double _noiseTime = 0.0;
    bool _hasState = false;
    uint64_t _lastFrame = 0;
    Handle _lastFollow = 0;
    Handle _lastLookAt = 0;
    uint64_t _activationStamp = 0;
    int _liveCount = 0;  // brains showing it
    bool _reportedLens = false;
};

}  // namespace Engine
