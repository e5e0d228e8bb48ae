#include "engine/spline/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace Engine {
namespace {

// Centripetal parametrisation: no cusps or self-intersections inside a segment for any point spacing.
constexpr double kAlpha = 0.5;
// Control points closer than this are one point.
constexpr double kMergeDistance = 1e-6;

// Five-point Gauss-Legendre quadrature on [-1, 1].
constexpr double kGaussNodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                   0.9061798459386640};
constexpr double kGaussWeights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                     0.2369268850561891, 0.2369268850561891};

// A unit vector perpendicular to `up`, used as the right axis when the tangent is parallel to up.
glm::dvec3 FallbackRight(const glm::dvec3& up) {
    glm::dvec3 r = glm::cross(up, glm::dvec3(0.0, 0.0, 1.0));
    if (glm::dot(r, r) < 1e-12) r = glm::cross(up, glm::dvec3(1.0, 0.0, 0.0));
    return glm::normalize(r);
}

// Coefficients of the cubic from p1 (u = 0) to p2 (u = 1) with tangents m1 and m2.
SplinePath::Segment HermiteSegment(const glm::dvec3& p1, const glm::dvec3& p2, const glm::dvec3& m1,
                                   const glm::dvec3& m2) {
    SplinePath::Segment seg;
    seg.d = p1;
    seg.c = m1;
    seg.b = -3.0 * p1 + 3.0 * p2 - 2.0 * m1 - m2;
    seg.a = 2.0 * p1 - 2.0 * p2 + m1 + m2;
    return seg;
}

// Tangent at `end` (towards `next`, scaled to the first segment) of the parabola through the three
// points in chord-length parametrisation: an arc laid out by points starts along the arc, not along its
// first chord. A sharp first corner falls back to the chord, which cannot overshoot.
glm::dvec3 EndTangent(const glm::dvec3& end, const glm::dvec3& next, const glm::dvec3& after) {
    const double h1 = glm::distance(end, next);
    const double h2 = glm::distance(next, after);
    const glm::dvec3 d01 = (next - end) / h1;
    const glm::dvec3 d12 = (after - next) / h2;
    const glm::dvec3 tangent = d01 - h1 * (d12 - d01) / (h1 + h2);
    const double length = glm::length(tangent);
    if (!(length > 1e-9) || glm::dot(tangent / length, d01) < 0.5) return next - end;
    return tangent * h1;
}

}  // namespace

glm::vec3 SplineSample::Right() const {
    return glm::cross(up, forward);
}

glm::quat SplineSample::Rotation() const {
    return glm::normalize(glm::quat_cast(glm::mat3(Right(), up, forward)));
}

SplinePath::SplinePath(std::vector<glm::vec3> points, bool closed)
    : _points(std::move(points)), _closed(closed) {
    Build();
}

void SplinePath::SetPoints(std::vector<glm::vec3> points) {
    _points = std::move(points);
    Build();
}

void SplinePath::SetClosed(bool closed) {
    if (_closed == closed) return;
    _closed = closed;
    Build();
}

void SplinePath::SetSamplesPerSegment(int samples) {
    samples = std::clamp(samples, kMinSamplesPerSegment, kMaxSamplesPerSegment);
    if (samples == _samplesPerSegment) return;
    _samplesPerSegment = samples;
    Build();
}

void SplinePath::SetUp(const glm::vec3& up) {
    const float len = glm::length(up);
    if (!(len > 1e-6f) || !std::isfinite(len)) return;
    _up = up / len;
}

