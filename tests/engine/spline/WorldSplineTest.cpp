#include "engine/spline/WorldSpline.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "tests/engine/spline/SplineTestUtil.h"

using Engine::SplinePath;
using Engine::WorldSpline;
using SplineTest::QuarterCircle;
using SplineTest::VecNear;

namespace {

glm::mat4 TurnAboutUp(float degrees, const glm::vec3& position) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), position), glm::radians(degrees), glm::vec3(0, 1, 0));
}

TEST(WorldSpline, RebuildAfterTurnMatchesRotatedPoints) {
    WorldSpline spline(SplinePath(QuarterCircle(10.0f, 7)));
    const SplinePath& local = spline.Local();
    const glm::mat4 turn = TurnAboutUp(90.0f, {5, 0, 3});

    // Until rebuilt, the world path keeps the samples of the old transform.
    spline.SetLocalToWorld(turn);
    EXPECT_TRUE(VecNear(spline.World().EvaluatePosition(1.0), local.EvaluatePosition(1.0), 1e-6f));

    spline.Rebuild();
    EXPECT_NEAR(spline.World().Length(), local.Length(), 1e-6 * local.Length());
    for (int i = 0; i <= 20; ++i) {
        const double p = i / 20.0;
        const glm::vec3 expected = glm::vec3(turn * glm::vec4(local.EvaluatePosition(p), 1.0f));
        EXPECT_TRUE(VecNear(spline.World().EvaluatePosition(p), expected, 1e-4f)) << p;
        const glm::vec3 expectedDir = glm::mat3(turn) * local.EvaluateDirection(p);
        EXPECT_TRUE(VecNear(spline.World().EvaluateDirection(p), expectedDir, 1e-5f)) << p;
    }
    // A 90 degree turn about up sends the local +Z start direction to +X.
    EXPECT_TRUE(VecNear(spline.World().EvaluateDirection(0.0), {1, 0, 0}, 1e-2f));
    EXPECT_TRUE(VecNear(spline.World().EvaluatePosition(0.0), {5, 0, 3}, 1e-5f));
}

TEST(WorldSpline, JoinedPieceStartsWhereThePreviousEnds) {
    // Two road pieces authored from their own origin heading +Z; the second is placed at the first's end
    // and turned about up by the signed angle from its start direction to the first's end direction.
    WorldSpline first(SplinePath(QuarterCircle(8.0f, 6)), TurnAboutUp(30.0f, {2, 0, -4}));
    WorldSpline second(SplinePath({{0, 0, 0}, {0, 0, 6}, {1, 0, 12}}));
    const glm::vec3 endPoint = first.World().EvaluatePosition(1.0);
    const glm::vec3 endDir = first.World().EvaluateDirection(1.0);
    const glm::vec3 startDir = second.Local().EvaluateDirection(0.0);
    const float angle = std::atan2(glm::cross(startDir, endDir).y, glm::dot(startDir, endDir));
    second.Rebuild(glm::rotate(glm::translate(glm::mat4(1.0f), endPoint), angle, glm::vec3(0, 1, 0)));

    EXPECT_TRUE(VecNear(second.World().EvaluatePosition(0.0), endPoint, 1e-4f));
    EXPECT_TRUE(VecNear(second.World().EvaluateDirection(0.0), endDir, 1e-5f));
    EXPECT_NEAR(second.World().Length(), second.Local().Length(), 1e-6 * second.Local().Length());
}

TEST(WorldSpline, ScaleChangesWorldLengthAndUpFollowsTheTransform) {
    WorldSpline spline(SplinePath({{0, 0, 0}, {0, 0, 10}}));
    spline.Rebuild(glm::scale(glm::mat4(1.0f), {1, 1, 2}));
    EXPECT_NEAR(spline.World().Length(), 20.0, 1e-6);
    EXPECT_NEAR(spline.Local().Length(), 10.0, 1e-6);

    // Tilted 90 degrees about the path's own axis, the frame's up is the transformed local up.
    spline.Rebuild(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1)));
    const Engine::SplineSample s = spline.World().Evaluate(0.5);
    EXPECT_TRUE(VecNear(s.up, {-1, 0, 0}, 1e-5f));
    EXPECT_TRUE(VecNear(s.forward, {0, 0, 1}, 1e-5f));
}

TEST(WorldSpline, SettingsOfTheLocalPathCarryOver) {
    SplinePath local({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true);
    local.SetSamplesPerSegment(5);
    WorldSpline spline(local, TurnAboutUp(45.0f, {1, 2, 3}));
    EXPECT_TRUE(spline.World().IsLoop());
    EXPECT_EQ(spline.World().SamplesPerSegment(), 5);
    EXPECT_NEAR(spline.World().Length(), local.Length(), 1e-6 * local.Length());
}

}  // namespace
