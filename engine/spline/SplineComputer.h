#pragma once
// A spline path component: control points in its object's local space, queried in world space. The
// world samples follow the object's transform: they are rebuilt on the first query after the transform
// or the serialised fields change, or at once by Rebuild(). Bad fields (fewer than two distinct points,
// a sample count out of range, a zero up vector) are logged when the path is built from them.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/spline/SplinePath.h"
#include "engine/spline/WorldSpline.h"

namespace Engine {

class SplineComputer : public Component {
public:
    // Serialised fields.
    /// Control points in the object's local space, in path order.
    std::vector<glm::vec3> points;
    /// Joins the last point back to the first.
    bool closed = false;
    /// Arc-length samples per segment (1..256).
    int samplesPerSegment = SplinePath::kDefaultSamplesPerSegment;
    /// Up hint of the path's frames, in local space.
    glm::vec3 up{0.0f, 1.0f, 0.0f};

    /// Replaces the control points (local space) and rebuilds at once.
    void SetPoints(std::vector<glm::vec3> localPoints);
    /// Rebuilds the local and world paths from the fields and the current transform now.
    void Rebuild();

    /// The path in local space.
    const SplinePath& LocalPath() const;
    /// The path in world space, current with the transform.
    const SplinePath& WorldPath() const;
    /// Bumped every time the local path is rebuilt from changed fields (not for transform changes).
    uint64_t LocalVersion() const;

    /// World-space arc length between two percents (the whole path by default).
    double CalculateLength(double from = 0.0, double to = 1.0) const;
    /// The percent reached by moving `distance` world units from `startPercent`.
    double Travel(double startPercent, double distance,
                  SplineDirection direction = SplineDirection::Forward) const;
    /// World position and frame at `percent`.
    SplineSample Evaluate(double percent) const;
    /// World position at `percent`.
    glm::vec3 EvaluatePosition(double percent) const;
    /// World unit tangent at `percent`.
    glm::vec3 EvaluateDirection(double percent) const;
    /// World rotation of the path's frame at `percent` (+Z along the path, +Y up).
    glm::quat EvaluateRotation(double percent) const;
    /// Percent of the path point nearest to a world point.
    double Project(const glm::vec3& worldPoint) const;

    /// Number of control points.
    int PointCount() const { return static_cast<int>(points.size()); }
    /// A control point in world or local space; logs and returns the origin for a bad index.
    glm::vec3 GetPointPosition(int index, Space space = Space::World) const;

private:
    // Brings the paths up to date with the fields and the transform.
    const WorldSpline& Current() const;
    void RebuildLocal() const;

    mutable WorldSpline _spline;
    mutable bool _built = false;
    mutable uint64_t _localVersion = 0;
    // The field values the local path was built from.
    mutable std::vector<glm::vec3> _builtPoints;
    mutable bool _builtClosed = false;
    mutable int _builtSamples = 0;
    mutable glm::vec3 _builtUp{0.0f};
    mutable uint64_t _builtWorldVersion = 0;  // the transform's world version the world path matches
};

}  // namespace Engine
