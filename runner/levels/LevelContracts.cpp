/*
 * Registers the two runner character bases with the reflection system; `splineList` is marked not
 * saved because the level controller supplies it at run time.
 */
#include "runner/levels/LevelContracts.h"

#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Game::PlayerControllerBase, "PlayerControllerBase") {
    type.Base<Engine::Component>().Field("splineList", &Game::PlayerControllerBase::splineList,
                                         Engine::FieldNotSaved);
}

MM_REFLECT(Game::PlayerPointControllerBase, "PlayerPointControllerBase") {
    type.Base<Engine::Component>();
}
