#pragma once
// What the arcade player's collider meets: a free item (layer Collectable) is offered to the carried
// pile. Every other contact is left to the other side (bonus items and pads react to the player).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ArcadeIdle::Scripts::Stack {
class PlayerStack;
}

namespace ArcadeIdle::Scripts::Player {

class PlayerCollisionHandler : public Engine::Component {
public:
    /// The pile free items are offered to (replaced on every skin change).
    Engine::Ref<Stack::PlayerStack> playerStack;

    /// Offers a touched free item to the pile.
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace ArcadeIdle::Scripts::Player
