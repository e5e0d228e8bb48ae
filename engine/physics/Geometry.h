#pragma once
// World-space collision shapes and the exact tests between them: overlap (narrow phase), ray casts,
// closest points and the penetration of an upright capsule used by the character mover. Pure math, no
// objects: colliders turn themselves into a WorldShape and the physics world works on those.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {

/// An axis-aligned box given by its corners.
struct Aabb {
    glm::vec3 min{0.0f};  ///< the lowest corner
    glm::vec3 max{0.0f};  ///< the highest corner

    /// True when the boxes share a point (touching counts).
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    /// The smallest box containing both.
    Aabb Union(const Aabb& o) const;
    /// The box grown by `margin` on every side.
    Aabb Expanded(float margin) const;
};

enum class ShapeType { Box, Sphere, Capsule };

/// A collider's shape in world space.
///   Box:     `center`, orthonormal `axes`, `halfExtents` along them.
///   Sphere:  `center`, `radius`.
///   Capsule: the segment `p0`-`p1` (the centres of its end caps) and `radius`; `center` is its middle.
struct WorldShape {
    ShapeType type = ShapeType::Sphere;
    glm::vec3 center{0.0f};
    glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 halfExtents{0.0f};
    glm::vec3 p0{0.0f};
    glm::vec3 p1{0.0f};
    float radius = 0.0f;

    /// The axis-aligned box around the shape.
    Aabb Bounds() const;
};

/// Builds shapes from a local-to-world matrix, the way colliders are defined: sizes are in local units
/// and scale with the matrix (negative sizes count as positive). A sheared matrix is straightened.
WorldShape MakeBoxShape(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size);
/// The radius scales with the largest axis scale.
WorldShape MakeSphereShape(const glm::mat4& localToWorld, const glm::vec3& center, float radius);
/// `height` is the full length including both caps along local axis `axis` (0 X, 1 Y, 2 Z); the radius
/// scales with the larger of the two other axes' scales.
WorldShape MakeCapsuleShape(const glm::mat4& localToWorld, const glm::vec3& center, float radius,
                            float height, int axis);

/// True when the two shapes share at least one point (touching counts as overlapping).
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

/// Casts a ray (`direction` of unit length) against the shape. A ray that starts inside the shape
/// does not hit it. On a hit fills the distance along the ray and the surface normal there.
bool RaycastShape(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                  float maxDistance, float& distance, glm::vec3& normal);

/// The point of segment a-b closest to `p`, as the parameter t in [0, 1].
float ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p);
/// Closest points between segments p1-q1 and p2-q2 as parameters s and t in [0, 1]; returns the
/// squared distance between them.
float ClosestSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                            const glm::vec3& q2, float& s, float& t);
/// Squared distance between segment a-b and the box; `t` is the segment parameter of a closest point.
float SegmentBoxDistanceSquared(const glm::vec3& a, const glm::vec3& b, const WorldShape& box, float& t);

/// How far and along which direction a capsule must move to stop overlapping a shape.
struct Penetration {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  ///< unit, pointing from the shape towards the capsule
    float depth = 0.0f;                  ///< > 0 when they overlap
    glm::vec3 point{0.0f};               ///< the shape's point nearest to the capsule's axis
    /// The normal of the surface that is touched: `normal` on a face or a curved shape; on a box's
    /// edge or corner, the most upward-facing of the faces that meet there (so a ledge's top edge
    /// reads as the ledge's top).
    glm::vec3 surfaceNormal{0.0f, 1.0f, 0.0f};
    bool onEdge = false;  ///< the touched point is a box edge or corner
};

/// The penetration of the capsule p0-p1 with `radius` into `other`; false when they do not overlap.
bool CapsulePenetration(const glm::vec3& p0, const glm::vec3& p1, float radius, const WorldShape& other,
                        Penetration& out);

}  // namespace Engine
