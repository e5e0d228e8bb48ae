/*
 * Checks the shape, ray and penetration code and the pair finder in two ways: hand-placed cases
 * whose answers can be worked out on paper, and random scenes compared with a slower reference.
 * The small builders pass a position, size and angles through the engine's own Make functions, so
 * those are exercised by each geometry test. Project and dense sampling supply the references. The
 * random generators have fixed seeds, so the trial or round in a failure message can be reproduced
 * with the same build.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <random>
#include <set>

#include "engine/physics/BroadPhase.h"
#include "engine/physics/Geometry.h"

using namespace Engine;

namespace {

// Applied to a point, the matrix scales first, then turns, then moves, so scale acts along the
// shape's own axes. Angles are in degrees.
glm::mat4 Pose(glm::vec3 position, glm::vec3 eulerDegrees = {0, 0, 0}, glm::vec3 scale = {1, 1, 1}) {
    const glm::quat q = glm::quat(glm::radians(eulerDegrees));
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), scale);
}

// The size is the full edge length: {2, 2, 2} at the origin has its faces at -1 and 1.
WorldShape Box(glm::vec3 position, glm::vec3 size, glm::vec3 euler = {0, 0, 0}) {
    return MakeBoxShape(Pose(position, euler), {0, 0, 0}, size);
}
WorldShape Sphere(glm::vec3 position, float radius) {
    return MakeSphereShape(Pose(position), {0, 0, 0}, radius);
}
// The height includes both round caps. With radius 0.5 and height 3 the cap centres lie 3 - 2 *
// 0.5 = 2 apart, at y = -1 and y = 1. Axis 0, 1 or 2 lays the capsule along X, Y or Z before the
// euler turn.
WorldShape Capsule(glm::vec3 position, float radius, float height, int axis = 1,
                   glm::vec3 euler = {0, 0, 0}) {
    return MakeCapsuleShape(Pose(position, euler), {0, 0, 0}, radius, height, axis);
}

TEST(Geometry, NarrowPhaseCases) {
    struct Case {
        const char* name;
        WorldShape a, b;
        bool overlap;
    };
    // Many cases sit in pairs just either side of contact. The box edge at (1, 1) is 0.707 from a
    // sphere at (1.5, 1.5), more than its radius 0.6, but 0.566 from one at (1.4, 1.4). Exact
    // contact counts as overlap: two radii of 0.5 at distance 1.0.
    const Case cases[] = {
        {"spheres apart", Sphere({0, 0, 0}, 0.5f), Sphere({1.01f, 0, 0}, 0.5f), false},
        {"spheres touching", Sphere({0, 0, 0}, 0.5f), Sphere({1.0f, 0, 0}, 0.5f), true},
        {"sphere near box corner", Box({0, 0, 0}, {2, 2, 2}), Sphere({1.5f, 1.5f, 0}, 0.6f), false},
        {"sphere on box corner", Box({0, 0, 0}, {2, 2, 2}), Sphere({1.4f, 1.4f, 0}, 0.6f), true},
        {"sphere inside box", Box({0, 0, 0}, {2, 2, 2}), Sphere({0.1f, 0, 0}, 0.1f), true},
        // Turned 45 degrees, the box's corner reaches x = sqrt(2) ~ 1.414.
        {"turned box reaches", Box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}), Sphere({1.6f, 0, 0}, 0.2f), true},
        {"turned box misses", Box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}), Sphere({1.7f, 0, 0}, 0.2f), false},
        {"boxes face to face", Box({0, 0, 0}, {1, 1, 1}), Box({0.99f, 0, 0}, {1, 1, 1}), true},
        {"boxes apart", Box({0, 0, 0}, {1, 1, 1}), Box({1.01f, 0, 0}, {1, 1, 1}), false},
        // Only an edge-edge axis separates these two: crossed boxes turned about different axes.
        {"boxes separated by an edge axis", Box({0, 0, 0}, {1, 1, 1}, {45, 0, 0}),
         Box({0, 1.3f, 0.95f}, {1, 1, 1}, {0, 45, 0}), false},
        {"boxes overlapping on edges", Box({0, 0, 0}, {1, 1, 1}, {45, 0, 0}),
         Box({0, 0.9f, 0.6f}, {1, 1, 1}, {0, 45, 0}), true},
        {"capsule beside box", Box({0, 0, 0}, {2, 2, 2}), Capsule({1.6f, 0, 0}, 0.5f, 3), false},
        {"capsule against box side", Box({0, 0, 0}, {2, 2, 2}), Capsule({1.4f, 0, 0}, 0.5f, 3), true},
        {"capsule cap over box", Box({0, 0, 0}, {2, 2, 2}), Capsule({0, 2.45f, 0}, 0.5f, 3), true},
        {"capsule cap above box", Box({0, 0, 0}, {2, 2, 2}), Capsule({0, 2.55f, 0}, 0.5f, 3), false},
        {"capsule through box", Box({0, 0, 0}, {0.2f, 0.2f, 0.2f}), Capsule({0, 0, 0}, 0.05f, 10, 0), true},
        {"lying capsule across box", Box({0, 0, 0}, {1, 1, 1}, {0, 0, 30}), Capsule({0, 0.9f, 0}, 0.3f, 4, 2),
         true},
        {"capsules crossed", Capsule({0, 0, 0}, 0.25f, 4, 0), Capsule({0, 0.45f, 0}, 0.25f, 4, 2), true},
        {"capsules crossed apart", Capsule({0, 0, 0}, 0.25f, 4, 0), Capsule({0, 0.55f, 0}, 0.25f, 4, 2),
         false},
        {"capsules parallel", Capsule({0, 0, 0}, 0.5f, 3), Capsule({0.95f, 1, 0}, 0.5f, 3), true},
        // The capsule's top cap is centred at y = 1.
        {"sphere at capsule end", Capsule({0, 0, 0}, 0.5f, 3), Sphere({0, 1.9f, 0}, 0.5f), true},
        {"sphere past capsule end", Capsule({0, 0, 0}, 0.5f, 3), Sphere({0, 2.1f, 0}, 0.5f), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
        // Bounds must meet wherever the shapes do, or a broad phase working on bounds would drop a
        // real contact. The reverse is not required: the sphere at (1.5, 1.5) starts at 0.9,
        // within the box's bounds, yet misses its edge.
        if (c.overlap) {
            EXPECT_TRUE(c.a.Bounds().Overlaps(c.b.Bounds())) << c.name << ": bounds must contain";
        }
    }
}

// The nearest point of a box, sphere or capsule to p (p itself when inside).
glm::vec3 Project(const WorldShape& s, const glm::vec3& p) {
    switch (s.type) {
        case ShapeType::Box: {
            // The offset from the centre is measured along each box axis, clamped to the half
            // extent and added back, which needs unit axes at right angles. With half extent 1, an
            // offset of 3 becomes 1 and 0.4 stays.
            glm::vec3 out = s.center;
            for (int i = 0; i < 3; ++i)
                out += s.axes[i] *
                       std::clamp(glm::dot(p - s.center, s.axes[i]), -s.halfExtents[i], s.halfExtents[i]);
            return out;
        }
        case ShapeType::Sphere:
        case ShapeType::Capsule: {
            const glm::vec3 c = s.p0 + (s.p1 - s.p0) * ClosestOnSegment(s.p0, s.p1, p);
            const float d = glm::distance(p, c);
            // The division is reached only when d is greater than the radius, so a point on the
            // segment itself, with d = 0, returns before it.
            return d <= s.radius ? p : c + (p - c) * (s.radius / d);
        }
    }
    return p;
}

TEST(Geometry, OverlapAgreesWithAlternatingProjections) {
    // Alternating projections between two convex sets converge to a pair of closest points, so their
    // distance is an independent reference for the separating-axis and segment tests.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-1.5f, 1.5f), size(0.3f, 2.0f), angle(0, 360),
        radius(0.1f, 0.8f);
    int checked = 0;
    for (int trial = 0; trial < 500; ++trial) {
        const WorldShape a = Box({pos(rng), pos(rng), pos(rng)}, {size(rng), size(rng), size(rng)},
                                 {angle(rng), angle(rng), angle(rng)});
        // Odd trials test box against box, even ones box against capsule. Heights start at 0.9 and
        // radii reach 0.8, so a capsule can be shorter than its two caps.
        const WorldShape b = trial % 2
                                 ? Box({pos(rng), pos(rng), pos(rng)}, {size(rng), size(rng), size(rng)},
                                       {angle(rng), angle(rng), angle(rng)})
                                 : Capsule({pos(rng), pos(rng), pos(rng)}, radius(rng), 3 * size(rng), 1,
                                           {angle(rng), angle(rng), angle(rng)});
        glm::vec3 p = a.center, q = b.center;
        for (int i = 0; i < 3000; ++i) {
            q = Project(b, p);
            p = Project(a, q);
        }
        const float d = glm::distance(p, q);
        // A distance in this band may be a small real gap or a touching pair not yet converged, so
        // the reference has no answer to compare with.
        if (d > 1e-5f && d < 5e-3f) continue;  // converging too slowly to call
        EXPECT_EQ(ShapesOverlap(a, b), d <= 1e-5f) << "trial " << trial << " distance " << d;
        ++checked;
    }
    EXPECT_GT(checked, 450);
}

TEST(Geometry, ShapesScaleWithTheirMatrix) {
    // The local centre goes through the matrix as well: 1 + 2 * 0.5 = 2 on X. The half extents
    // become 0.5 * 2 = 1 and 0.5 * 3 = 1.5.
    const WorldShape box = MakeBoxShape(Pose({1, 0, 0}, {0, 0, 0}, {2, -3, 1}), {0.5f, 0, 0}, {1, 1, 1});
    EXPECT_NEAR(box.center.x, 2.0f, 1e-5f);
    EXPECT_NEAR(box.halfExtents.x, 1.0f, 1e-5f);
    EXPECT_NEAR(box.halfExtents.y, 1.5f, 1e-5f);  // negative scale counts as positive
    const WorldShape sphere = MakeSphereShape(Pose({0, 0, 0}, {0, 0, 0}, {1, 4, 2}), {0, 0, 0}, 0.5f);
    // A sphere stays round under uneven scale and takes the largest factor: 0.5 * 4 = 2.
    EXPECT_NEAR(sphere.radius, 2.0f, 1e-5f);
    // A capsule along Z, scaled 2 on its axis and 0.5 sideways: radius 0.25, height 4.
    const WorldShape capsule =
        MakeCapsuleShape(Pose({0, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 2}), {0, 0, 0}, 0.5f, 2, 2);
    EXPECT_NEAR(capsule.radius, 0.25f, 1e-5f);
    EXPECT_NEAR(glm::distance(capsule.p0, capsule.p1), 4.0f - 0.5f, 1e-4f);
    // Shorter than its caps: a sphere.
    const WorldShape ball = Capsule({0, 0, 0}, 1.0f, 1.0f);
    EXPECT_EQ(ball.p0, ball.p1);
}

TEST(Geometry, SegmentBoxDistanceMatchesDenseSampling) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-3, 3), size(0.2f, 2.5f), angle(0, 360);
    for (int trial = 0; trial < 300; ++trial) {
        const WorldShape box = Box({pos(rng), pos(rng), pos(rng)}, {size(rng), size(rng), size(rng)},
                                   {angle(rng), angle(rng), angle(rng)});
        const glm::vec3 a(pos(rng), pos(rng), pos(rng)), b(pos(rng), pos(rng), pos(rng));
        float t;
        const float exact = SegmentBoxDistanceSquared(a, b, box, t);
        float sampled = std::numeric_limits<float>::max();
        const int samples = 4000;
        for (int i = 0; i <= samples; ++i) {
            float unused;
            const glm::vec3 p = a + (b - a) * (static_cast<float>(i) / samples);
            // Passing p as both ends turns the segment query into a point query, so the function
            // must also cope with a segment of zero length.
            sampled = std::min(sampled, SegmentBoxDistanceSquared(p, p, box, unused));
        }
        EXPECT_LE(exact, sampled + 1e-4f) << trial;
        // Distance to the box changes by no more than the point moves, so the true minimum can
        // undercut the samples by at most one step, the segment's length divided by 4000. This
        // holds for distances, not their squares, hence the roots.
        EXPECT_GE(std::sqrt(exact), std::sqrt(sampled) - glm::distance(a, b) / samples - 1e-4f) << trial;
        const glm::vec3 q = a + (b - a) * t;
        float unused;
        // The returned t is judged by the distance at its point, not by its value, since a segment
        // parallel to a face or passing through the box has many equally near points.
        EXPECT_NEAR(SegmentBoxDistanceSquared(q, q, box, unused), exact, 1e-3f) << trial;
    }
}

TEST(Geometry, Raycasts) {
    struct Case {
        const char* name;
        WorldShape shape;
        glm::vec3 origin, direction;
        bool hit;
        float distance;
        glm::vec3 normal;
    };
    // A ray that starts inside a shape reports no hit. The turned box has its corner at z = 5 -
    // 1.414, and 0.1 to the side its 45 degree face lies 0.1 further back, at about 3.686. The
    // standing capsule's tip is at 1 + 0.5 = 1.5, so a ray from y = 10 travels 8.5.
    const Case cases[] = {
        {"sphere front", Sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, true, 4, {0, 0, -1}},
        {"sphere miss", Sphere({0, 0, 5}, 1), {0, 1.1f, 0}, {0, 0, 1}, false, 0, {}},
        {"sphere behind", Sphere({0, 0, -5}, 1), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"inside sphere", Sphere({0, 0, 0}, 1), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"box face", Box({0, 0, 5}, {2, 2, 2}), {0, 0, 0}, {0, 0, 1}, true, 4, {0, 0, -1}},
        {"box from above", Box({0, 0, 0}, {2, 2, 2}), {0, 10, 0}, {0, -1, 0}, true, 9, {0, 1, 0}},
        // Turned 45 degrees its corner points at the ray's line; just right of the corner the ray
        // hits the face turned to +X and -Z.
        {"turned box face",
         Box({0, 0, 5}, {2, 2, 2}, {0, 45, 0}),
         {0.1f, 0, 0},
         {0, 0, 1},
         true,
         5 - std::sqrt(2.0f) + 0.1f,
         glm::normalize(glm::vec3(1, 0, -1))},
        {"box miss", Box({0, 0, 5}, {2, 2, 2}), {1.1f, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"inside box", Box({0, 0, 0}, {2, 2, 2}), {0, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"capsule side", Capsule({0, 0, 5}, 0.5f, 3), {0, 0, 0}, {0, 0, 1}, true, 4.5f, {0, 0, -1}},
        {"capsule cap", Capsule({0, 0, 0}, 0.5f, 3), {0, 10, 0}, {0, -1, 0}, true, 8.5f, {0, 1, 0}},
        {"capsule miss", Capsule({0, 0, 5}, 0.5f, 3), {0.6f, 0, 0}, {0, 0, 1}, false, 0, {}},
    };
    for (const Case& c : cases) {
        float distance = -1;
        glm::vec3 normal(0);
        ASSERT_EQ(RaycastShape(c.shape, c.origin, glm::normalize(c.direction), 100, distance, normal), c.hit)
            << c.name;
        if (!c.hit) continue;
        EXPECT_NEAR(distance, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(glm::distance(normal, c.normal), 0.0f, 1e-4f) << c.name;
        float unused;
        glm::vec3 n;
        EXPECT_FALSE(
            RaycastShape(c.shape, c.origin, glm::normalize(c.direction), c.distance - 0.01f, unused, n))
            << c.name << ": beyond maxDistance";
    }
}

TEST(Geometry, CapsulePenetrationPointsOutOfTheShape) {
    Penetration pen;
    // Standing 0.1 deep in a floor.
    const WorldShape floor = Box({0, -0.5f, 0}, {10, 1, 10});
    // The arguments are the two cap centres and the radius, not a full height. The floor's top is
    // at y = 0 and the lower centre at 0.4, so the depth is 0.5 - 0.4 = 0.1.
    ASSERT_TRUE(CapsulePenetration({0, 0.4f, 0}, {0, 1.4f, 0}, 0.5f, floor, pen));
    EXPECT_NEAR(pen.depth, 0.1f, 1e-5f);
    EXPECT_NEAR(pen.normal.y, 1.0f, 1e-5f);
    // Pushed into a wall on the +X side: the normal points back to -X.
    const WorldShape wall = Box({1, 1, 0}, {1, 4, 4});
    ASSERT_TRUE(CapsulePenetration({0.2f, 0.5f, 0}, {0.2f, 1.5f, 0}, 0.5f, wall, pen));
    EXPECT_NEAR(pen.normal.x, -1.0f, 1e-5f);
    EXPECT_NEAR(pen.depth, 0.2f, 1e-5f);
    // The segment deep inside a wide box: out through the nearest face, the whole capsule cleared.
    ASSERT_TRUE(CapsulePenetration({0.8f, 0.5f, 0}, {0.8f, 1.5f, 0}, 0.5f, wall, pen));
    EXPECT_NEAR(pen.normal.x, -1.0f, 1e-5f);
    // Leaving takes 0.3 back to the face at x = 0.5 plus the radius 0.5. The far face at x = 1.5
    // would cost 0.7 + 0.5 = 1.2.
    EXPECT_NEAR(pen.depth, 0.8f, 1e-5f);
    EXPECT_FALSE(CapsulePenetration({-0.1f, 0.5f, 0}, {-0.1f, 1.5f, 0}, 0.5f, wall, pen));
}

TEST(BroadPhase, FindsExactlyTheOverlappingPairsOfRandomBoxes) {
    std::mt19937 rng(42);
    for (int round = 0; round < 20; ++round) {
        // Alternate spread-out and clustered scenes so every sweep axis is exercised.
        const float extent = round % 2 ? 40.0f : 8.0f;
        std::uniform_real_distribution<float> pos(-extent, extent), half(0.05f, 2.0f);
        const int n = 50 + round * 20;
        std::vector<Aabb> boxes;
        for (int i = 0; i < n; ++i) {
            // Every third round squeezes the centres' heights to a tenth, giving a flat scene
            // where Y separates few boxes.
            glm::vec3 c(pos(rng), pos(rng) * (round % 3 == 0 ? 0.1f : 1.0f), pos(rng));
            glm::vec3 h(half(rng), half(rng), half(rng));
            boxes.push_back({c - h, c + h});
        }
        boxes.push_back(boxes[3]);                                        // identical
        boxes.push_back({boxes[5].max, boxes[5].max + glm::vec3(1.0f)});  // touching at a corner
        // The reference visits each pair once and stores the lower index first, so FindPairs must
        // return its pairs in that order to match.
        std::set<std::pair<uint32_t, uint32_t>> expected;
        for (uint32_t i = 0; i < boxes.size(); ++i)
            for (uint32_t j = i + 1; j < boxes.size(); ++j)
                if (boxes[i].Overlaps(boxes[j])) expected.insert({i, j});
        BroadPhase broad;
        std::vector<BroadPhase::Pair> pairs;
        broad.FindPairs(boxes, pairs);
        const std::set<std::pair<uint32_t, uint32_t>> found(pairs.begin(), pairs.end());
        EXPECT_EQ(found.size(), pairs.size()) << "no pair twice";
        EXPECT_EQ(found, expected) << "round " << round << " axis " << broad.LastAxis();
    }
}

}  // namespace
