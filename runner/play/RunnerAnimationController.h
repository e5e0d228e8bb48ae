#pragma once
// Plays the runner hero's animations: the hero's ground speed blends standing into the run ("MoveSpeed",
// 1 at `runSpeed`), and while a mask sits at `maskPoint` the hold layer raises both hands in front of the
// chest and the hand IK grips the mask's sides; once the mask has left, the arms drop and swing. A won
// level makes the hero jump for joy; the next run starts from the run cycle again.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {
class Animator;
}
namespace Tools {
class IKHandler;
}

namespace Game {

class RunnerAnimationController : public Engine::Component {
public:
    /// The hero's animator ("Animations/Runner": layer 1 holds the hands up).
    Engine::Ref<Engine::Animator> animator;
    /// The hero's hand IK (targets on either side of `maskPoint`).
    Engine::Ref<Tools::IKHandler> ikHandler;
    /// Where the carried mask sits.
    Engine::Ref<Engine::Transform> maskPoint;
    /// Ground speed (units per second) that plays the full run.
    float runSpeed = 3.0f;

    void Start() override;
    void Awake() override;
    void OnDestroy() override;
    /// Measures the speed and follows the mask.
    void LateUpdate() override;

    /// True while the hero holds a mask.
    bool IsHolding() const { return _holding; }

private:
    void OnGameplayFinished(bool success);
    void OnGameplayStarted();

    glm::vec3 _lastPosition{0.0f};
    float _speed = 0.0f;
    float _hold = 0.0f;
    bool _holding = false;
};

}  // namespace Game
