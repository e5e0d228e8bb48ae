/*
 * Turns named triggers into tweens on one body transform. Awake stores the rest pose, and
 * SetTrigger returns the body to it before starting the next motion, so motions never add up.
 * Position and tilt run in separate tweens, which lets "Move" play both at once.
 */
#include "runner/finish/EndGirlAnimator.h"

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Game::EndGirlAnimator, "EndGirlAnimator") {
    type.Base<Engine::Component>().Field("body", &Game::EndGirlAnimator::body);
}

namespace Game {

void EndGirlAnimator::Awake() {
    // Must run before the first SetTrigger, which would otherwise move the body to a zero pose.
    Engine::Transform* b = Body();
    _restPosition = b->LocalPosition();
    _restEuler = b->LocalEulerAngles();
}

Engine::Transform* EndGirlAnimator::Body() const {
    return body ? body.Get() : transform;
}

bool EndGirlAnimator::IsTriggerSet(std::string_view name) const {
    return _set.find(name) != _set.end();
}

void EndGirlAnimator::ResetTrigger(std::string_view name) {
    auto it = _set.find(name);
    if (it != _set.end()) _set.erase(it);
}

void EndGirlAnimator::SetTrigger(std::string_view name) {
    if (name != Rotate && name != Move && name != Idle && name != Win && name != Lose) {
        Engine::Log::Error("EndGirlAnimator on '", gameObject->Path(), "': no trigger named '", name, "'");
        return;
    }
    // Triggers pile up in the set: firing a new one does not clear the earlier ones, only
    // ResetTrigger does.
    _set.emplace(name);
    _lastTrigger = std::string(name);
    // Both tweens stop before the pose is reset, since a running one would overwrite it.
    _motion.Kill();
    _tilt.Kill();
    Engine::Transform* b = Body();
    b->SetLocalPosition(_restPosition);
    b->SetLocalEulerAngles(_restEuler);
    // Four yoyo loops of 0.375 s swing out and back twice in 1.5 s and end at rest.
    if (name == Rotate) {
        _tilt = Engine::DOLocalRotate(b, _restEuler + glm::vec3(0.0f, 0.0f, 6.0f), 0.375f)
                    .SetLoops(4, Engine::LoopType::Yoyo)
                    .SetEase(Engine::Ease::InOutSine);
    } else if (name == Move) {
        // The bob repeats every 0.6 s and the sway every 1.2 s, so there are two bobs per sway.
        _motion = Engine::DOLocalMoveY(b, _restPosition.y + 0.06f, 0.3f)
                      .SetLoops(-1, Engine::LoopType::Yoyo)
                      .SetEase(Engine::Ease::InOutSine);
        _tilt = Engine::DOLocalRotate(b, _restEuler + glm::vec3(0.0f, 0.0f, 4.0f), 0.6f)
                    .SetLoops(-1, Engine::LoopType::Yoyo)
                    .SetEase(Engine::Ease::InOutSine);
    } else if (name == Win) {
        // Six loops make three hops in 1.32 s, landing at rest height.
        _motion = Engine::DOLocalMoveY(b, _restPosition.y + 0.35f, 0.22f)
                      .SetLoops(6, Engine::LoopType::Yoyo)
                      .SetEase(Engine::Ease::OutQuad);
    } else if (name == Lose) {
        // No loops, so the body stays tilted until the next trigger.
        _tilt = Engine::DOLocalRotate(b, _restEuler + glm::vec3(20.0f, 0.0f, 0.0f), 0.5f);
    }
    // Idle: the rest pose set above.
}

}  // namespace Game
