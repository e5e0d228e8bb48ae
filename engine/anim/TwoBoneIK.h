#pragma once
// Analytic two-bone inverse kinematics (shoulder-elbow-hand, hip-knee-foot) in one space.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

struct TwoBoneChain {
    glm::vec3 root{0.0f}, mid{0.0f}, end{0.0f};  ///< joint positions
    glm::quat rootRotation{1.0f, 0.0f, 0.0f, 0.0f}, midRotation{1.0f, 0.0f, 0.0f, 0.0f},
        endRotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< joint orientations in the same space
};

/// Bends `chain` so that its end reaches `target` (or the nearest point of the reachable sphere): the
/// middle joint sets the distance by the law of cosines, then the root swings the limb onto the target.
/// The bend keeps its current plane; a straight limb bends towards `pole` (the way the middle joint
/// should point). Positions and orientations of all three joints are updated.
void SolveTwoBoneIK(TwoBoneChain& chain, const glm::vec3& target, const glm::vec3& pole);

}  // namespace Engine
