#pragma once
// Bends a rigged character's arms so that its hands hold targets, optionally plants its feet on targets
// and turns its head towards a look target, through its Animator's IK goals on every animation pass.
//
// SetActive switches at once whether goals are applied; the hands' position weights then blend to 1
// (on) or 0 (off) over 0.75 s after 0.15 s. Switched off, nothing is applied and the animation plays
// unbent. A hand without a target is left to the animation.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Animator;
}

namespace Tools {

class IKHandler : public Engine::Component {
public:
    /// The animator whose goals are set; found on this object or its children when it first runs.
    Engine::Ref<Engine::Animator> animator;
    /// Drive the hands.
    bool ikHandActive = true;
    /// Drive the feet.
    bool ikFootActive = false;
    float handRotationWeight = 0.1f;
    float leftHandPositionWeight = 0.25f;
    float rightHandPositionWeight = 0.25f;
    float leftFootPositionWeight = 1.0f;
    float rightFootPositionWeight = 1.0f;
    Engine::Ref<Engine::Transform> rightHandTarget;
    Engine::Ref<Engine::Transform> leftHandTarget;
    Engine::Ref<Engine::Transform> rightFootTarget;
    Engine::Ref<Engine::Transform> leftFootTarget;
    Engine::Ref<Engine::Transform> lookTarget;
    /// The hand bones (found from the animator's rig when it first runs).
    Engine::Ref<Engine::Transform> leftHand;
    Engine::Ref<Engine::Transform> rightHand;
    /// The layers feet may stand on (set in the scene).
    Engine::LayerMask layerMask;
    /// The feet's starting local rotations, Euler degrees.
    glm::vec3 leftFootRotation{0.0f};
    glm::vec3 rightFootRotation{0.0f};
    Engine::Ref<Engine::Transform> rightFootTransform;
    Engine::Ref<Engine::Transform> leftFootTransform;
    /// Height of each foot bone above the character's ground on the last pass.
    float rightDistanceToGround = 0.0f;
    float leftDistanceToGround = 0.0f;
    /// The hand targets' starting local heights.
    float leftHeight = 0.0f;
    float rightHeight = 0.0f;
    /// Goals are applied.
    bool isActive = false;

    /// Switches the handler on or off (see above).
    void SetActive(bool on);

    /// Remembers the targets' heights, finds the animator and the bones, and follows its passes.
    void Start() override;
    void OnDestroy() override;

private:
    void OnAnimatorIK();

    Engine::Tween _weightTween;
    bool _started = false;
};

}  // namespace Tools
