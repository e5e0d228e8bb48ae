#pragma once
// The pop-in of a panel's parts: each animated transform in turn scales up from 0 to its own scale with
// an out-back ease, the next one `delayBetweenAnimations` later; the last one takes 1.5 times as long.
// The callback comes individualAnimationDuration + delayBetweenAnimations × count seconds after the
// start (game time). The animated transforms and their scales are taken once, on the first pop-in.

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace UI {

class PanelAnimator : public Engine::Component {
public:
    /// Seconds each transform takes to grow (the last one 1.5 times this).
    float individualAnimationDuration = 0.4f;
    /// Seconds between the starts of two transforms.
    float delayBetweenAnimations = 0.2f;
    /// Takes the direct children that carry an image or a text as the animated transforms.
    bool autoSelectAnimatedObjects = true;
    /// The transforms that pop in, in order (filled on the first pop-in when autoSelectAnimatedObjects).
    std::vector<Engine::Ref<Engine::Transform>> animatedTransforms;

    /// Raised after the callback of every pop-in.
    Engine::Event<> OnAnimationFinished;

    /// Plays the pop-in; `onComplete` (may be empty) runs when it is over. A pop-in started while one
    /// plays restarts the scales; both callbacks still come, each at its own time.
    void AnimatePanelOpen(std::function<void()> onComplete);

private:
    void SetTransforms();

    std::vector<glm::vec3> _animatedTransformOriginalScales;
    bool _didSetTransforms = false;
};

}  // namespace UI
