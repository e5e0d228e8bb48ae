/*
 * Filters what touches the player's trigger down to objects on the Collectable layer and offers
 * the item found there to whichever pile is assigned at that moment.
 */
#include "arcade/PlayerCollisionHandler.h"

#include "arcade/ArcadeLayers.h"
#include "arcade/Collectable.h"
#include "arcade/PlayerStack.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/physics/Collider.h"

MM_REFLECT(ArcadeIdle::Scripts::Player::PlayerCollisionHandler, "ArcadePlayerCollisionHandler") {
    type.Base<Engine::Component>().Field("playerStack",
                                         &ArcadeIdle::Scripts::Player::PlayerCollisionHandler::playerStack);
}

namespace ArcadeIdle::Scripts::Player {

void PlayerCollisionHandler::OnTriggerEnter(Engine::Collider& other) {
    if (other.gameObject->Layer() != LayerOf(Layers::Collectable)) return;
    Stack::PlayerStack* stack = playerStack.Get();
    // The collider may sit below the item's own object, so the component is searched for up the
    // parents.
    auto* item = other.gameObject->GetComponentInParent<Stack::Collectable>();
    if (stack && item) stack->AddCollectable(item);
}

}  // namespace ArcadeIdle::Scripts::Player
