#include "engine/spline/SplinePath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/spline/SplineTestUtil.h"

using Engine::SplineDirection;
using Engine::SplinePath;
using SplineTest::QuarterCircle;
using SplineTest::VecNear;

namespace {

// A winding path with unevenly spaced points, rising a little.
SplinePath Winding() {
    return SplinePath({{0, 0, 0}, {1, 0, 4}, {-2, 0.5f, 9}, {3, 1, 12}, {3.5f, 1, 20}, {0, 0, 26}});
}

TEST(SplinePath, StraightSegmentLengthAndEnds) {
    const SplinePath path({{0, 0, 0}, {0, 0, 10}});
    EXPECT_NEAR(path.Length(), 10.0, 1e-9);
    EXPECT_NEAR(path.CalculateLength(0.25, 0.75), 5.0, 1e-9);
    EXPECT_NEAR(path.CalculateLength(0.75, 0.25), 5.0, 1e-9);
    EXPECT_TRUE(VecNear(path.EvaluatePosition(0.0), {0, 0, 0}, 1e-6f));
    EXPECT_TRUE(VecNear(path.EvaluatePosition(0.5), {0, 0, 5}, 1e-5f));
    EXPECT_TRUE(VecNear(path.EvaluatePosition(1.0), {0, 0, 10}, 1e-6f));
    const Engine::SplineSample s = path.Evaluate(0.3);
    EXPECT_TRUE(VecNear(s.forward, {0, 0, 1}, 1e-6f));
    EXPECT_TRUE(VecNear(s.up, {0, 1, 0}, 1e-6f));
    EXPECT_TRUE(VecNear(s.Right(), {1, 0, 0}, 1e-6f));
    EXPECT_NEAR(std::abs(glm::dot(s.Rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f);
}

TEST(SplinePath, UnevenCollinearPointsStayUniformInPercent) {
    const SplinePath path({{0, 0, 0}, {0, 0, 1}, {0, 0, 1.5f}, {0, 0, 10}});
    EXPECT_NEAR(path.Length(), 10.0, 1e-6);
    for (int i = 0; i <= 20; ++i) {
        const double p = i / 20.0;
        EXPECT_TRUE(VecNear(path.EvaluatePosition(p), {0, 0, static_cast<float>(10 * p)}, 1e-4f)) << p;
    }
}

TEST(SplinePath, QuarterCircleFromPoints) {
    const float radius = 10.0f;
    const SplinePath path(QuarterCircle(radius, 9));
    EXPECT_NEAR(path.Length(), std::numbers::pi * radius / 2.0, 1e-3 * path.Length());
    const glm::vec3 centre(radius, 0, 0);
    // Every evaluated point lies on the circle, and equal percent steps are equal arc steps.
    glm::vec3 previous = path.EvaluatePosition(0.0);
    for (int i = 1; i <= 40; ++i) {
        const glm::vec3 p = path.EvaluatePosition(i / 40.0);
        EXPECT_NEAR(glm::distance(p, centre), radius, 2e-3f) << i;
        EXPECT_NEAR(glm::distance(p, previous), path.Length() / 40.0, 2e-3) << i;
        previous = p;
    }
    // At an interior control point the direction is the circle's tangent; the road turns right (+X).
    const glm::vec3 mid = path.EvaluatePosition(0.5);
    const glm::vec3 tangent = glm::normalize(glm::cross(glm::vec3(0, 1, 0), centre - mid));
    EXPECT_TRUE(VecNear(path.EvaluateDirection(0.5), -tangent, 1e-3f));
    // The ends run along the arc (not along the first and last chords): a quarter turn turns by 90 degrees.
    EXPECT_TRUE(VecNear(path.EvaluateDirection(0.0), {0, 0, 1}, 2e-3f));
    EXPECT_TRUE(VecNear(path.EvaluateDirection(1.0), {1, 0, 0}, 2e-3f));
}

TEST(SplinePath, EndsAreTheFirstAndLastControlPoints) {
    const SplinePath path = Winding();
    EXPECT_TRUE(VecNear(path.EvaluatePosition(0.0), path.Points().front(), 1e-5f));
    EXPECT_TRUE(VecNear(path.EvaluatePosition(1.0), path.Points().back(), 1e-5f));
    // Out-of-range percents clamp on an open path.
    EXPECT_TRUE(VecNear(path.EvaluatePosition(-0.5), path.Points().front(), 1e-5f));
    EXPECT_TRUE(VecNear(path.EvaluatePosition(1.5), path.Points().back(), 1e-5f));
}

TEST(SplinePath, PassesThroughEveryControlPoint) {
    const SplinePath path = Winding();
    for (const glm::vec3& point : path.Points()) {
        const double p = path.Project(point);
        EXPECT_TRUE(VecNear(path.EvaluatePosition(p), point, 1e-4f));
    }
}

TEST(SplinePath, TravelByDistance) {
    const SplinePath path = Winding();
    const double length = path.Length();
    struct Case {
        double start, distance;
        SplineDirection direction;
        double expected;
    };
    const Case cases[] = {
        {0.0, 3.0, SplineDirection::Forward, 3.0 / length},
        {0.5, 2.0, SplineDirection::Backward, 0.5 - 2.0 / length},
        {0.5, -2.0, SplineDirection::Forward, 0.5 - 2.0 / length},
        {0.9, length, SplineDirection::Forward, 1.0},  // stops at the end
        {0.1, length, SplineDirection::Backward, 0.0},
        {0.4, 0.0, SplineDirection::Forward, 0.4},
    };
    for (const Case& c : cases) {
        const double reached = path.Travel(c.start, c.distance, c.direction);
        EXPECT_NEAR(reached, c.expected, 1e-12) << c.start << " " << c.distance;
    }
    // Round trips, and the travelled distance is the arc length between the two percents.
    for (double start : {0.0, 0.2, 0.61}) {
        const double there = path.Travel(start, 5.5);
        EXPECT_NEAR(path.Travel(there, 5.5, SplineDirection::Backward), start, 1e-12);
        EXPECT_NEAR(path.CalculateLength(start, there), 5.5, 1e-9);
        // Arc length measured along the curve itself between the evaluated points agrees.
        double walked = 0.0;
        glm::vec3 prev = path.EvaluatePosition(start);
        for (int i = 1; i <= 200; ++i) {
            const glm::vec3 p = path.EvaluatePosition(start + (there - start) * i / 200.0);
            walked += glm::distance(prev, p);
            prev = p;
        }
        EXPECT_NEAR(walked, 5.5, 1e-3);
    }
}

TEST(SplinePath, ClosedLoopWraps) {
    SplinePath path({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    ASSERT_TRUE(path.IsLoop());
    EXPECT_TRUE(VecNear(path.EvaluatePosition(0.0), {0, 0, 0}, 1e-5f));
    EXPECT_TRUE(VecNear(path.EvaluatePosition(1.0), {0, 0, 0}, 1e-5f));
    EXPECT_TRUE(VecNear(path.EvaluatePosition(1.25), path.EvaluatePosition(0.25), 1e-5f));
    EXPECT_NEAR(path.Travel(0.9, 0.2 * path.Length()), 0.1, 1e-9);
    EXPECT_NEAR(path.Travel(0.1, 0.2 * path.Length(), SplineDirection::Backward), 0.9, 1e-9);
    // The loop is smooth at its seam.
    EXPECT_TRUE(VecNear(path.EvaluateDirection(0.0), path.EvaluateDirection(1.0), 1e-5f));
    // A repeated first point at the end of a closed list is the same loop.
    SplinePath repeated({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}}, true);
    EXPECT_NEAR(repeated.Length(), path.Length(), 1e-9);
    // Opening it drops the closing segment.
    path.SetClosed(false);
    EXPECT_FALSE(path.IsLoop());
    EXPECT_LT(path.Length(), repeated.Length() - 5.0);
    EXPECT_TRUE(VecNear(path.EvaluatePosition(1.0), {0, 0, 10}, 1e-5f));
}

TEST(SplinePath, ProjectFindsNearestPercent) {
    const SplinePath path = Winding();
    for (double p : {0.0, 0.07, 0.33, 0.5, 0.81, 1.0}) {
        const Engine::SplineSample s = path.Evaluate(p);
        EXPECT_NEAR(path.Project(s.position), p, 1e-6) << p;
        // Off to the side (closer than the curvature radius) still projects onto the same percent.
        EXPECT_NEAR(path.Project(s.position + s.Right() * 0.3f + s.up * 0.2f), p, 1e-4) << p;
    }
    // Anywhere around the path, no densely sampled point of the path is nearer than the projection.
    std::vector<glm::vec3> dense;
    for (int i = 0; i <= 4000; ++i)
        dense.push_back(path.EvaluatePosition(i / 4000.0));
    for (float x = -4; x <= 5; x += 1.5f) {
        for (float z = -2; z <= 28; z += 2.5f) {
            const glm::vec3 q(x, 0.8f, z);
            const float projected = glm::distance(q, path.EvaluatePosition(path.Project(q)));
            float brute = 1e9f;
            for (const glm::vec3& d : dense)
                brute = std::min(brute, glm::distance(q, d));
            EXPECT_LE(projected, brute + 1e-4f) << x << " " << z;
        }
    }
    EXPECT_NEAR(path.Project({0, 0, -5}), 0.0, 1e-9);
    EXPECT_NEAR(path.Project({0, 0, 40}), 1.0, 1e-9);
}

TEST(SplinePath, FrameIsOrthonormalAndKeepsUp) {
    SplinePath path = Winding();
    for (int i = 0; i <= 10; ++i) {
        const Engine::SplineSample s = path.Evaluate(i / 10.0);
        EXPECT_NEAR(glm::length(s.forward), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(s.forward, s.up), 0.0f, 1e-5f);
        EXPECT_NEAR(s.Right().y, 0.0f, 1e-5f);  // no roll about the path
        EXPECT_GT(s.up.y, 0.9f);
        EXPECT_TRUE(VecNear(s.Rotation() * glm::vec3(0, 0, 1), s.forward, 1e-5f));
        EXPECT_TRUE(VecNear(s.Rotation() * glm::vec3(0, 1, 0), s.up, 1e-5f));
    }
    // A vertical path still gets a valid frame.
    const SplinePath up({{0, 0, 0}, {0, 5, 0}});
    const Engine::SplineSample s = up.Evaluate(0.5);
    EXPECT_TRUE(VecNear(s.forward, {0, 1, 0}, 1e-6f));
    EXPECT_NEAR(glm::dot(s.forward, s.up), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(s.up), 1.0f, 1e-6f);
}

TEST(SplinePath, SampleCountBarelyChangesLength) {
    SplinePath path = Winding();
    const double reference = path.Length();
    for (int samples : {1, 4, 64}) {
        path.SetSamplesPerSegment(samples);
        EXPECT_EQ(path.SamplesPerSegment(), samples);
        EXPECT_NEAR(path.Length(), reference, 1e-3 * reference) << samples;
        EXPECT_TRUE(VecNear(path.EvaluatePosition(1.0), path.Points().back(), 1e-5f));
    }
    path.SetSamplesPerSegment(0);
    EXPECT_EQ(path.SamplesPerSegment(), SplinePath::kMinSamplesPerSegment);
    path.SetSamplesPerSegment(100000);
    EXPECT_EQ(path.SamplesPerSegment(), SplinePath::kMaxSamplesPerSegment);
}

TEST(SplinePath, DegeneratePointLists) {
    const SplinePath empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.Length(), 0.0);
    EXPECT_TRUE(VecNear(empty.EvaluatePosition(0.5), {0, 0, 0}, 0.0f));
    EXPECT_EQ(empty.Travel(0.3, 10.0), 0.3);
    EXPECT_EQ(empty.Project({1, 2, 3}), 0.0);

    const SplinePath single({{1, 2, 3}, {1, 2, 3}});
    EXPECT_FALSE(single.IsValid());
    EXPECT_TRUE(VecNear(single.EvaluatePosition(0.7), {1, 2, 3}, 0.0f));
    EXPECT_TRUE(VecNear(single.EvaluateDirection(0.7), {0, 0, 1}, 1e-6f));

    // Repeated points are merged, so the curve has no zero-length segment to stall on.
    const SplinePath repeated({{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 10}});
    EXPECT_EQ(repeated.SegmentCount(), 2);
    EXPECT_EQ(repeated.Points().size(), 4u);
    EXPECT_NEAR(repeated.Length(), 10.0, 1e-6);
    EXPECT_TRUE(VecNear(repeated.EvaluateDirection(0.5), {0, 0, 1}, 1e-5f));

    // Non-finite input is ignored rather than poisoning the curve.
    const SplinePath withNan({{0, 0, 0}, {NAN, 0, 0}, {0, 0, 4}});
    EXPECT_NEAR(withNan.Length(), 4.0, 1e-6);
    EXPECT_TRUE(VecNear(withNan.EvaluatePosition(NAN), {0, 0, 0}, 1e-6f));
}

}  // namespace
