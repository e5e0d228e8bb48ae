#pragma once
// A headless World whose assets are a fixture folder under tests/runner/levels/data, with a level builder
// made from that folder's templates, and a stand-in runner character (registered in LevelsFixture.cpp).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "runner/levels/LevelContracts.h"
#include "runner/levels/RuntimeLevelCreator.h"

namespace LevelsTest {

/// The folder of a fixture ("Builder").
inline std::string DataDir(const std::string& fixture) {
    return std::string(MM_SOURCE_DIR) + "/tests/runner/levels/data/" + fixture;
}

/// The character template's movement: records the road it was given.
struct TestRunner : Game::PlayerControllerBase {};

/// The character template's mask value: records the bonus masks asked for.
struct TestMaskPoints : Game::PlayerPointControllerBase {
    std::vector<int> bonusMasks;
    void CreateBonusMaskWithID(int bonusMaskID) override { bonusMasks.push_back(bonusMaskID); }
};

class BuilderFixture : public ::testing::Test {
protected:
    BuilderFixture() {
        world = std::make_unique<Engine::World>();
        world->Get<Engine::Assets>().SetRoot(DataDir("Builder"));
    }

    /// A level builder with the fixture's sample level and finish, woken (its table filled) while the log
    /// is captured into `creationLog`.
    Game::RuntimeLevelCreator& MakeCreator(std::vector<std::string> randomStages = {"A", "B"}) {
        Engine::GameObject* go = world->CreateGameObject("Creator");
        go->SetActive(false);
        auto* creator = go->AddComponent<Game::RuntimeLevelCreator>();
        creator->sampleLevel = Engine::PrefabRef("Levels/Sample");
        creator->finishPrefab = Engine::PrefabRef("Finish");
        creator->randomStages = std::move(randomStages);
        Engine::LogCapture capture;
        go->SetActive(true);
        creationLog = capture.Lines();
        return *creator;
    }

    /// A level of `layout` with id `id`.
    static Game::LevelData Level(const std::string& layout, int id = 7) {
        Game::LevelData data;
        data.levelID = id;
        data.stageIDs = layout;
        return data;
    }

    std::unique_ptr<Engine::World> world;
    std::vector<std::string> creationLog;
};

}  // namespace LevelsTest
