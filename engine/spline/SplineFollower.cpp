/*
 * Keeps a percent along a path and writes the matching pose to the object. Start picks the first
 * percent, Update turns speed into a distance for Move, and Move, SetPercent and Rebuild change
 * the percent and then call Apply, which samples the path and sets the transform. Two flags link
 * these calls: _percentSet stops Start from overriding a percent set earlier, and _atEnd limits
 * onEndReached to once per arrival.
 */
#include "engine/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"

MM_REFLECT(Engine::SplineFollower, "SplineFollower") {
    using F = Engine::SplineFollower;
    type.Base<Engine::Component>()
        .Field("spline", &F::spline)
        .Field("follow", &F::follow)
        .Field("followSpeed", &F::followSpeed)
        .Field("wrapMode", &F::wrapMode)
        .Field("startPercent", &F::startPercent)
        .Field("motionOffset", &F::motionOffset)
        .Field("rotationOffset", &F::rotationOffset)
        .Field("applyPosition", &F::applyPosition)
        .Field("applyRotation", &F::applyRotation);
}

namespace Engine {

void SplineFollower::SetSpline(SplineComputer* computer) {
    spline = computer;
    Rebuild();
}

double SplineFollower::Normalise(const SplinePath& path, double percent) const {
    if (!std::isfinite(percent)) {
        Log::Error("SplineFollower '", gameObject ? gameObject->Path() : "?",
                   "': percent is not a number, using 0");
        return 0.0;
    }
    // Travelling a distance of zero leaves the clamping or wrapping to the path itself.
    return path.Travel(percent, 0.0);
}

void SplineFollower::SetPercent(double percent) {
    _percentSet = true;
    // Forgets an earlier arrival, so reaching the end again raises the event again.
    _atEnd = false;
    if (SplineComputer* computer = spline.Get()) {
        _percent = Normalise(computer->WorldPath(), percent);
        Apply();
    } else {
        // With no path to ask, the percent is held within 0..1 until Start or Rebuild normalises
        // it against one.
        _percent = std::isfinite(percent) ? std::clamp(percent, 0.0, 1.0) : 0.0;
    }
}

void SplineFollower::Move(double distance) {
    SplineComputer* computer = spline.Get();
    if (!computer) return;
    const SplinePath& path = computer->WorldPath();
    if (path.Length() <= 0.0 || distance == 0.0 || !std::isfinite(distance)) {
        Apply();
        return;
    }
    _percentSet = true;
    if (path.IsLoop()) {
        _percent = path.Travel(_percent, distance);
        Apply();
        return;
    }
    // Converts distance to a share of the length: 5 units on a path of 20 add 0.25.
    double target = _percent + distance / path.Length();
    if (wrapMode == WrapMode::Loop) {
        // Works both ways: 1.25 becomes 0.25 and -0.25 becomes 0.75.
        target -= std::floor(target);
    } else if (wrapMode == WrapMode::PingPong) {
        // Reflect off the ends as often as the step needs.
        while (target > 1.0 || target < 0.0) {
            // Example: 2.5 reflects to -0.5, then to 0.5. Two reflections restore the direction,
            // while a single one, such as 1.3 to 0.7, leaves it reversed for the next Update.
            target = target > 1.0 ? 2.0 - target : -target;
            _direction = -_direction;
        }
    }
    const double reached = std::clamp(target, 0.0, 1.0);
    const bool atEnd = wrapMode == WrapMode::Clamp && (reached <= 0.0 || reached >= 1.0);
    _percent = reached;
    Apply();
    // The event comes after Apply, so handlers find the object already at the end. _atEnd is set
    // before raising it, so a handler that calls SetPercent can clear the flag and have it stay
    // cleared.
    if (atEnd && !_atEnd) {
        _atEnd = true;
        onEndReached.Raise();
    } else if (!atEnd) {
        _atEnd = false;
    }
}

void SplineFollower::Rebuild() {
    if (SplineComputer* computer = spline.Get()) {
        computer->Rebuild();
        _percent = Normalise(computer->WorldPath(), _percent);
    }
    Apply();
}

void SplineFollower::Apply() {
    SplineComputer* computer = spline.Get();
    if (!computer || !transform) return;
    _result = computer->Evaluate(_percent);
    if (applyPosition) {
        const glm::vec3 position =
            _result.position + _result.Right() * motionOffset.x + _result.up * motionOffset.y;
        transform->SetPosition(position);
    }
    // The offset is the right-hand factor, so it turns the object within the path's frame and not
    // about world axes.
    if (applyRotation) transform->SetRotation(_result.Rotation() * EulerToQuat(rotationOffset));
}

void SplineFollower::Start() {
    if (!_percentSet) _percent = std::isfinite(startPercent) ? startPercent : 0.0;
    if (!spline) return;  // given one later (SetSpline)
    _percent = Normalise(spline->WorldPath(), _percent);
    Apply();
}

void SplineFollower::Update() {
    if (!follow || !spline) return;
    // Also re-places the object when the step is 0, so it stays on a path that moved.
    Move(followSpeed * _direction * GetWorld().time.deltaTime);
}

}  // namespace Engine
