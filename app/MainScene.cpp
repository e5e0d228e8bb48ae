#include "app/MainScene.h"

namespace App {

bool BuildMainScene(Engine::World& world, const Options& options) {
    (void)world;
    (void)options;
    return true;
}

}  // namespace App
