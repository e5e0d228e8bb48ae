/*
 * Creates the level objects from their resource, checks that both needed components are there,
 * links them to each other and makes the new controller the gameplay's one.
 */
#include "runner/levels/LevelObjects.h"

#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "game/GameplayController.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/RuntimeLevelCreator.h"

namespace Runner {

LevelObjects BuildLevelObjects(Engine::World& world, Game::GameplayController* gameplay,
                               std::string_view resourcePath) {
    LevelObjects objects;
    Engine::GameObject* root = Engine::Instantiate(world, resourcePath, {.scene = world.MainScene()});
    if (!root) return objects;  // logged by the loader
    objects.levelController = root->GetComponentInChildren<Game::LevelController>(true);
    objects.runtimeLevelCreator = root->GetComponentInChildren<Game::RuntimeLevelCreator>(true);
    if (!objects.levelController || !objects.runtimeLevelCreator) {
        Engine::Log::Error(resourcePath,
                           ": expected a LevelController and a RuntimeLevelCreator; the runner "
                           "levels are not built");
        // Nothing half-built stays in the world, and an empty result is returned because `objects`
        // would refer to components just destroyed.
        world.DestroyImmediate(root);
        return {};
    }
    // A builder already set in the content is kept.
    if (!objects.levelController->runtimeLevelCreator)
        objects.levelController->runtimeLevelCreator = objects.runtimeLevelCreator;
    if (gameplay) {
        Game::LevelControllerBase* previous = gameplay->levelController.Get();
        // The old controller's object is removed before the new one takes its place; the
        // comparison prevents destroying the controller just found.
        if (previous && previous != objects.levelController) world.DestroyImmediate(previous->gameObject);
        gameplay->levelController = objects.levelController;
    }
    return objects;
}

}  // namespace Runner