void SplinePath::Build() {
    _segments.clear();
    _cumulative.clear();
    _tablePositions.clear();
    _length = 0.0;
    _loop = false;

    std::vector<glm::dvec3> pts;
    pts.reserve(_points.size());
    for (const glm::vec3& p : _points) {
        const glm::dvec3 q(p);
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) continue;
        if (pts.empty() || glm::distance(pts.back(), q) > kMergeDistance) pts.push_back(q);
    }
    if (_closed && pts.size() > 2 && glm::distance(pts.front(), pts.back()) <= kMergeDistance) pts.pop_back();
    _single = pts.empty() ? glm::dvec3(0.0) : pts.front();
    if (pts.size() < 2) return;

    const int n = static_cast<int>(pts.size());
    _loop = _closed && n >= 3;
    const int segmentCount = _loop ? n : n - 1;
    // Beyond an open end a phantom point mirrors the neighbour through the end point; that makes two
    // points a straight segment (longer paths get their end tangents from EndTangent below).
    auto point = [&](int i) -> glm::dvec3 {
        if (_loop) return pts[((i % n) + n) % n];
        if (i < 0) return 2.0 * pts[0] - pts[1];
        if (i >= n) return 2.0 * pts[n - 1] - pts[n - 2];
        return pts[i];
    };

    _segments.reserve(segmentCount);
    for (int s = 0; s < segmentCount; ++s) {
        const glm::dvec3 p0 = point(s - 1), p1 = point(s), p2 = point(s + 1), p3 = point(s + 2);
        const double t01 = std::max(std::pow(glm::distance(p0, p1), kAlpha), 1e-9);
        const double t12 = std::max(std::pow(glm::distance(p1, p2), kAlpha), 1e-9);
        const double t23 = std::max(std::pow(glm::distance(p2, p3), kAlpha), 1e-9);
        // Tangents of the non-uniform Catmull-Rom segment, scaled to the unit parameter interval.
        glm::dvec3 m1 = t12 * ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12);
        glm::dvec3 m2 = t12 * ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23);
        // Open ends with a third point take the end tangent of the curve through the end's three points.
        if (!_loop && n >= 3 && s == 0) m1 = EndTangent(pts[0], pts[1], pts[2]);
        if (!_loop && n >= 3 && s == segmentCount - 1) m2 = -EndTangent(pts[n - 1], pts[n - 2], pts[n - 3]);
        _segments.push_back(HermiteSegment(p1, p2, m1, m2));
    }

    const int perSegment = _samplesPerSegment;
    const size_t entries = static_cast<size_t>(segmentCount) * perSegment + 1;
    _cumulative.reserve(entries);
    _tablePositions.reserve(entries);
    _cumulative.push_back(0.0);
    _tablePositions.push_back(_segments.front().d);
    double total = 0.0;
    for (int s = 0; s < segmentCount; ++s) {
        for (int k = 0; k < perSegment; ++k) {
            const double u0 = static_cast<double>(k) / perSegment;
            const double u1 = static_cast<double>(k + 1) / perSegment;
            total += ArcLength(s, u0, u1);
            _cumulative.push_back(total);
            _tablePositions.push_back(PositionAt({s, u1}));
        }
    }
    _length = total;
}

double SplinePath::CalculateLength(double from, double to) const {
    if (!std::isfinite(from)) from = 0.0;
    if (!std::isfinite(to)) to = 1.0;
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    return std::abs(to - from) * _length;
}

double SplinePath::WrapOrClamp(double percent) const {
    if (!std::isfinite(percent)) return 0.0;
    if (_loop) {
        if (percent >= 0.0 && percent <= 1.0) return percent;
        percent -= std::floor(percent);
        return percent;
    }
    return std::clamp(percent, 0.0, 1.0);
}

double SplinePath::Travel(double startPercent, double distance, SplineDirection direction) const {
    startPercent = WrapOrClamp(startPercent);
    if (_length <= 0.0 || !std::isfinite(distance)) return startPercent;
    const double sign = direction == SplineDirection::Forward ? 1.0 : -1.0;
    return WrapOrClamp(startPercent + sign * distance / _length);
}

double SplinePath::PercentAtDistance(double distance) const {
    if (_length <= 0.0) return 0.0;
    return WrapOrClamp(distance / _length);
}

