/*
 * Runs a level scene controller in a world with three registered scenes and checks which scene the
 * stored counter selects and how a change of level is announced. The fixture's event subscriptions
 * append each announcement to one list of strings, so the tests can compare order as well as
 * content. Make stores the counter and builds the controller; a test then moves the level or
 * prepares a new one. Announcements can be read right after the call, while the scenes need world
 * steps to load or unload.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/LevelSaveData.h"
#include "runner/levels/SceneLevelController.h"

namespace LevelsTest {
namespace {

using Game::SceneLevelController;
using ::testing::ElementsAre;

class SceneLevelFixture : public ::testing::Test {
protected:
    SceneLevelFixture() {
        for (const char* name : {"Level A", "Level B", "Level C"})
            world.RegisterScene(name, [this](Engine::World& w, Engine::Scene& scene) {
                w.CreateGameObject("Content of " + scene.Name(), &scene);
                return true;
            });
        SceneLevelController::OnPreLevelDestroyed.Subscribe([this] { events.push_back("destroyed"); });
        SceneLevelController::OnLevelCompleted.Subscribe(
            [this](std::string n) { events.push_back("completed " + n); });
        SceneLevelController::OnLevelLoaded.Subscribe(
            [this](std::string n) { events.push_back("loaded " + n); });
    }

    // The counter is stored before the controller exists, and the object stays inactive until its
    // level list is filled, so whatever runs on activation finds both in place.
    SceneLevelController& Make(int counter) {
        Save::LevelSaveData::SetLevel(counter);
        Engine::GameObject* go = world.CreateGameObject("SceneLevels");
        go->SetActive(false);
        auto* controller = go->AddComponent<SceneLevelController>();
        controller->levels = {"Level A", "Level B", "Level C"};
        go->SetActive(true);
        return *controller;
    }

    bool Loaded(const std::string& name) const {
        // A null scene counts as not loaded, so this can be asked whether or not the world still
        // holds the scene.
        const Engine::Scene* scene = world.GetScene(name);
        return scene && scene->IsLoaded();
    }

    Engine::World world;
    std::vector<std::string> events;
};

TEST_F(SceneLevelFixture, CounterPicksTheSceneInTurn) {
    SceneLevelController& controller = Make(5);
    // The counter starts at 1 and wraps over the three scenes: (5 - 1) % 3 = 1. Two steps on,
    // counter 7 gives (7 - 1) % 3 = 0.
    EXPECT_EQ(controller.Index(), 1);
    EXPECT_EQ(controller.levelCount, 5);
    controller.IncreaseLevel();
    controller.IncreaseLevel();
    EXPECT_EQ(controller.Index(), 0);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 7);
    controller.DecreaseLevel();
    controller.DecreaseLevel();
    EXPECT_EQ(controller.Index(), 0);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 7);  // stepping back leaves the counter
    controller.SetLevel(2);
    controller.CalculateCurrentLevelIndex();
    EXPECT_EQ(controller.Index(), 1);
}

TEST_F(SceneLevelFixture, PreparingUnloadsTheLevelSceneAndLoadsTheNext) {
    SceneLevelController& controller = Make(1);
    int finished = 0;
    controller.PrepareNewLevel([&finished] { ++finished; });
    EXPECT_THAT(events, ElementsAre("loaded Level A"));
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(Loaded("Level A"));
    EXPECT_EQ(finished, 1);

    events.clear();
    controller.IncreaseLevel();
    // An empty callback is accepted; the earlier one is not kept, which is why finished stays at 1
    // below.
    controller.PrepareNewLevel({});
    EXPECT_THAT(events, ElementsAre("destroyed", "completed Level A", "loaded Level B"));
    for (int i = 0; i < 3; ++i)
        world.Step(1.0f / 60.0f);
    EXPECT_FALSE(Loaded("Level A"));
    EXPECT_TRUE(Loaded("Level B"));
    EXPECT_EQ(controller.LastLevel(), "Level B");
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace LevelsTest
