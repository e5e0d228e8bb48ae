#pragma once
// The arcade player's references for the rest of the factory: its carried pile (replaced on every skin
// change) and its controller. Registers itself as ArcadeGameManager::playerReferenceHandler.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ArcadeIdle::Scripts::Stack {
class PlayerStack;
}

namespace ArcadeIdle::Scripts::Player {

class PlayerController;

class PlayerReferenceHandler : public Engine::Component {
public:
    /// The pile the player carries now.
    Engine::Ref<Stack::PlayerStack> playerStack;
    /// The player's movement.
    Engine::Ref<PlayerController> playerController;

    /// Registers with ArcadeGameManager.
    void Awake() override;
    /// Unregisters when still registered.
    void OnDestroy() override;
};

}  // namespace ArcadeIdle::Scripts::Player
