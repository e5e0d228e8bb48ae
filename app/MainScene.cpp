#include "app/MainScene.h"

#include "game/MainSceneFlow.h"

namespace App {

bool BuildMainScene(Engine::World& world, const Options& options) {
    (void)options;
    // The flow first: it registers the additive scenes' placeholders that later features replace.
    Game::BuildFlowObjects(world);
    return true;
}

}  // namespace App
