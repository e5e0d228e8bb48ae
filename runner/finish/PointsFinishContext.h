#pragma once
// What the points finish reads from the running game: the shared runner controllers reached through
// GameManager::Instance, and the level being finished. Each returns null when the game does not have it
// (a test World without the flow objects), and callers skip the step that needs it.

#include <memory>

#include "engine/core/GameObject.h"

namespace Game {

class CameraController;
class GameplayController;
class LevelController;
struct LevelData;

namespace PointsFinish {

/// The gameplay controller of the game manager.
GameplayController* Gameplay();
/// The runner's camera controller.
CameraController* Cameras();
/// The runner level controller.
LevelController* Levels();
/// `preferred` when set, else the active level of the level controller.
std::shared_ptr<const LevelData> Level(const std::shared_ptr<const LevelData>& preferred);
/// `preferred` when set, else the runner character of the active level.
Engine::GameObject* Runner(const Engine::Ref<Engine::GameObject>& preferred);

}  // namespace PointsFinish
}  // namespace Game
