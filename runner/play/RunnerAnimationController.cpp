/*
 * Derives animator input each frame from what the hero actually does: position change gives the
 * run blend, and a PlayerMask found under maskPoint drives the hold layer and hand IK. Because
 * both are polled in LateUpdate, movement and mask code need not notify it; only the start and a
 * won finish arrive as events.
 */
#include "runner/play/RunnerAnimationController.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "game/EventManager.h"
#include "runner/play/PlayerMask.h"
#include "util/ik/IKHandler.h"

MM_REFLECT(Game::RunnerAnimationController, "RunnerAnimationController") {
    using T = Game::RunnerAnimationController;
    type.Base<Engine::Component>()
        .Field("animator", &T::animator)
        .Field("ikHandler", &T::ikHandler)
        .Field("maskPoint", &T::maskPoint)
        .Field("runSpeed", &T::runSpeed);
}

namespace Game {

namespace {
const int kMoveSpeed = Engine::Animator::StringToHash("MoveSpeed");
}

void RunnerAnimationController::Awake() {
    EventManager::GameplayFinished.Subscribe(this, &RunnerAnimationController::OnGameplayFinished);
    EventManager::GameplayStarted.Subscribe(this, &RunnerAnimationController::OnGameplayStarted);
}

void RunnerAnimationController::OnDestroy() {
    EventManager::GameplayFinished.Unsubscribe(this, &RunnerAnimationController::OnGameplayFinished);
    EventManager::GameplayStarted.Unsubscribe(this, &RunnerAnimationController::OnGameplayStarted);
}

void RunnerAnimationController::OnGameplayFinished(bool success) {
    if (Engine::Animator* a = animator.Get(); a && success) a->SetTrigger("Happy");
}

void RunnerAnimationController::OnGameplayStarted() {
    if (Engine::Animator* a = animator.Get()) a->SetTrigger("Idle");
}

void RunnerAnimationController::Start() {
    // Without this the first frame would measure the distance from the world origin.
    _lastPosition = transform->Position();
}

void RunnerAnimationController::LateUpdate() {
    const float dt = Engine::Time::DeltaTime();
    const glm::vec3 now = transform->Position();
    // A frame without elapsed time would divide by zero; the last speed is kept instead.
    if (dt > 0.0f) {
        glm::vec3 moved = now - _lastPosition;
        moved.y = 0.0f;
        // A level rebuild moves the hero far in one frame: that is no running.
        const float v = glm::length(moved) / dt;
        const float measured = v > 60.0f ? 0.0f : v;
        // Closes part of the gap each frame, 0.4 of it at dt = 0.05. The cap at 1 prevents
        // overshoot in frames longer than 0.125 seconds.
        _speed += (measured - _speed) * std::min(1.0f, dt * 8.0f);
    }
    _lastPosition = now;

    const Engine::Transform* spot = maskPoint.Get();
    const bool holding = spot && spot->gameObject->GetComponentInChildren<PlayerMask>() != nullptr;
    // The IK is switched only when the state flips, not every frame.
    if (holding != _holding) {
        _holding = holding;
        if (Tools::IKHandler* ik = ikHandler.Get()) ik->SetActive(holding);
    }
    // The rate of 4 per second fades the arms fully in or out in 0.25 seconds.
    _hold = std::clamp(_hold + (holding ? dt : -dt) * 4.0f, 0.0f, 1.0f);
    if (Engine::Animator* a = animator.Get()) {
        // The floor of 0.01 guards against a runSpeed of 0.
        a->SetFloat(kMoveSpeed, std::clamp(_speed / std::max(runSpeed, 0.01f), 0.0f, 1.0f));
        a->SetLayerWeight(1, _hold);
    }
}

}  // namespace Game
