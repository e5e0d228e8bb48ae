#pragma once
// The arcade tutorial's own event hub: static events that the factory raises and the tutorial steps
// listen to. Reset when the World ends.

#include "engine/core/Event.h"
#include "game/GameTypes.h"

namespace ArcadeIdle::Scripts::Managers {

class TutorialEventManager {
public:
    TutorialEventManager() = delete;

    /// A carried pile accepted an item of this kind.
    static Engine::Event<Game::CollectableType> CollectableCollected;

    /// Raises CollectableCollected.
    static void OnCollectableCollected(Game::CollectableType collectableType);
};

}  // namespace ArcadeIdle::Scripts::Managers
