#pragma once
// The points finish model's animator. The model is built from primitives and has no animator states, so
// the named triggers are kept here as parameters and each one plays a procedural motion of `body`: a
// little twirl for "Rotate", a walking sway for "Move", standing still for "Idle", hops for "Win" and a
// slump for "Lose". A new trigger ends the previous motion and starts from the body's rest pose.

#include <set>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace Game {

class EndGirlAnimator : public Engine::Component {
public:
    // Trigger names of the model's animations.
    static constexpr std::string_view Rotate = "Rotate";
    static constexpr std::string_view Move = "Move";
    static constexpr std::string_view Idle = "Idle";
    static constexpr std::string_view Win = "Win";
    static constexpr std::string_view Lose = "Lose";

    /// The part of the model that moves (the whole model when empty).
    Engine::Ref<Engine::Transform> body;

    /// Sets the trigger `name` and plays its motion; an unknown name is logged and ignored.
    void SetTrigger(std::string_view name);
    /// Clears the trigger `name` (its motion, if playing, goes on until the next trigger).
    void ResetTrigger(std::string_view name);
    /// True while the trigger `name` is set and not cleared.
    bool IsTriggerSet(std::string_view name) const;
    /// The last trigger fired ("" before any).
    const std::string& LastTrigger() const { return _lastTrigger; }

    /// Records the body's rest pose.
    void Awake() override;

private:
    Engine::Transform* Body() const;

    std::set<std::string, std::less<>> _set;
    std::string _lastTrigger;
    glm::vec3 _restPosition{0.0f};
    glm::vec3 _restEuler{0.0f};
    Engine::Tween _motion;
    Engine::Tween _tilt;
};

}  // namespace Game
