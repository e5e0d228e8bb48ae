#pragma once
// A headless World with the game-flow objects of the main scene, on an in-memory store.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/EventLog.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/MainSceneFlow.h"
#include "tests/support/LevelOrderController.h"

namespace GameTest {

class FlowFixture : public ::testing::Test {
protected:
    void SetUp() override { Build(); }

    void Build(const Game::FlowSceneOptions& options = {}) {
        world.reset();  // the previous World resets the statics before the new one is built
        world = std::make_unique<Engine::World>();
        flow = TestSupport::BuildTestFlow(*world, options);
        world->Step(kFrame);  // first frame: GameManager enters Intro
    }

    /// Advances `seconds` of real time in 1/60 s frames.
    void Advance(double seconds) { world->Advance(seconds, kFrame); }

    Game::GameManager& Manager() { return *flow.gameManager; }
    Game::GameplayController& Gameplay() { return *flow.gameplayController; }
    Game::GameState State() { return flow.gameManager->CurrentGameState(); }

    /// Names of the bus events raised since the previous call.
    std::vector<std::string> TakeEventNames() {
        std::vector<std::string> names;
        for (const Game::EventRecord& r : world->Get<Game::EventLog>().TakeNew())
            names.push_back(r.name);
        return names;
    }
    /// The GameStateChanged records since the previous call, as "Old>New".
    std::vector<std::string> TakeStateChanges() {
        std::vector<std::string> out;
        for (const Game::EventRecord& r : world->Get<Game::EventLog>().TakeNew())
            if (r.name == "GameStateChanged") out.push_back(StateChangeText(r.args));
        return out;
    }
    static std::string StateChangeText(const std::string& argsJson);

    /// Intro -> Loading -> Menu with the current level prepared.
    void ReachMenu() {
        Manager().ShowLoading();
        Manager().OpenMenu();
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    std::unique_ptr<Engine::World> world;
    Game::FlowObjects flow;
};

}  // namespace GameTest
