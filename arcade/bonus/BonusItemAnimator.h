#pragma once
// The look of a bonus item on its pad: its model hovers and turns slowly so it reads as a pick-up from
// the camera's height. The state "MoneyCase" (played by the money case on its reward) throws the `lid`
// open and pops the model up; the idle motion stops then.

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ArcadeIdle::Scripts::BonusItems {

class BonusItemAnimator : public Engine::Component {
public:
    /// Height of the hover, units above and below the rest position.
    float bobHeight = 0.08f;
    /// Seconds of one hover up and down.
    float bobPeriod = 1.8f;
    /// Degrees per second of the slow turn.
    float spinSpeed = 40.0f;
    /// The part "MoneyCase" opens (may be empty).
    Engine::Ref<Engine::Transform> lid;
    /// Local Euler degrees the lid turns by when opened.
    glm::vec3 lidOpen{-110.0f, 0.0f, 0.0f};

    /// Plays a state from its start on `layer` 0: "MoneyCase" opens the case; others are ignored.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    /// True once "MoneyCase" was played.
    bool Opened() const { return _opened; }

    void Awake() override;
    void Update() override;

private:
    glm::vec3 _rest{0.0f};
    float _time = 0.0f;
    float _angle = 0.0f;
    bool _opened = false;
};

}  // namespace ArcadeIdle::Scripts::BonusItems