SplinePath::Location SplinePath::LocateDistance(double distance) const {
    const int perSegment = _samplesPerSegment;
    const auto last = static_cast<ptrdiff_t>(_cumulative.size()) - 2;
    distance = std::clamp(distance, 0.0, _length);
    // Last entry whose arc length is <= distance: the start of the interval holding it.
    ptrdiff_t k =
        std::upper_bound(_cumulative.begin(), _cumulative.end(), distance) - _cumulative.begin() - 1;
    k = std::clamp<ptrdiff_t>(k, 0, last);
    const int segment = static_cast<int>(k / perSegment);
    const double u0 = static_cast<double>(k % perSegment) / perSegment;
    const double u1 = u0 + 1.0 / perSegment;
    const double span = _cumulative[k + 1] - _cumulative[k];
    const double target = distance - _cumulative[k];
    if (span <= 0.0) return {segment, u1};
    // Linear guess inside the small interval, then Newton steps on arc length(u) = target.
    double u = u0 + (target / span) * (u1 - u0);
    for (int i = 0; i < 3; ++i) {
        const double error = ArcLength(segment, u0, u) - target;
        const double speed = SpeedAt(segment, u);
        if (speed <= 1e-12 || std::abs(error) < 1e-12 * std::max(1.0, _length)) break;
        u = std::clamp(u - error / speed, u0, u1);
    }
    return {segment, u};
}

glm::dvec3 SplinePath::PositionAt(const Location& at) const {
    const Segment& s = _segments[at.segment];
    const double u = at.u;
    return ((s.a * u + s.b) * u + s.c) * u + s.d;
}

glm::dvec3 SplinePath::DerivativeAt(const Location& at) const {
    const Segment& s = _segments[at.segment];
    const double u = at.u;
    return (3.0 * s.a * u + 2.0 * s.b) * u + s.c;
}

double SplinePath::SpeedAt(int segment, double u) const {
    return glm::length(DerivativeAt({segment, u}));
}

double SplinePath::ArcLength(int segment, double u0, double u1) const {
    const double half = 0.5 * (u1 - u0);
    if (half == 0.0) return 0.0;
    const double mid = 0.5 * (u0 + u1);
    double sum = 0.0;
    for (int i = 0; i < 5; ++i)
        sum += kGaussWeights[i] * SpeedAt(segment, mid + half * kGaussNodes[i]);
    return sum * half;
}

double SplinePath::DistanceAt(const Location& at) const {
    const int perSegment = _samplesPerSegment;
    const int k = std::min(static_cast<int>(at.u * perSegment), perSegment - 1);
    const size_t entry = static_cast<size_t>(at.segment) * perSegment + k;
    return _cumulative[entry] + ArcLength(at.segment, static_cast<double>(k) / perSegment, at.u);
}

SplineSample SplinePath::SampleAt(const Location& at, double percent) const {
    SplineSample sample;
    sample.percent = percent;
    const glm::dvec3 position = PositionAt(at);
    glm::dvec3 tangent = DerivativeAt(at);
    if (glm::dot(tangent, tangent) < 1e-24) {
        // Only reachable on a degenerate segment: use the chord of the segment instead.
        tangent = PositionAt({at.segment, 1.0}) - PositionAt({at.segment, 0.0});
    }
    const glm::dvec3 forward = glm::normalize(tangent);
    const glm::dvec3 upHint(_up);
    glm::dvec3 right = glm::cross(upHint, forward);
    const double rightLength = glm::length(right);
    right = rightLength > 1e-9 ? right / rightLength : FallbackRight(forward);
    const glm::dvec3 up = glm::cross(forward, right);
    sample.position = glm::vec3(position);
    sample.forward = glm::vec3(forward);
    sample.up = glm::vec3(glm::normalize(up));
    return sample;
}

SplineSample SplinePath::Evaluate(double percent) const {
    percent = WrapOrClamp(percent);
    if (_segments.empty()) {
        SplineSample sample;
        sample.position = glm::vec3(_single);
        sample.percent = percent;
        sample.up = _up;
        // Any horizontal direction will do; +Z when the up hint is +Y.
        sample.forward = glm::cross(glm::vec3(FallbackRight(glm::dvec3(_up))), _up);
        return sample;
    }
    return SampleAt(LocateDistance(percent * _length), percent);
}

