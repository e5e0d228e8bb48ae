// Every link the game needs (the fields registered with FieldRequired) is connected once the main
// scene is built, and still once the factory scene is loaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/LevelSaveData.h"
#include "game/RemoteConfigValues.h"
#include "tests/support/TempDir.h"

namespace {

// Asks Engine::MissingReferences for the links left empty at two points of a headless game: right
// after Boot, and after a won level has led into the factory. Lines turns the returned texts into
// an indented list for the failure message. The second test leaves a link empty on purpose and
// expects it to be named, which gives the empty lists of the first test their meaning.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines)
        out += "\n  " + line;
    return out;
}

TEST(Wiring, MainSceneAndFactorySceneHaveEveryRequiredLink) {
    TestSupport::TempDir dir("wiring");
    App::Options options;
    options.headless = true;
    options.dataDir = dir.Root().string();
    options.seed = 1;
    App::Runtime runtime(options);
    // The capture starts before Boot so that messages logged while the main scene is built are
    // among the lines searched at the end.
    Engine::LogCapture log;
    ASSERT_TRUE(runtime.Boot());
    Engine::World& world = runtime.GetWorld();
    const std::vector<std::string> atBoot = Engine::MissingReferences(world);
    EXPECT_TRUE(atBoot.empty()) << "after the main scene is built:" << Lines(atBoot);

    Game::GameManager& manager = *Game::GameManager::Instance;
    world.Advance(1.0, App::Runtime::kFrame);
    manager.ShowLoading();
    manager.OpenMenu();
    world.Advance(0.5, App::Runtime::kFrame);
    // The level is set before gameplay starts, because winning this one is what makes ReturnMenu
    // lead to the factory and not to the menu.
    Save::LevelSaveData::SetLevel(TavlinSDK::RemoteConfigValues::arcadeStartLevel);
    manager.StartGameplay();
    // Ends the level as won without playing it; the states asserted below confirm each change
    // before the test goes on.
    manager.gameplayController->FinishGameplay(true, 0.0f);
    world.Advance(0.2, App::Runtime::kFrame);
    ASSERT_EQ(manager.CurrentGameState(), Game::GameState::FinishSuccess);
    manager.ReturnMenu();
    world.Advance(2.0, App::Runtime::kFrame);
    ASSERT_EQ(manager.CurrentGameState(), Game::GameState::ArcadeIdle);
    const std::vector<std::string> inFactory = Engine::MissingReferences(world);
    EXPECT_TRUE(inFactory.empty()) << "with the factory scene loaded:" << Lines(inFactory);

    // The two lists show only the moments they were taken; the log also covers the loading, menu
    // and gameplay steps between them.
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("is not connected"), std::string::npos) << line;
}

TEST(Wiring, AnEmptyRequiredLinkIsNamedWithItsObjectAndField) {
    Engine::World world;
    auto* gameplay = world.CreateGameObject("Flow")->AddComponent<Game::GameplayController>();
    (void)gameplay;
    const std::vector<std::string> missing = Engine::MissingReferences(world);
    // The text is the object's name, then type and field, then the fixed ending. The log search in
    // the first test looks for that same ending, so the wording has to change in both places
    // together.
    EXPECT_NE(std::find(missing.begin(), missing.end(),
                        "Flow: GameplayController.levelController is not connected"),
              missing.end())
        << Lines(missing);
}

}  // namespace
