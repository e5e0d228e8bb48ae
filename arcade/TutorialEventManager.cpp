/*
 * Defines the tutorial's static event, registers it for reset, and passes each reported item kind
 * straight to its subscribers without any filtering.
 */
#include "arcade/TutorialEventManager.h"

#include "engine/core/StaticState.h"

namespace ArcadeIdle::Scripts::Managers {

Engine::Event<Game::CollectableType> TutorialEventManager::CollectableCollected;
MM_STATIC_RESET(TutorialEventManager::CollectableCollected);

void TutorialEventManager::OnCollectableCollected(Game::CollectableType collectableType) {
    CollectableCollected.Raise(collectableType);
}

}  // namespace ArcadeIdle::Scripts::Managers
