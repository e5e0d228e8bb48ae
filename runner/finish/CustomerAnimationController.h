#pragma once
// A finish customer's animations. The customer models are built from primitives and have no animator
// states, so the named triggers and blends are kept here as parameters and each trigger is played as a
// procedural motion of `body`: a bob while walking, a hop when happy, a slump when sad, a nod when talking.

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace Game {

class CustomerAnimationController : public Engine::Component {
public:
    // Parameter names of the customer's animations.
    static constexpr std::string_view Walk = "Walk";
    static constexpr std::string_view Idle = "Idle";
    static constexpr std::string_view IdleBlend = "IdleBlend";
    static constexpr std::string_view Happy = "Happy";
    static constexpr std::string_view HappyBlend = "HappyBlend";
    static constexpr std::string_view Sad = "Sad";
    static constexpr std::string_view SadBlend = "SadBlend";
    static constexpr std::string_view Talk = "Talk";
    static constexpr std::string_view TalkBlend = "TalkBlend";

    /// The part of the model that moves (the whole customer when empty).
    Engine::Ref<Engine::Transform> body;

    /// Idle: "IdleBlend" drawn from 0, 1/3, 2/3, 1, then the "Idle" trigger.
    void AnimateIdle();
    /// Walk: the "Walk" trigger.
    void AnimateWalk();
    /// Happy: "HappyBlend" drawn from 0, 1/3, 2/3, 1, then the "Happy" trigger.
    void AnimateHappy();
    /// Sad: "SadBlend" drawn from 0, 1/3, 2/3, 1, then the "Sad" trigger.
    void AnimateSad();
    /// Talk: "TalkBlend" drawn from 0 and 1, then the "Talk" trigger.
    void AnimateTalk();
    /// Clears a pending "Idle" trigger.
    void ResetIdle();

    /// The last value of a blend parameter (0 before it was set).
    float GetFloat(std::string_view name) const;
    /// The last trigger fired ("" before any).
    const std::string& LastTrigger() const { return _lastTrigger; }
    /// True while the "Idle" trigger is set and not cleared.
    bool IsIdleTriggerSet() const { return _idleSet; }

    void Awake() override;

private:
    void SetTrigger(std::string_view name);
    float DrawQuarterBlend() const;
    Engine::Transform* Body() const;

    std::map<std::string, float, std::less<>> _floats;
    std::string _lastTrigger;
    bool _idleSet = false;
    glm::vec3 _restPosition{0.0f};
    glm::vec3 _restEuler{0.0f};
    Engine::Tween _motion;
    Engine::Tween _tilt;
};

}  // namespace Game
