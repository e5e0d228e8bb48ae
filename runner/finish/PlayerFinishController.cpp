/*
 * Hooks a component up to the PlayerController on the same object: waking subscribes an empty
 * handler to OnSplineFinished, and without a PlayerController nothing is subscribed.
 */
#include "runner/finish/PlayerFinishController.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "runner/play/PlayerController.h"

MM_REFLECT(Game::PlayerFinishController, "PlayerFinishController") {
    type.Base<Engine::Component>();
}

namespace Game {

void PlayerFinishController::Awake() {
    if (auto* player = GetComponent<PlayerController>())
        player->OnSplineFinished.Subscribe(this, &PlayerFinishController::OnSplineFinished);
}

}  // namespace Game
