#pragma once
// Builds the main scene: the objects of every subsystem, wired together.

#include "app/Options.h"
#include "engine/core/World.h"

namespace App {

/// Creates the main scene's objects in `world`; returns false (after logging) if the game cannot run.
bool BuildMainScene(Engine::World& world, const Options& options);

}  // namespace App
