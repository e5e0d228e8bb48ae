#pragma once
// Shared helpers of the spline tests.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <numbers>
#include <vector>

namespace SplineTest {

inline ::testing::AssertionResult VecNear(const glm::vec3& actual, const glm::vec3& expected,
                                          float tolerance) {
    if (glm::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance
           << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

/// Points on a quarter circle of `radius` around the origin in the XZ plane, from (0,0,0) turning right.
inline std::vector<glm::vec3> QuarterCircle(float radius, int points) {
    std::vector<glm::vec3> out;
    // Centre at (radius, 0, 0): the arc starts at the origin heading +Z and ends heading +X.
    for (int i = 0; i < points; ++i) {
        const double a = (std::numbers::pi / 2.0) * i / (points - 1);
        out.emplace_back(radius - radius * std::cos(a), 0.0f, radius * std::sin(a));
    }
    return out;
}

}  // namespace SplineTest
