/*
 * Registers the stage component with its id as a reflected field.
 */
#include "runner/levels/Stage.h"

#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Game::Stage, "Stage") {
    type.Base<Engine::Component>().Field("ID", &Game::Stage::ID);
}
