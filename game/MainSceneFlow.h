#pragma once
// Builds the game-flow objects of the main scene and registers the flow's console commands and the
// builders of the two additive scenes.
//
// Objects, in creation order (the save manager first, so that no saveable component misses its load):
//   "SaveManager"           Save::SaveManager
//   "RemoteConfig"          TavlinSDK::RemoteConfigValues + TavlinSDK::RemoteConfig (starts fetching)
//   "GameplayController"    Game::GameplayController
//   "GameManager"           Game::GameManager
// The scenes "ArcadeIdle Gameplay" and "SkinSelection" get empty builders unless one is installed
// later by their own features (a later RegisterScene replaces these).
//
// The GameSettingsHandler is not created here: it acts on feature objects that later layers build, so
// it is added after them with `settings` as its asset.
//
// Console commands:
//   state {"ok":true,"state":"Menu","level":1,"levelId":501,"gold":0,"time":..,"realTime":..,"timeScale":1}
//   events      the bus raises since the previous call, oldest first:
//   {"ok":true,"events":[{"name","args","time"}]} debug start | next | restart | prev | goto N | clear   the
//   debug options

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"

namespace Save {
class SaveManager;
}

namespace Game {

class GameplayController;

/// What BuildFlowObjects takes from the scene data.
struct FlowSceneOptions {
    /// The feature switches (all on when null).
    std::shared_ptr<const GameSettings> settings;
    /// The state changes played behind the fade.
    std::vector<PanelTransition> fadeTransitions;
};

/// The objects BuildFlowObjects created.
struct FlowObjects {
    Save::SaveManager* saveManager = nullptr;
    GameplayController* gameplayController = nullptr;
    GameManager* gameManager = nullptr;
    std::shared_ptr<const GameSettings> settings;
};

/// Creates the flow's objects in the main scene of `world`, wired together.
FlowObjects BuildFlowObjects(Engine::World& world, const FlowSceneOptions& options = {});

/// Registers `state`, `events` and the `debug` commands on the world's console.
void RegisterFlowCommands(Engine::World& world);

}  // namespace Game
