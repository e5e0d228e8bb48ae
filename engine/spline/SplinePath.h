#pragma once
// A smooth path through control points (centripetal Catmull-Rom) with an arc-length table, so that a
// position along it is a percent of its length: travelling by distance moves at uniform speed.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Engine {

/// Which way Travel moves along a path.
enum class SplineDirection { Forward, Backward };

/// The path at one percent: a point with an orthonormal frame (forward along the path, up as close to
/// the path's up vector as the tangent allows, right = cross(up, forward), i.e. +X for +Z forward).
struct SplineSample {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};  ///< unit tangent, the way of increasing percent
    glm::vec3 up{0.0f, 1.0f, 0.0f};       ///< unit, perpendicular to forward
    double percent = 0.0;                 ///< where on the path the sample was taken

    /// The sideways axis of the frame.
    glm::vec3 Right() const;
    /// The rotation that turns +Z into `forward` and +Y into `up`.
    glm::quat Rotation() const;
};

/// A curve in its own (local) space that passes through every control point. The ends of an open path
/// follow the curve through their three nearest points, so an arc laid out by points begins and ends
/// along the arc (two points make a straight segment). Consecutive coincident
/// control points are merged when the curve is built (they are kept in Points()). A path with fewer than
/// two distinct points has length 0 and evaluates to its only point (or the origin).
class SplinePath {
public:
    /// One cubic piece between two neighbouring points: position(u) = ((a u + b) u + c) u + d, u in 0..1.
    struct Segment {
        glm::dvec3 a, b, c, d;
    };

    /// Arc-length samples per segment when none is given.
    static constexpr int kDefaultSamplesPerSegment = 16;
    /// Accepted range of SetSamplesPerSegment.
    static constexpr int kMinSamplesPerSegment = 1;
    static constexpr int kMaxSamplesPerSegment = 256;

    /// An empty path (length 0).
    SplinePath() = default;
    /// A path through `points`, joined into a loop when `closed`.
    explicit SplinePath(std::vector<glm::vec3> points, bool closed = false);

    /// Replaces the control points and rebuilds the curve.
    void SetPoints(std::vector<glm::vec3> points);
    /// The control points as given.
    const std::vector<glm::vec3>& Points() const { return _points; }
    /// A closed path joins its last point back to its first (needs three distinct points; fewer stay open).
    void SetClosed(bool closed);
    /// Whether a loop was asked for (see IsLoop for what was built).
    bool IsClosed() const { return _closed; }
    /// True when the built curve is a loop (closed and at least three distinct points).
    bool IsLoop() const { return _loop; }
    /// Arc-length samples per segment between two control points, clamped to the accepted range.
    void SetSamplesPerSegment(int samples);
    /// Arc-length samples per segment in use.
    int SamplesPerSegment() const { return _samplesPerSegment; }
    /// The up hint of every sample's frame (normalised; a zero vector keeps the previous one).
    void SetUp(const glm::vec3& up);
    /// The up hint of the frames.
    const glm::vec3& Up() const { return _up; }

    /// True when the path has at least two distinct points (a length above zero).
    bool IsValid() const { return !_segments.empty(); }
    /// Number of curve segments (one between each pair of neighbouring distinct points).
    int SegmentCount() const { return static_cast<int>(_segments.size()); }

    /// Full arc length.
    double Length() const { return _length; }
    /// Arc length between two percents (order does not matter; both are clamped to 0..1).
    double CalculateLength(double from = 0.0, double to = 1.0) const;
    /// The percent reached by moving `distance` from `startPercent` (a negative distance moves the other
    /// way). Open paths stop at their ends; loops wrap around.
    double Travel(double startPercent, double distance,
                  SplineDirection direction = SplineDirection::Forward) const;
    /// The percent at an arc-length distance from the start (clamped, or wrapped on loops).
    double PercentAtDistance(double distance) const;

    /// Position and frame at `percent` (clamped to 0..1 on open paths, wrapped on loops).
    SplineSample Evaluate(double percent) const;
    /// Position only at `percent` (cheaper than Evaluate).
    glm::vec3 EvaluatePosition(double percent) const;
    /// Unit tangent at `percent`.
    glm::vec3 EvaluateDirection(double percent) const;
    /// Rotation of the frame at `percent` (see SplineSample::Rotation).
    glm::quat EvaluateRotation(double percent) const;
    /// Percent of the point of the path nearest to `point`.
    double Project(const glm::vec3& point) const;

private:
    struct Location {
        int segment;
        double u;
    };

    void Build();
    double WrapOrClamp(double percent) const;
    Location LocateDistance(double distance) const;
    glm::dvec3 PositionAt(const Location& at) const;
    glm::dvec3 DerivativeAt(const Location& at) const;
    double SpeedAt(int segment, double u) const;
    double ArcLength(int segment, double u0, double u1) const;
    double DistanceAt(const Location& at) const;
    SplineSample SampleAt(const Location& at, double percent) const;

    std::vector<glm::vec3> _points;
    bool _closed = false;
    bool _loop = false;
    int _samplesPerSegment = kDefaultSamplesPerSegment;
    glm::vec3 _up{0.0f, 1.0f, 0.0f};

    std::vector<Segment> _segments;
    std::vector<double> _cumulative;          // arc length at each table entry, segments * samples + 1
    std::vector<glm::dvec3> _tablePositions;  // curve position at each table entry
    glm::dvec3 _single{0.0};                  // the only point of a path with no segment
    double _length = 0.0;
};

}  // namespace Engine
