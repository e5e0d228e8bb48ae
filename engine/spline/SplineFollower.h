#pragma once
// Moves its object along a SplineComputer: keeps a percent on the path, optionally advances it at a
// speed every frame, and places the object at the path's position and rotation there (plus offsets).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/spline/SplineComputer.h"

namespace Engine {

class SplineFollower : public Component {
public:
    /// What following does at an end of an open path.
    enum class WrapMode {
        Clamp = 0,     ///< stop at the end (following stays on, nothing moves)
        Loop = 1,      ///< jump to the other end and go on
        PingPong = 2,  ///< turn round and go back
    };

    // Serialised fields.
    /// The path followed.
    Ref<SplineComputer> spline;
    /// Advances the percent every frame at followSpeed.
    bool follow = true;
    /// World units per second along the path; negative moves backwards.
    float followSpeed = 1.0f;
    /// What following does at the ends (loops always go round).
    WrapMode wrapMode = WrapMode::Clamp;
    /// Percent the follower starts at (applied when it starts).
    double startPercent = 0.0;
    /// Offset from the path in its frame: x to the right, y up.
    glm::vec2 motionOffset{0.0f};
    /// Extra rotation after the path's rotation, Euler degrees.
    glm::vec3 rotationOffset{0.0f};
    /// Writes the path position (plus motionOffset) to the object.
    bool applyPosition = true;
    /// Writes the path rotation (plus rotationOffset) to the object.
    bool applyRotation = true;

    /// Raised when following reaches an end of an open path (each time it arrives there).
    Event<> onEndReached;

    /// Follows `computer` from now on and re-applies the pose.
    void SetSpline(SplineComputer* computer);
    /// Moves to `percent` (clamped, or wrapped on loops) and places the object at once.
    void SetPercent(double percent);
    /// The current percent.
    double GetPercent() const { return _percent; }
    /// Moves `distance` world units along the path from the current percent and places the object.
    void Move(double distance);
    /// Re-reads the path (after it changed or was turned) and places the object at the current percent.
    void Rebuild();
    /// The path sample the object was last placed at (offsets not included).
    const SplineSample& Result() const { return _result; }

    /// Places the object at startPercent (or the percent already set).
    void Start() override;
    /// While following: advances by followSpeed x deltaTime and places the object.
    void Update() override;

private:
    void Apply();
    // `percent` clamped to the path (wrapped on loops); a non-number is logged and becomes 0.
    double Normalise(const SplinePath& path, double percent) const;

    double _percent = 0.0;
    bool _percentSet = false;
    bool _atEnd = false;      // arrived at an end; onEndReached fired
    float _direction = 1.0f;  // ping-pong: current way along the path
    SplineSample _result;
};

}  // namespace Engine
