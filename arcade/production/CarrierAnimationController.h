#pragma once
// A porter's character: "MoveSpeed" from its walking (twice the walk value, clamped), the carrying
// arms and "Carry" while it holds items.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {
class Animator;
}
namespace ArcadeIdle::Scripts::Stack {
class PlayerStack;
}

namespace ArcadeIdle::Scripts {

class Carrier;

/// A walker's look on its animator (porters and the salesman alike): "MoveSpeed" from its speed (full
/// from half its top speed up), and "Carry" with the carrying arms' layer while its pile holds anything.
void ShowWalkerSpeed(Engine::Animator* animator, float speed);
void ShowWalkerCarrying(Engine::Animator* animator, int count);

class CarrierAnimationController : public Engine::Component {
public:
    /// The character.
    Engine::Ref<Engine::Animator> animator;
    /// The porter whose walking it shows.
    Engine::Ref<Carrier> playerController;
    /// The porter's carried pile.
    Engine::Ref<Stack::PlayerStack> playerStack;

    void Awake() override;

private:
    void OnMoveSpeed(float speed);
    void OnCount(int count);
};

}  // namespace ArcadeIdle::Scripts
