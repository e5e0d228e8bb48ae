#include "runner/finish/CustomerAnimationController.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"

MM_REFLECT(Game::CustomerAnimationController, "CustomerAnimationController") {
    type.Base<Engine::Component>().Field("body", &Game::CustomerAnimationController::body);
}

namespace Game {

void CustomerAnimationController::Awake() {
    Engine::Transform* b = Body();
    _restPosition = b->LocalPosition();
    _restEuler = b->LocalEulerAngles();
}

Engine::Transform* CustomerAnimationController::Body() const {
    return body ? body.Get() : transform;
}

float CustomerAnimationController::DrawQuarterBlend() const {
    return static_cast<float>(GetWorld().random.Range(0, 4)) / 3.0f;
}

float CustomerAnimationController::GetFloat(std::string_view name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

void CustomerAnimationController::SetTrigger(std::string_view name) {
    _lastTrigger = std::string(name);
    if (name == Idle) _idleSet = true;
    // The previous motion ends where it is; the body settles back to rest under the new one.
    _motion.Kill();
    _tilt.Kill();
    Engine::Transform* b = Body();
    b->SetLocalPosition(_restPosition);
    if (name == Walk) {
        _motion = Engine::DOLocalMoveY(b, _restPosition.y + 0.12f, 0.18f)
                      .SetLoops(-1, Engine::LoopType::Yoyo)
                      .SetEase(Engine::Ease::InOutSine);
        _tilt = Engine::DOLocalRotate(b, _restEuler, 0.15f);
    } else if (name == Happy) {
        const float height = 0.25f + 0.15f * GetFloat(HappyBlend);
        _motion = Engine::DOLocalMoveY(b, _restPosition.y + height, 0.2f)
                      .SetLoops(4, Engine::LoopType::Yoyo)
                      .SetEase(Engine::Ease::OutQuad);
        _tilt = Engine::DOLocalRotate(b, _restEuler, 0.15f);
    } else if (name == Sad) {
        _tilt =
            Engine::DOLocalRotate(b, _restEuler + glm::vec3(18.0f + 8.0f * GetFloat(SadBlend), 0, 0), 0.4f);
    } else if (name == Talk) {
        _tilt =
            Engine::DOLocalRotate(b, _restEuler + glm::vec3(6.0f + 4.0f * GetFloat(TalkBlend), 0, 0), 0.25f)
                .SetLoops(4, Engine::LoopType::Yoyo)
                .SetEase(Engine::Ease::InOutSine);
    } else {
        _tilt = Engine::DOLocalRotate(b, _restEuler, 0.25f);
    }
}

void CustomerAnimationController::AnimateIdle() {
    _floats[std::string(IdleBlend)] = DrawQuarterBlend();
    SetTrigger(Idle);
}

void CustomerAnimationController::AnimateWalk() {
    SetTrigger(Walk);
}

void CustomerAnimationController::AnimateHappy() {
    _floats[std::string(HappyBlend)] = DrawQuarterBlend();
    SetTrigger(Happy);
}

void CustomerAnimationController::AnimateSad() {
    _floats[std::string(SadBlend)] = DrawQuarterBlend();
    SetTrigger(Sad);
}

void CustomerAnimationController::AnimateTalk() {
    _floats[std::string(TalkBlend)] = static_cast<float>(GetWorld().random.Range(0, 2));
    SetTrigger(Talk);
}

void CustomerAnimationController::ResetIdle() {
    _idleSet = false;
}

}  // namespace Game
