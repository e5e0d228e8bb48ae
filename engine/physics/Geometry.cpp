/*
 * Turns collider definitions into world-space shapes and answers overlap, ray and penetration
 * questions about them. The Make functions split a matrix into directions and scales, so the tests
 * work on plain world-space data with orthonormal box axes. Capsules are treated as a segment with
 * a radius, which reduces most pairs to a closest-point search followed by a comparison with the
 * summed radii. Boxes are handled by projecting points onto their axes, where they become
 * axis-aligned slabs. Nothing is kept between calls; results come back through return values and
 * out parameters.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace Engine {

namespace {

// A length tolerance; where squared lengths are compared, it is squared as well.
constexpr float kEpsilon = 1e-6f;

// Column lengths and directions of the matrix's linear part; a zero column keeps the identity axis.
void Frame(const glm::mat4& m, glm::vec3 (&dirs)[3], glm::vec3& scales) {
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 column(m[i]);
        const float len = glm::length(column);
        scales[i] = len;
        glm::vec3 unit(0.0f);
        unit[i] = 1.0f;
        // A zero-length column has no direction, and dividing by it would give NaN. Its scale
        // stays zero, so the shape is still flat along that axis.
        dirs[i] = len > 1e-12f ? column / len : unit;
    }
}

// Dot products undo the box's rotation only because its axes are orthonormal; scaled or skewed
// axes would give wrong coordinates.
glm::vec3 ToBoxLocal(const WorldShape& box, const glm::vec3& p) {
    const glm::vec3 d = p - box.center;
    return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

glm::vec3 ClosestPointInBox(const WorldShape& box, const glm::vec3& p) {
    // A point already inside is not changed by the clamp, so its distance to the box comes out as
    // about zero.
    const glm::vec3 local = glm::clamp(ToBoxLocal(box, p), -box.halfExtents, box.halfExtents);
    return box.center + box.axes[0] * local.x + box.axes[1] * local.y + box.axes[2] * local.z;
}

float DistanceSquared(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

// Separating-axis test of two oriented boxes (15 axes).
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + 1e-6f;  // parallel edges make the cross axes degenerate
        }
    const glm::vec3 d = b.center - a.center;
    // The centre offset in a's frame, so the tests below need only r, absR and the half extents.
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;
    // Face axes of a: b's half extents are projected onto each one. Two aligned unit cubes with
    // centres 1.2 apart on x give 1.2 > 0.5 + 0.5, so they are separate.
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    // Face axes of b; column j of r projects the offset and a's extents onto b's axis j.
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) return false;
    }
    // The nine cross products of an axis of a with an axis of b. Each is perpendicular to both its
    // sources, so the extents along i and j drop out. The axes are not normalised, which is fine
    // because both sides of the comparison scale alike.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Solves t² + 2bt + c = 0, which needs d to be of unit length, and takes the nearer root. With
// radius 1 at the origin, o = (-3, 0, 0) and d = (1, 0, 0): b = -3, c = 8, disc = 1, so t = 2.
// From inside, c is negative and so is the nearer root, which counts as no hit.
bool RaySphere(const glm::vec3& center, float radius, const glm::vec3& o, const glm::vec3& d, float& t) {
    const glm::vec3 m = o - center;
    const float b = glm::dot(m, d);
    const float c = glm::dot(m, m) - radius * radius;
    if (c > 0.0f && b > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

}  // namespace

Aabb Aabb::Union(const Aabb& o) const {
    return {glm::min(min, o.min), glm::max(max, o.max)};
}

Aabb Aabb::Expanded(float margin) const {
    return {min - glm::vec3(margin), max + glm::vec3(margin)};
}

Aabb WorldShape::Bounds() const {
    switch (type) {
        case ShapeType::Box: {
            // Each box axis adds its absolute reach to every world axis. A cube with half extents
            // 1 turned 45 degrees about Y reaches 0.707 + 0.707 = 1.414 along x.
            glm::vec3 e(0.0f);
            for (int i = 0; i < 3; ++i)
                e += glm::abs(axes[i]) * halfExtents[i];
            return {center - e, center + e};
        }
        case ShapeType::Sphere:
            return {center - glm::vec3(radius), center + glm::vec3(radius)};
        case ShapeType::Capsule:
            return {glm::min(p0, p1) - glm::vec3(radius), glm::max(p0, p1) + glm::vec3(radius)};
    }
    return {center, center};
}

WorldShape MakeBoxShape(const glm::mat4& m, const glm::vec3& center, const glm::vec3& size) {
    WorldShape s;
    s.type = ShapeType::Box;
    glm::vec3 dirs[3], scales;
    Frame(m, dirs, scales);
    // Gram-Schmidt keeps the axes orthonormal even under the shear of rotated non-uniform parents.
    s.axes[0] = dirs[0];
    glm::vec3 y = dirs[1] - glm::dot(dirs[1], s.axes[0]) * s.axes[0];
    const float ylen = glm::length(y);
    // When the second column is parallel to the first nothing is left of it, so a perpendicular is
    // built from the third direction instead.
    s.axes[1] = ylen > 1e-6f ? y / ylen : glm::normalize(glm::cross(dirs[2], s.axes[0]));
    // Taking the cross product loses the sign of a mirrored third column, which does not matter
    // because a box is symmetric about its centre.
    s.axes[2] = glm::cross(s.axes[0], s.axes[1]);
    s.halfExtents = glm::abs(size) * 0.5f * scales;
    s.center = glm::vec3(m * glm::vec4(center, 1.0f));
    s.p0 = s.p1 = s.center;
    return s;
}

WorldShape MakeSphereShape(const glm::mat4& m, const glm::vec3& center, float radius) {
    WorldShape s;
    s.type = ShapeType::Sphere;
    glm::vec3 dirs[3], scales;
    Frame(m, dirs, scales);
    s.center = glm::vec3(m * glm::vec4(center, 1.0f));
    s.radius = std::abs(radius) * std::max({scales.x, scales.y, scales.z});
    s.p0 = s.p1 = s.center;
    return s;
}

WorldShape MakeCapsuleShape(const glm::mat4& m, const glm::vec3& center, float radius, float height,
                            int axis) {
    WorldShape s;
    s.type = ShapeType::Capsule;
    // Keeps the index inside scales and dirs for an out-of-range axis.
    axis = std::clamp(axis, 0, 2);
    glm::vec3 dirs[3], scales;
    Frame(m, dirs, scales);
    const float side = std::max(scales[(axis + 1) % 3], scales[(axis + 2) % 3]);
    s.radius = std::abs(radius) * side;
    // The caps take one radius from each end: height 2 and radius 0.5 at scale 1 leave a half
    // segment of 0.5. A capsule shorter than its diameter stops at zero and becomes a sphere.
    const float half = std::max(std::abs(height) * scales[axis] * 0.5f - s.radius, 0.0f);
    s.center = glm::vec3(m * glm::vec4(center, 1.0f));
    s.p0 = s.center - dirs[axis] * half;
    s.p1 = s.center + dirs[axis] * half;
    return s;
}

float ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment collapsed to a point, as in a sphere-like capsule, has no length to divide by;
    // either end is the answer.
    if (len2 <= kEpsilon * kEpsilon) return 0.0f;
    return std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Finds the best s on the unbounded second line, derives t from it, and solves s again if t had to
// be clamped. For (0,0,0)-(2,0,0) and (5,1,0)-(5,3,0), s is 2.5 clamped to 1, t is -0.5 clamped to
// 0, s stays 1, and the squared distance is 9 + 1 = 10.
float ClosestSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                            const glm::vec3& q2, float& s, float& t) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float tiny = kEpsilon * kEpsilon;
    if (a <= tiny && e <= tiny) {
        s = t = 0.0f;
    } else if (a <= tiny) {
        s = 0.0f;
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= tiny) {
            t = 0.0f;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // The denominator vanishes for parallel segments, where no single s is best; starting
            // from 0 lets the t step and its clamps find a closest pair.
            s = denom > tiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return DistanceSquared(p1 + d1 * s, p2 + d2 * t);
}

float SegmentBoxDistanceSquared(const glm::vec3& a, const glm::vec3& b, const WorldShape& box, float& tOut) {
    // In box space the squared distance is a convex, piecewise quadratic function of t: on each piece
    // every axis is either below, inside or above the slab. Split at the slab crossings and minimise
    // each quadratic exactly.
    const glm::vec3 la = ToBoxLocal(box, a);
    const glm::vec3 ld = ToBoxLocal(box, b) - la;
    const glm::vec3& e = box.halfExtents;
    // Room for both ends plus two slab crossings on each of three axes.
    float breaks[8];
    int n = 0;
    breaks[n++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this slab never crosses its faces, and the division below would
        // blow up.
        if (std::abs(ld[i]) <= 1e-12f) continue;
        for (float face : {-e[i], e[i]}) {
            const float t = (face - la[i]) / ld[i];
            if (t > 0.0f && t < 1.0f) breaks[n++] = t;
        }
    }
    breaks[n++] = 1.0f;
    for (int i = 1; i < n; ++i)  // at most eight values
        for (int j = i; j > 0 && breaks[j] < breaks[j - 1]; --j)
            std::swap(breaks[j], breaks[j - 1]);
    float best = std::numeric_limits<float>::max();
    tOut = 0.0f;
    for (int k = 0; k + 1 < n; ++k) {
        const float lo = breaks[k], hi = breaks[k + 1];
        // No crossing lies within a piece, so its midpoint tells which side of each slab the whole
        // piece is on.
        const float mid = 0.5f * (lo + hi);
        // f(t) = sum over clamped axes of (alpha + beta t)^2.
        float sab = 0.0f, sbb = 0.0f;
        float alpha[3] = {0, 0, 0}, beta[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            const float x = la[i] + ld[i] * mid;
            if (x < -e[i]) {
                alpha[i] = la[i] + e[i];
                beta[i] = ld[i];
            } else if (x > e[i]) {
                alpha[i] = la[i] - e[i];
                beta[i] = ld[i];
            }
            sab += alpha[i] * beta[i];
            sbb += beta[i] * beta[i];
        }
        // The quadratic is lowest at -sab / sbb, held within the piece. When sbb is zero the
        // distance is constant here, for instance inside the box, and any t will do.
        float t = sbb > 1e-20f ? std::clamp(-sab / sbb, lo, hi) : lo;
        float f = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float x = la[i] + ld[i] * t;
            const float over = x < -e[i] ? x + e[i] : (x > e[i] ? x - e[i] : 0.0f);
            f += over * over;
        }
        // The strict comparison keeps the earliest piece on an exact tie, so a segment running
        // parallel above a face reports the first of its equally close points.
        if (f < best) {
            best = f;
            tOut = t;
        }
    }
    return best;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    // Swapping into enum order leaves six pairs to handle instead of nine; the nested cases rely
    // on a.type not exceeding b.type.
    if (a.type > b.type) return ShapesOverlap(b, a);
    switch (a.type) {
        case ShapeType::Box:
            switch (b.type) {
                case ShapeType::Box:
                    return BoxBox(a, b);
                case ShapeType::Sphere:
                    return DistanceSquared(ClosestPointInBox(a, b.center), b.center) <= b.radius * b.radius;
                case ShapeType::Capsule: {
                    float t;
                    return SegmentBoxDistanceSquared(b.p0, b.p1, a, t) <= b.radius * b.radius;
                }
            }
            break;
        case ShapeType::Sphere: {
            if (b.type == ShapeType::Sphere) {
                const float r = a.radius + b.radius;
                return DistanceSquared(a.center, b.center) <= r * r;
            }
            // Only a capsule can be left for b here, because of the ordering above.
            const float t = ClosestOnSegment(b.p0, b.p1, a.center);
            const float r = a.radius + b.radius;
            return DistanceSquared(b.p0 + (b.p1 - b.p0) * t, a.center) <= r * r;
        }
        case ShapeType::Capsule: {
            float s, t;
            const float r = a.radius + b.radius;
            return ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, s, t) <= r * r;
        }
    }
    return false;
}

// Each case leaves its nearest hit in best and bestNormal, and the range check comes last, so
// distance and normal are written only when the function returns true.
bool RaycastShape(const WorldShape& shape, const glm::vec3& o, const glm::vec3& d, float maxDistance,
                  float& distance, glm::vec3& normal) {
    float best = std::numeric_limits<float>::max();
    glm::vec3 bestNormal(0.0f);
    switch (shape.type) {
        case ShapeType::Sphere: {
            float t;
            if (!RaySphere(shape.center, shape.radius, o, d, t)) return false;
            best = t;
            bestNormal = glm::normalize(o + d * t - shape.center);
            break;
        }
        case ShapeType::Box: {
            const glm::vec3 lo = ToBoxLocal(shape, o);
            const glm::vec3 ld(glm::dot(d, shape.axes[0]), glm::dot(d, shape.axes[1]),
                               glm::dot(d, shape.axes[2]));
            const glm::vec3& e = shape.halfExtents;
            if (glm::all(glm::lessThanEqual(glm::abs(lo), e))) return false;  // starts inside
            // tmin is the latest entry into a slab and tmax the earliest exit; the box is hit
            // while entry does not pass exit. Starting tmin at zero rejects boxes behind the
            // origin, whose exits are negative. With half extents 1, origin (-3, 0.5, 0) and
            // direction +x, x gives 2 and 4, so the hit is at 2.
            float tmin = 0.0f, tmax = std::numeric_limits<float>::max();
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                if (std::abs(ld[i]) < 1e-12f) {
                    if (lo[i] < -e[i] || lo[i] > e[i]) return false;
                    continue;
                }
                float t1 = (-e[i] - lo[i]) / ld[i];
                float t2 = (e[i] - lo[i]) / ld[i];
                if (t1 > t2) std::swap(t1, t2);
                if (t1 > tmin) {
                    tmin = t1;
                    axis = i;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            if (axis < 0) return false;
            best = tmin;
            // The entry face looks back against the ray, hence the sign opposite to the ray's
            // direction on that axis.
            bestNormal = shape.axes[axis] * (ld[axis] > 0.0f ? -1.0f : 1.0f);
            break;
        }
        case ShapeType::Capsule: {
            const float r = shape.radius;
            const float t0 = ClosestOnSegment(shape.p0, shape.p1, o);
            // The whole capsule is checked first: a ray starting in its middle part can be outside
            // both cap spheres and would otherwise hit one from within.
            if (DistanceSquared(shape.p0 + (shape.p1 - shape.p0) * t0, o) <= r * r) return false;  // inside
            for (const glm::vec3& cap : {shape.p0, shape.p1}) {
                float t;
                if (RaySphere(cap, r, o, d, t) && t < best) {
                    best = t;
                    bestNormal = glm::normalize(o + d * t - cap);
                }
            }
            const glm::vec3 axisVec = shape.p1 - shape.p0;
            const float len = glm::length(axisVec);
            if (len > kEpsilon) {
                const glm::vec3 u = axisVec / len;
                const glm::vec3 m = o - shape.p0;
                // Removing the parts along the axis turns the cylinder into a circle, so the side
                // hit is a two-dimensional ray-circle problem.
                const glm::vec3 dp = d - glm::dot(d, u) * u;
                const glm::vec3 mp = m - glm::dot(m, u) * u;
                const float a = glm::dot(dp, dp);
                const float b = glm::dot(mp, dp);
                const float c = glm::dot(mp, mp) - r * r;
                const float disc = b * b - a * c;
                // A ray parallel to the axis has a near zero and can only enter through a cap.
                if (a > 1e-12f && disc >= 0.0f) {
                    const float t = (-b - std::sqrt(disc)) / a;
                    const float along = glm::dot(m + d * t, u);
                    // Hits beyond either end of the segment belong to the endless cylinder, not
                    // the capsule; the cap spheres cover those ends.
                    if (t >= 0.0f && along >= 0.0f && along <= len && t < best) {
                        best = t;
                        bestNormal = glm::normalize(mp + dp * t);
                    }
                }
            }
            if (best == std::numeric_limits<float>::max()) return false;
            break;
        }
    }
    if (best > maxDistance) return false;
    distance = best;
    normal = bestNormal;
    return true;
}

bool CapsulePenetration(const glm::vec3& p0, const glm::vec3& p1, float radius, const WorldShape& other,
                        Penetration& out) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // `ours` on the capsule's axis, `theirs` the shape's nearest point (or centre, with `inflate` its
    // radius): overlapping when closer than radius + inflate.
    auto fromPoints = [&](const glm::vec3& ours, const glm::vec3& theirs, float inflate) {
        const float reach = radius + inflate;
        const glm::vec3 v = ours - theirs;
        const float d2 = glm::dot(v, v);
        // Mere touching is not penetration here, unlike in ShapesOverlap, so a reported depth is
        // above zero.
        if (d2 >= reach * reach) return false;
        const float d = std::sqrt(d2);
        // With coinciding points there is no direction to push along, so up is chosen rather than
        // dividing by zero.
        out.normal = d > kEpsilon ? v / d : up;
        out.depth = reach - d;
        // Moves from the other shape's axis or centre to its surface. A sphere of radius 1 at the
        // origin, a capsule radius of 0.5 and an axis point at (1.2, 0, 0) give depth 0.3 and
        // point (1, 0, 0).
        out.point = theirs + out.normal * inflate;
        out.surfaceNormal = out.normal;
        out.onEdge = false;
        return true;
    };
    switch (other.type) {
        case ShapeType::Sphere: {
            const float t = ClosestOnSegment(p0, p1, other.center);
            return fromPoints(p0 + (p1 - p0) * t, other.center, other.radius);
        }
        case ShapeType::Capsule: {
            float s, t;
            ClosestSegmentSegment(p0, p1, other.p0, other.p1, s, t);
            return fromPoints(p0 + (p1 - p0) * s, other.p0 + (other.p1 - other.p0) * t, other.radius);
        }
        case ShapeType::Box: {
            float t;
            const float d2 = SegmentBoxDistanceSquared(p0, p1, other, t);
            if (d2 >= radius * radius) return false;
            const glm::vec3 q = p0 + (p1 - p0) * t;
            // Closer than about 1e-5 the offset is too short to give a reliable direction, so such
            // contacts are treated as inside the box.
            if (d2 > 1e-10f) {
                fromPoints(q, ClosestPointInBox(other, q), 0.0f);
                // The faces the nearest point lies on: one for a face, two for an edge, three at a corner.
                const glm::vec3 local = ToBoxLocal(other, q);
                int faces = 0;
                for (int i = 0; i < 3; ++i) {
                    // Only axes on which the point is at or past a face count. With half extents 1
                    // and local (1.2, 1.1, 0) on an unrotated box, the x and y faces both count,
                    // and surfaceNormal ends as (0, 1, 0) with onEdge set.
                    if (std::abs(local[i]) < other.halfExtents[i]) continue;
                    const glm::vec3 faceNormal = other.axes[i] * (local[i] > 0.0f ? 1.0f : -1.0f);
                    if (faces == 0 || faceNormal.y > out.surfaceNormal.y) out.surfaceNormal = faceNormal;
                    ++faces;
                }
                out.onEdge = faces > 1;
                if (faces <= 1) out.surfaceNormal = out.normal;
                return true;
            }
            // The segment reaches inside the box: push out through the face that needs the least travel
            // for the whole capsule.
            const glm::vec3 la = ToBoxLocal(other, p0), lb = ToBoxLocal(other, p1);
            float best = std::numeric_limits<float>::max();
            // The end lying deepest decides the travel for each face, plus the radius. With half
            // extents 1, radius 0.5 and ends at local y 0.8 and 1.8, leaving along +y takes 1.5 -
            // 0.8 = 0.7, and along -y 1.5 + 1.8 = 3.3. On equal travel the earlier axis wins,
            // positive side first.
            for (int i = 0; i < 3; ++i) {
                const float e = other.halfExtents[i] + radius;
                const float plus = e - std::min(la[i], lb[i]);
                const float minus = e + std::max(la[i], lb[i]);
                if (plus < best) {
                    best = plus;
                    out.normal = other.axes[i];
                }
                if (minus < best) {
                    best = minus;
                    out.normal = -other.axes[i];
                }
            }
            out.depth = best;
            out.point = ClosestPointInBox(other, q);
            out.surfaceNormal = out.normal;
            out.onEdge = false;
            return true;
        }
    }
    return false;
}

}  // namespace Engine
