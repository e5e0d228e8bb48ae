/*
 * Publishes the live handler through a static pointer, set in Awake and cleared in OnDestroy.
 */
#include "arcade/PlayerReferenceHandler.h"

#include "arcade/ArcadeGameManager.h"
#include "arcade/PlayerController.h"
#include "arcade/PlayerStack.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"

MM_REFLECT(ArcadeIdle::Scripts::Player::PlayerReferenceHandler, "PlayerReferenceHandler") {
    using T = ArcadeIdle::Scripts::Player::PlayerReferenceHandler;
    type.Base<Engine::Component>()
        .Field("playerStack", &T::playerStack)
        .Field("playerController", &T::playerController);
}

namespace ArcadeIdle::Scripts {

// ArcadeGameManager's static member is defined here, next to the only code in this file that
// writes it.
Player::PlayerReferenceHandler* Managers::ArcadeGameManager::playerReferenceHandler = nullptr;
MM_STATIC_RESET(Managers::ArcadeGameManager::playerReferenceHandler);

namespace Player {

void PlayerReferenceHandler::Awake() {
    Managers::ArcadeGameManager::playerReferenceHandler = this;
}

void PlayerReferenceHandler::OnDestroy() {
    // If another handler has registered since, the pointer is left alone; clearing it
    // unconditionally would drop the newer registration.
    if (Managers::ArcadeGameManager::playerReferenceHandler == this)
        Managers::ArcadeGameManager::playerReferenceHandler = nullptr;
}

}  // namespace Player
}  // namespace ArcadeIdle::Scripts