glm::vec3 SplinePath::EvaluatePosition(double percent) const {
    if (_segments.empty()) return glm::vec3(_single);
    return glm::vec3(PositionAt(LocateDistance(WrapOrClamp(percent) * _length)));
}

glm::vec3 SplinePath::EvaluateDirection(double percent) const {
    return Evaluate(percent).forward;
}

glm::quat SplinePath::EvaluateRotation(double percent) const {
    return Evaluate(percent).Rotation();
}

double SplinePath::Project(const glm::vec3& point) const {
    if (_segments.empty() || _length <= 0.0) return 0.0;
    const glm::dvec3 p(point);
    // Nearest point on the polyline through the table entries...
    size_t bestEntry = 0;
    double bestFraction = 0.0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (size_t k = 0; k + 1 < _tablePositions.size(); ++k) {
        const glm::dvec3 a = _tablePositions[k];
        const glm::dvec3 ab = _tablePositions[k + 1] - a;
        const double len2 = glm::dot(ab, ab);
        const double f = len2 > 0.0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
        const glm::dvec3 q = a + ab * f;
        const double d2 = glm::dot(p - q, p - q);
        if (d2 < bestDistance) {
            bestDistance = d2;
            bestEntry = k;
            bestFraction = f;
        }
    }
    // ...then Newton steps on d/du |C(u) - p|^2 = 0 on the curve itself, within one segment.
    auto refine = [&](int segment, double u) {
        const Segment& s = _segments[segment];
        for (int i = 0; i < 8; ++i) {
            const glm::dvec3 c = PositionAt({segment, u}) - p;
            const glm::dvec3 d1 = DerivativeAt({segment, u});
            const glm::dvec3 d2 = 6.0 * s.a * u + 2.0 * s.b;
            const double dg = glm::dot(d1, d1) + glm::dot(c, d2);
            if (dg <= 1e-12) break;
            const double next = std::clamp(u - glm::dot(c, d1) / dg, 0.0, 1.0);
            const bool done = std::abs(next - u) < 1e-12;
            u = next;
            if (done) break;
        }
        return Location{segment, u};
    };
    auto distance2 = [&](const Location& at) {
        const glm::dvec3 e = PositionAt(at) - p;
        return glm::dot(e, e);
    };
    const int perSegment = _samplesPerSegment;
    const int segmentCount = SegmentCount();
    const int segment = static_cast<int>(bestEntry / perSegment);
    Location best =
        refine(segment, (static_cast<double>(bestEntry % perSegment) + bestFraction) / perSegment);
    double nearest = distance2(best);
    // A foot pushed against a segment end may lie just inside the neighbouring segment.
    int neighbour = -1;
    double neighbourU = 0.0;
    if (best.u >= 1.0 && (segment + 1 < segmentCount || _loop)) {
        neighbour = (segment + 1) % segmentCount;
        neighbourU = 0.0;
    } else if (best.u <= 0.0 && (segment > 0 || _loop)) {
        neighbour = (segment + segmentCount - 1) % segmentCount;
        neighbourU = 1.0;
    }
    if (neighbour >= 0) {
        const Location other = refine(neighbour, neighbourU);
        if (distance2(other) < nearest) {
            best = other;
            nearest = distance2(other);
        }
    }
    double distance = DistanceAt(best);
    // Never worse than the ends of the coarse interval, which are on the curve too.
    for (size_t entry : {bestEntry, bestEntry + 1}) {
        const glm::dvec3 e = _tablePositions[entry] - p;
        if (glm::dot(e, e) < nearest) {
            nearest = glm::dot(e, e);
            distance = _cumulative[entry];
        }
    }
    return std::clamp(distance / _length, 0.0, 1.0);
}

}  // namespace Engine
