#pragma once
// Drives the arcade player's animator: the stick deflection plays the walk (half a stick already plays
// the full walk), and the carried pile's count shows the carrying arms 0.4 s after the first item and
// hides them 0.01 s after the last one leaves; counts above 1 change nothing.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Animator;
}

namespace ArcadeIdle::Scripts::Stack {
class PlayerStack;
}

namespace ArcadeIdle::Scripts::Player {

class PlayerController;

class PlayerAnimationController : public Engine::Component {
public:
    /// Animator parameter ids, computed once from their names.
    static const int MoveSpeed;
    static const int Carry;
    static const int Upgrade;

    /// The character's animator (replaced on every skin change).
    Engine::Ref<Engine::Animator> animator;
    /// The player whose speed is shown.
    Engine::Ref<PlayerController> playerController;

    /// Moves the carry-count subscription to `stack`.
    void SetPlayerStack(Stack::PlayerStack* stack);
    /// The followed pile.
    Stack::PlayerStack* GetPlayerStack() const { return _playerStack.Get(); }

    /// Subscribes to the player's speed.
    void Awake() override;
    /// Drops both subscriptions.
    void OnDestroy() override;

private:
    void OnMoveSpeedChanged(float speed);
    void OnStackCountChanged(int count);

    Engine::Ref<Stack::PlayerStack> _playerStack;
    bool _isRiding = false;
    Engine::Tween _carryTween;
};

}  // namespace ArcadeIdle::Scripts::Player
