#include "engine/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Engine {

namespace {
float Angle(const glm::vec3& u, const glm::vec3& v) {
    const float d = glm::length(u) * glm::length(v);
    if (d < 1e-8f) return 0.0f;
    return std::acos(std::clamp(glm::dot(u, v) / d, -1.0f, 1.0f));
}

// Rotation taking direction `from` onto `to` (both non-zero).
glm::quat FromTo(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 f = glm::normalize(from);
    const glm::vec3 t = glm::normalize(to);
    const float d = glm::dot(f, t);
    if (d > 0.99999f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (d < -0.99999f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), f);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), f);
        return glm::angleAxis(3.14159265f, glm::normalize(axis));
    }
    return glm::rotation(f, t);
}
}  // namespace

void SolveTwoBoneIK(TwoBoneChain& c, const glm::vec3& target, const glm::vec3& pole) {
    const float upper = glm::length(c.mid - c.root);
    const float lower = glm::length(c.end - c.mid);
    if (upper < 1e-5f || lower < 1e-5f) return;
    const float reach =
        std::clamp(glm::length(target - c.root), std::abs(upper - lower) + 1e-3f, upper + lower - 1e-3f);

    // 1. The middle joint: its interior angle makes the root-to-end distance `reach`.
    const glm::vec3 toRoot = c.root - c.mid;
    const glm::vec3 toEnd = c.end - c.mid;
    const float current = Angle(toRoot, toEnd);
    const float wanted = std::acos(
        std::clamp((upper * upper + lower * lower - reach * reach) / (2.0f * upper * lower), -1.0f, 1.0f));
    glm::vec3 axis = glm::cross(toRoot, toEnd);
    if (glm::dot(axis, axis) < 1e-8f) {
        // Straight limb: bend in the plane of the limb and the pole, the middle joint towards the pole.
        axis = glm::cross(toRoot, pole);
        if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(toRoot, glm::vec3(1, 0, 0));
        axis = -axis;
    }
    axis = glm::normalize(axis);
    // Turning the end segment about cross(toRoot, toEnd) by a positive angle opens the joint.
    const glm::quat bend = glm::angleAxis(wanted - current, axis);
    c.midRotation = bend * c.midRotation;
    c.endRotation = bend * c.endRotation;
    c.end = c.mid + bend * toEnd;

    // 2. The root: swing the whole limb so that the end lies on the line to the target.
    if (glm::length(target - c.root) > 1e-5f) {
        const glm::quat swing = FromTo(c.end - c.root, target - c.root);
        c.rootRotation = swing * c.rootRotation;
        c.midRotation = swing * c.midRotation;
        c.endRotation = swing * c.endRotation;
        c.mid = c.root + swing * (c.mid - c.root);
        c.end = c.root + swing * (c.end - c.root);
    }
}

}  // namespace Engine
