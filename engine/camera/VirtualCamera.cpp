/*
 * Turns a camera's follow and look-at targets into the pose and lens it shows. UpdateCameraState
 * places the body, aims from that new position, then lays shake on top and stores the result in
 * _state. The pose before shake stays in _rawPosition and _rawRotation, where the next frame's
 * damping starts, and also goes to the transform. Enabling stamps the camera and adds it to the
 * CameraSystem; disabling takes it out.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/Noise.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"

MM_REFLECT(Engine::VirtualCamera, "VirtualCamera") {
    using V = Engine::VirtualCamera;
    type.Base<Engine::Component>()
        .Field("priority", &V::priority)
        .Field("follow", &V::follow)
        .Field("lookAt", &V::lookAt)
        .Field("body", &V::body)
        .Field("binding", &V::binding)
        .Field("followOffset", &V::followOffset)
        .Field("followDamping", &V::followDamping)
        .Field("cameraDistance", &V::cameraDistance)
        .Field("trackedObjectOffset", &V::trackedObjectOffset)
        .Field("aimDamping", &V::aimDamping)
        .Field("fieldOfView", &V::fieldOfView)
        .Field("nearClipPlane", &V::nearClipPlane)
        .Field("farClipPlane", &V::farClipPlane)
        .Field("noiseAmplitudeGain", &V::noiseAmplitudeGain)
        .Field("noiseFrequencyGain", &V::noiseFrequencyGain)
        .Field("noisePositionAmplitude", &V::noisePositionAmplitude)
        .Field("noiseRotationAmplitude", &V::noiseRotationAmplitude)
        .Field("noiseFrequency", &V::noiseFrequency)
        .Field("noiseSeed", &V::noiseSeed);
}

namespace Engine {

namespace {

constexpr float kLn100 = 4.60517019f;  // damping covers 99 % of the way in its time

// The fraction of the remaining way covered in `deltaTime` by damping of `time` seconds.
float DampFraction(float time, float deltaTime) {
    // Negated so that a NaN time also counts as rigid.
    if (!(time > 0.0f)) return 1.0f;
    if (!(deltaTime > 0.0f)) return 0.0f;
    // Exponential decay gives the same result however the time is sliced: with time 1, a 0.5 s
    // step covers 90 %, and two of them leave 0.1 * 0.1 = 1 %, as a single 1 s step does.
    return 1.0f - std::exp(-kLn100 * deltaTime / time);
}

// The rotation that looks along `forward` (+Z) with `up` kept upright; `fallback` when degenerate.
glm::quat LookRotation(const glm::vec3& forward, const glm::quat& fallback) {
    const float len = glm::length(forward);
    if (!(len > 1e-6f)) return fallback;
    const glm::vec3 z = forward / len;
    glm::vec3 x = glm::cross(glm::vec3(0, 1, 0), z);
    if (glm::length(x) < 1e-6f) x = fallback * glm::vec3(1, 0, 0);  // looking straight up or down
    // The fallback's right axis need not be perpendicular to z, so its part along z is removed
    // before normalising.
    x = glm::normalize(x - z * glm::dot(x, z));
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void VirtualCamera::OnEnable() {
    CameraSystem& system = GetWorld().Get<CameraSystem>();
    _activationStamp = system.NextStamp();
    system.Add(*this);
}

void VirtualCamera::OnDisable() {
    // Find, unlike Get, can return null, so disabling copes with a World that has no CameraSystem.
    if (CameraSystem* system = GetWorld().Find<CameraSystem>()) system->Remove(*this);
}

void VirtualCamera::MoveToTopOfPrioritySubqueue() {
    if (CameraSystem* system = GetWorld().Find<CameraSystem>()) _activationStamp = system->NextStamp();
}

bool VirtualCamera::IsLive() const {
    CameraSystem* system = GetWorld().Find<CameraSystem>();
    if (!system) return false;
    for (CameraBrain* brain : system->Brains())
        if (brain->IsShowing(*this)) return true;
    return false;
}

void VirtualCamera::ValidateLens() {
    const bool fovOk = fieldOfView > 0.0f && fieldOfView < 180.0f;
    const bool clipOk = nearClipPlane > 0.0f && farClipPlane > nearClipPlane;
    // Logs once per camera rather than every frame; the clamping itself happens where _state is
    // filled.
    if ((fovOk && clipOk) || _reportedLens) return;
    _reportedLens = true;
    Log::Error("VirtualCamera '", gameObject->Path(), "': lens field of view ", fieldOfView, ", clip planes ",
               nearClipPlane, " to ", farClipPlane, " is not usable; showing it clamped");
}

glm::vec3 VirtualCamera::BodyPosition(Transform* target, const glm::quat& currentRotation, float deltaTime,
                                      bool snap) {
    if (!target || body == Body::DoNothing) return transform->Position();
    glm::quat frame(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 desired;
    const glm::vec3 targetPosition = TrackedPoint(*target);
    if (body == Body::FramingTransposer) {
        // The camera backs away along the rotation it already has: unrotated at distance 10, it
        // stands at the target's z minus 10.
        frame = currentRotation;
        desired = targetPosition - (currentRotation * glm::vec3(0, 0, 1)) * cameraDistance;
    } else {
        if (binding == Binding::LockToTarget) {
            frame = target->Rotation();
        } else if (binding == Binding::LockToTargetWithWorldUp) {
            glm::vec3 heading = target->Forward();
            heading.y = 0.0f;
            // A target facing straight up or down has no heading left once y is zeroed, so the
            // frame stays on the world axes.
            frame = LookRotation(heading, frame);
        }
        // With offset (0, 0, -10) and a target at the origin facing +X, the turned offset puts the
        // camera at (-10, 0, 0).
        desired = targetPosition + frame * followOffset;
    }
    if (snap) return desired;
    // Damping per axis of the body's frame.
    glm::vec3 local = glm::inverse(frame) * (desired - _rawPosition);
    // Axes damp separately: followDamping (0, 1, 1) closes the x gap at once while y and z lag.
    for (int i = 0; i < 3; ++i)
        local[i] *= DampFraction(followDamping[i], deltaTime);
    return _rawPosition + frame * local;
}

glm::vec3 VirtualCamera::TrackedPoint(const Transform& target) const {
    return target.Position() + target.Rotation() * trackedObjectOffset;
}

glm::quat VirtualCamera::AimRotation(const glm::vec3& position, float deltaTime, bool snap) const {
    const glm::quat authored = transform->Rotation();
    Transform* target = lookAt.Get();
    if (!target) return authored;
    // After a gap _rawRotation may be stale, so a snap starts from the transform instead.
    const glm::quat current = snap ? authored : _rawRotation;
    const glm::quat desired = LookRotation(TrackedPoint(*target) - position, current);
    if (snap || !(aimDamping > 0.0f)) return desired;
    return glm::normalize(glm::slerp(current, desired, DampFraction(aimDamping, deltaTime)));
}

void VirtualCamera::UpdateCameraState(float deltaTime, uint64_t frame) {
    // Several brains may ask in one frame; a second pass would damp and advance the shake twice.
    // ResetDamping clears _hasState and so allows a recomputation.
    if (_hasState && _lastFrame == frame) return;
    // Not shown last frame, or a new target: place it where it belongs instead of damping from afar.
    const bool snap = !_hasState || _lastFrame + 1 != frame || follow.GetHandle() != _lastFollow ||
                      lookAt.GetHandle() != _lastLookAt;
    // Stored only after snap has compared them with the previous update's values.
    _lastFrame = frame;
    _lastFollow = follow.GetHandle();
    _lastLookAt = lookAt.GetHandle();
    ValidateLens();

    Transform* target = follow.Get();
    // Body comes first because the aim needs the new position; the rotation passed here is
    // therefore the transform's, before this frame's aim.
    glm::vec3 position = BodyPosition(target, transform->Rotation(), deltaTime, snap);
    glm::quat rotation = AimRotation(position, deltaTime, snap);
    // A NaN let into the raw pose would return every frame through damping, so the last pose is
    // reused.
    if (!Finite(position) || !std::isfinite(rotation.w)) {
        Log::Error("VirtualCamera '", gameObject->Path(),
                   "': its pose is not a number; keeping the last one");
        position = _rawPosition;
        rotation = _rawRotation;
    }
    _rawPosition = position;
    _rawRotation = rotation;
    _hasState = true;
    // Written without shake, since the transform is read back next frame and shake would otherwise
    // accumulate.
    transform->SetPositionAndRotation(position, rotation);

    // Shake: every channel its own noise, bounded by its amplitude times the gain.
    _noiseTime += static_cast<double>(std::max(deltaTime, 0.0f) * noiseFrequency * noiseFrequencyGain);
    _noisePosition = glm::vec3(0.0f);
    _noiseRotation = glm::vec3(0.0f);
    if (noiseAmplitudeGain != 0.0f && std::isfinite(noiseAmplitudeGain)) {
        // Time accumulates as a double and wraps before narrowing: below 65536 a float still
        // resolves steps of 1/256.
        const auto t = static_cast<float>(std::fmod(_noiseTime, 65536.0));
        // The six channels use seed to seed + 5, so noiseSeed 0 takes 0 to 5 and noiseSeed 1 takes
        // 7919 to 7924, with no overlap.
        const auto seed = static_cast<uint32_t>(noiseSeed) * 7919u;
        for (int i = 0; i < 3; ++i) {
            _noisePosition[i] = noisePositionAmplitude[i] * noiseAmplitudeGain * ShakeNoise(t, seed + i);
            _noiseRotation[i] = noiseRotationAmplitude[i] * noiseAmplitudeGain * ShakeNoise(t, seed + 3 + i);
        }
    }

    _state.position = position + rotation * _noisePosition;
    // Multiplying on the right turns the shake about the camera's own axes, not the world's.
    _state.rotation = glm::normalize(rotation * EulerToQuat(_noiseRotation));
    _state.fieldOfView = std::clamp(fieldOfView, 1.0f, 179.0f);
    _state.nearClipPlane = nearClipPlane > 0.0f ? nearClipPlane : 0.01f;
    // Keeps far beyond near: near 0.3 with far 0.1 gives far 0.31.
    _state.farClipPlane = std::max(farClipPlane, _state.nearClipPlane + 0.01f);
    _state.hasLookAt = false;
    if (Transform* aim = lookAt.Get()) {
        // Only the distance comes from the target; the point lies on the shaken forward axis, so
        // it is off the target while aim damping lags.
        const float distance = glm::length(TrackedPoint(*aim) - _state.position);
        if (std::isfinite(distance) && distance > 1e-4f) {
            _state.hasLookAt = true;
            _state.lookAtPoint = _state.position + _state.rotation * glm::vec3(0.0f, 0.0f, distance);
        }
    }
}

}  // namespace Engine
