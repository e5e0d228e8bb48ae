#pragma once
// Builds the runner level objects of the main scene from the content "Levels/LevelSystem": the
// LevelController with its catalogue and character template, and the RuntimeLevelCreator with the random
// stages, the sample level and the finish template.

#include <string_view>

#include "engine/core/World.h"

namespace Game {
class GameplayController;
class LevelController;
class RuntimeLevelCreator;
}  // namespace Game

namespace Runner {

/// The content of the level objects.
inline constexpr std::string_view kLevelSystemPath = "Levels/LevelSystem";

/// What BuildLevelObjects created.
struct LevelObjects {
    Game::LevelController* levelController = nullptr;
    Game::RuntimeLevelCreator* runtimeLevelCreator = nullptr;
};

/// Instantiates `resourcePath` at the roots of the main scene and makes its LevelController the level
/// controller of `gameplay` (when given). A different level controller `gameplay` held before (a test's
/// stand-in) is destroyed with its object at once. Both results are null (logged) when the content does
/// not load or lacks either component.
LevelObjects BuildLevelObjects(Engine::World& world, Game::GameplayController* gameplay,
                               std::string_view resourcePath = kLevelSystemPath);

}  // namespace Runner
