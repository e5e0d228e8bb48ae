/*
 * Runs the pad on one countdown, `_time`, which entering loads with the lead time and each tick
 * reloads with the tick interval.
 */
#include "arcade/ActivationArea.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

MM_REFLECT(ArcadeIdle::Scripts::ActivationArea, "ActivationArea") {
    using T = ArcadeIdle::Scripts::ActivationArea;
    type.Base<Engine::Component>()
        .Field("tutorialAnimation", &T::tutorialAnimation)
        .Field("triggerDuration", &T::triggerDuration)
        .Field("activationDuration", &T::activationDuration);
}

namespace ArcadeIdle::Scripts {

void ActivationArea::OnTriggerEnter(Engine::Collider& other) {
    if (!other.gameObject->CompareTag(Player)) return;
    _isActive = true;
    _time = activationDuration;
    _activateEventTriggered = false;
    areaTriggered.Raise(&other);
}

void ActivationArea::OnTriggerExit(Engine::Collider& other) {
    if (!other.gameObject->CompareTag(Player)) return;
    // Raised before the flag is cleared, so handlers still see IsActive() as true. An exit without
    // a stay raises nothing.
    if (_isActive) areaDeActivated.Raise();
    _isActive = false;
}

void ActivationArea::Update() {
    // A negative duration leaves `_time` below zero and stops the ticks; a duration of zero ticks
    // every frame.
    if (!_isActive || _time < 0.0f) return;
    _time -= Engine::Time::DeltaTime();
    if (_time > 0.0f) return;
    if (!_activateEventTriggered) {
        _activateEventTriggered = true;
        areaActivated.Raise();
    }
    areaUpdate.Raise();
    // Overshoot is dropped, so a frame gives at most one tick. With the defaults and 0.25 s
    // frames, 0.3 falls to 0.05, then to -0.2, which ticks.
    _time = triggerDuration;
}

void ActivationArea::PlayTutorialAnimation() {
    Engine::Transform* pointer = tutorialAnimation.Get();
    if (!pointer) return;
    pointer->gameObject->SetActive(true);
    // A second tween would start from the already raised position and shift the bobbing upwards.
    if (_tutorialTween.IsActive()) return;
    _tutorialTween = Engine::DOLocalMoveY(pointer, pointer->LocalPosition().y + 0.5f, 0.5f)
                         .SetEase(Engine::Ease::InOutSine)
                         .SetLoops(-1, Engine::LoopType::Yoyo);
}

}  // namespace ArcadeIdle::Scripts
