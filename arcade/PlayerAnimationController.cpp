/*
 * Turns two events into animator changes: the player's speed sets a parameter, and the carried
 * pile's count switches the weight of layer 1 after a short delay. The speed event is static, so
 * it is held from Awake to OnDestroy; the count event belongs to one pile, and SetPlayerStack
 * moves the subscription when the pile is replaced.
 */
#include "arcade/PlayerAnimationController.h"

#include <algorithm>

#include "arcade/PlayerController.h"
#include "arcade/PlayerStack.h"
#include "engine/anim/Animator.h"
#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(ArcadeIdle::Scripts::Player::PlayerAnimationController, "ArcadePlayerAnimationController") {
    using T = ArcadeIdle::Scripts::Player::PlayerAnimationController;
    type.Base<Engine::Component>()
        .Field("animator", &T::animator)
        .Field("playerController", &T::playerController);
}

namespace ArcadeIdle::Scripts::Player {

const int PlayerAnimationController::MoveSpeed = Engine::Animator::StringToHash("MoveSpeed");
const int PlayerAnimationController::Carry = Engine::Animator::StringToHash("Carry");
const int PlayerAnimationController::Upgrade = Engine::Animator::StringToHash("Upgrade");

void PlayerAnimationController::Awake() {
    PlayerController::OnMoveSpeedChanged.Subscribe(this, &PlayerAnimationController::OnMoveSpeedChanged);
}

void PlayerAnimationController::OnDestroy() {
    PlayerController::OnMoveSpeedChanged.Unsubscribe(this, &PlayerAnimationController::OnMoveSpeedChanged);
    if (Stack::PlayerStack* stack = _playerStack.Get())
        stack->stackCountChanged.Unsubscribe(this, &PlayerAnimationController::OnStackCountChanged);
}

void PlayerAnimationController::SetPlayerStack(Stack::PlayerStack* stack) {
    // The old pile is dropped first, so items leaving it during a skin change do not lower the new
    // model's arms.
    if (Stack::PlayerStack* old = _playerStack.Get())
        old->stackCountChanged.Unsubscribe(this, &PlayerAnimationController::OnStackCountChanged);
    _playerStack = Engine::Ref<Stack::PlayerStack>(stack);
    if (stack) stack->stackCountChanged.Subscribe(this, &PlayerAnimationController::OnStackCountChanged);
}

void PlayerAnimationController::OnMoveSpeedChanged(float speed) {
    // A stick at 0.3 gives 0.6; from 0.5 upwards the result stays at 1.
    if (Engine::Animator* a = animator.Get()) a->SetFloat(MoveSpeed, std::clamp(speed * 2.0f, 0.0f, 1.0f));
}

void PlayerAnimationController::OnStackCountChanged(int count) {
    if (count > 1) return;
    // Cancels a pending switch, so an item picked up and given away within 0.4 s does not raise
    // the arms late.
    _carryTween.Kill();
    // Captured as a Ref, so the delayed call does nothing if the model is destroyed first.
    Engine::Ref<Engine::Animator> target = animator;
    _carryTween = Engine::DOVirtual::DelayedCall(
        count == 1 ? 0.4f : 0.01f,
        [target, count] {
            if (Engine::Animator* a = target.Get()) a->SetLayerWeight(1, count > 0 ? 1.0f : 0.0f);
        },
        this);
}

}  // namespace ArcadeIdle::Scripts::Player
