#pragma once
// A pick-up pad: on every tick it moves the top item of its ground pile to the player standing on it,
// one item per tick while the player has space. A pile of money pays out in bulk instead (20, 10, 5 or
// all notes per tick as the pile is larger than 50, 20, 10 or not), even to a full pile.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {
class Collider;
}

namespace ArcadeIdle::Scripts {
class ActivationArea;
}

namespace ArcadeIdle::Scripts::Stack {

class PlayerStack;
class StackBase;

class StackGetArea : public Engine::Component {
public:
    /// The source pile.
    Engine::Ref<StackBase> stackBase;
    /// The pad.
    Engine::Ref<ActivationArea> activationArea;

    /// One tick of transfer.
    void CheckItem();
    /// How many notes a money pile of `count` pays in one tick.
    static int BulkPayout(int count);

    void Awake() override;

private:
    void OnAreaTriggered(Engine::Collider* collider);
    Engine::Ref<PlayerStack> _playerStack;
};

}  // namespace ArcadeIdle::Scripts::Stack
