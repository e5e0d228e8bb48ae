/*
 * Tests how the level controller orders, picks and builds levels. A saved counter that starts at 1
 * becomes an index into the ordered list; past its end the order repeats or, with random on, a
 * pool supplies the level. The first fixture makes controllers over small catalogues and tests the
 * lists and the arithmetic; the second adds a builder and a character and looks at what
 * PrepareNewLevel leaves in the world. The lists come from the static RemoteConfigValues, which
 * must be set before the controller wakes or be followed by PrepareLevels or the remote
 * configuration event.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "game/LevelSaveData.h"
#include "game/RemoteConfig.h"
#include "game/RemoteConfigValues.h"
#include "runner/levels/LevelController.h"
#include "tests/runner/levels/LevelsFixture.h"

namespace LevelsTest {
namespace {

using Game::LevelController;
using Game::LevelData;
using TavlinSDK::RemoteConfigValues;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct Entry {
    int id;
    bool tutorial = false;
};

class LevelControllerFixture : public BuilderFixture {
protected:
    /// A controller over a catalogue of `entries` (layout "5U" each), with the remote lists given; woken
    /// while the log is captured into `wakeLog`.
    LevelController& MakeController(std::vector<Entry> entries, const std::string& levelOrder,
                                    const std::string& repeatingLevels, bool isRandomActive) {
        RemoteConfigValues::levelOrder = levelOrder;
        RemoteConfigValues::repeatingLevels = repeatingLevels;
        Engine::GameObject* go = world->CreateGameObject("LevelController");
        // The object stays inactive while the fields are filled, because the controller works out
        // its lists when it wakes. SetActive(true) is that wake, and the capture opened just
        // before it takes in what is logged then.
        go->SetActive(false);
        auto* controller = go->AddComponent<LevelController>();
        controller->levelCatalogue.clear();
        for (const Entry& e : entries) {
            auto data = std::make_shared<LevelData>(Level("5U", e.id));
            data->isTutorial = e.tutorial;
            controller->levelData.push_back(data);
        }
        controller->isRandomActive = isRandomActive;
        Engine::LogCapture capture;
        go->SetActive(true);
        wakeLog = capture.Lines();
        return *controller;
    }

    /// Stores the counter and recalculates, as a restart of the game on that counter does.
    static int IdAfterRestart(LevelController& controller, int counter) {
        // The counter goes into the save first, since the calculation takes it from there.
        Save::LevelSaveData::SetLevel(counter);
        controller.CalculateCurrentLevelIndex();
        return controller.CurrentLevelData()->levelID;
    }

    static std::vector<int> Ids(const std::vector<std::shared_ptr<LevelData>>& list) {
        std::vector<int> ids;
        for (const auto& e : list)
            ids.push_back(e->levelID);
        return ids;
    }

    // Holds the log of the latest MakeController call; a second controller in the same test
    // replaces it.
    std::vector<std::string> wakeLog;
};

TEST(LevelControllerParse, KeepsWholeNumbersInOrderAndSkipsTheRest) {
    // The 9 already in the list shows that ParseLevels appends. It keeps -4, reads 07 as 7 and
    // keeps the second 2; x, 5.5 and the blank entries are dropped without ending the parse.
    std::vector<int> ids{9};
    LevelController::ParseLevels("  1, x, 2,,3 , -4, 5.5, 07, 2 ,", ids);
    EXPECT_THAT(ids, ElementsAre(9, 1, 2, 3, -4, 7, 2));
    ids.clear();
    LevelController::ParseLevels("", ids);
    EXPECT_TRUE(ids.empty());
}

TEST_F(LevelControllerFixture, ShippedCatalogueFollowsTheDefaultOrder) {
    world->Get<Engine::Assets>().SetRoot(Engine::Assets::DefaultRoot());
    Engine::GameObject* go = world->CreateGameObject("LevelController");
    // The capture has to be open before AddComponent: the object is active, so the controller
    // wakes inside that call.
    Engine::LogCapture log;
    auto* controller = go->AddComponent<LevelController>();  // reads "Levels/LevelCatalogue" when it wakes
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(controller->MaxLevel(), 47);
    EXPECT_EQ(IdAfterRestart(*controller, 1), 501);
    EXPECT_EQ(IdAfterRestart(*controller, 4), 751);
    EXPECT_EQ(IdAfterRestart(*controller, 47), 140);
    EXPECT_THAT(Ids(controller->GetOrderedLevels()), ElementsAreArray(controller->GetLevelOrder()));
}

TEST_F(LevelControllerFixture, OrderIdWithoutEntryIsLoggedAndTheShorterListWraps) {
    // 99 drops out, so five ids give four levels, and the wrap works with four: counter 5 is index
    // 4, and 4 % 4 = 0 plays level 1 again. The repeated 2 stays, as a level may stand in the
    // order twice.
    LevelController& controller = MakeController({{1}, {2}, {3}}, "1, 99, 2, 3, 2", "", false);
    EXPECT_THAT(wakeLog, ElementsAre(::testing::HasSubstr("Invalid level id: 99")));
    EXPECT_THAT(Ids(controller.OrderedLevelData()), ElementsAre(1, 2, 3, 2));
    const int expected[] = {1, 2, 3, 2, 1, 2, 3};  // counters 1..7
    for (int counter = 1; counter <= 7; ++counter)
        EXPECT_EQ(IdAfterRestart(controller, counter), expected[counter - 1]) << "counter " << counter;
}

TEST_F(LevelControllerFixture, RandomPoolFollowsTheCatalogueAndLeavesTutorialsOut) {
    // The pool is in catalogue order, not list order: 5 is a tutorial, 7 is not listed, and both
    // entries with id 6 go in, which gives 6, 4, 6.
    LevelController& controller = MakeController({{5, true}, {6}, {4}, {7}, {6}}, "4", " 6 , 5,4,x", true);
    EXPECT_THAT(Ids(controller.LevelDataRandom()), ElementsAre(6, 4, 6));
}

TEST_F(LevelControllerFixture, AnEmptyRandomPoolFallsBackToTheDefaultPoolAndSaysSoOnce) {
    // Past the two ordered levels with a remote pool of nothing: the default pool's 501 and 502 are played.
    LevelController& controller = MakeController({{1}, {2}, {501}, {502}}, "1,2", "", true);
    EXPECT_THAT(Ids(controller.LevelDataRandom()), ElementsAre(501, 502));
    ASSERT_EQ(wakeLog.size(), 1u);
    EXPECT_THAT(wakeLog[0], ::testing::HasSubstr("repeatingLevels \"\""));
    EXPECT_THAT(wakeLog[0], ::testing::HasSubstr("the default pool"));
    // Counters 3 to 7 lie past the two ordered levels. The draw is random, so either pool id is
    // right.
    for (int counter = 3; counter < 8; ++counter) {
        const int id = IdAfterRestart(controller, counter);
        EXPECT_TRUE(id == 501 || id == 502) << "counter " << counter << " plays " << id;
    }
    controller.IncreaseLevel(false);
    ASSERT_NE(controller.CurrentLevelData(), nullptr);

    Engine::LogCapture again;
    // The lists are prepared again and the pool has to fall back again, but the message must not
    // be repeated.
    controller.PrepareLevels(true);  // the remote configuration arrives with the same value
    EXPECT_TRUE(again.Lines().empty()) << "said once";
    EXPECT_THAT(Ids(controller.LevelDataRandom()), ElementsAre(501, 502));

    // A catalogue with none of the default pool's levels plays its own levels, tutorials left out.
    LevelController& own = MakeController({{1, true}, {2}, {3}}, "1", "none, 99", true);
    // Neither 'none' nor 99 yields an entry, and 501 and 502 are not in this catalogue, so what
    // remains is the catalogue without its tutorial: 2 and 3.
    EXPECT_THAT(Ids(own.LevelDataRandom()), ElementsAre(2, 3));
    ASSERT_EQ(wakeLog.size(), 1u);
    EXPECT_THAT(wakeLog[0], ::testing::HasSubstr("every level that is not a tutorial"));
    EXPECT_NE(own.CurrentLevelData(), nullptr);
}

TEST_F(LevelControllerFixture, WithRandomOffTheOrderRepeats) {
    // Counter 4 is index 3, and 3 % 3 = 0 starts the order over at level 1. The pool's level 4 is
    // not used while isRandomActive is false.
    LevelController& controller = MakeController({{1}, {2}, {3}, {4}}, "1,2,3", "4", false);
    EXPECT_EQ(IdAfterRestart(controller, 4), 1);
    EXPECT_FALSE(controller.IsRandom());
    IdAfterRestart(controller, 3);
    controller.IncreaseLevel(false);
    EXPECT_EQ(controller.CurrentLevelData()->levelID, 1);
    EXPECT_EQ(controller.levelCount, 4);
}

TEST_F(LevelControllerFixture, WithRandomOnTheOrderPlaysThroughInOneRunButARestartDraws) {
    LevelController& controller = MakeController({{1}, {2}, {3}, {10}, {11}}, "1,2,3", "10,11", true);
    // Winning ordered level 2 plays ordered level 3 next, although counter 3 is the ordered count.
    EXPECT_EQ(IdAfterRestart(controller, 2), 2);
    controller.IncreaseLevel(false);
    EXPECT_FALSE(controller.IsRandom());
    EXPECT_EQ(controller.CurrentLevelData()->levelID, 3);
    EXPECT_EQ(controller.levelCount, 3);
    // A fresh calculation on counter 3 already draws from the pool, and so does every later win.
    std::set<int> restarts, wins;
    // The set comparison below needs both pool levels to turn up. If they are equally likely, the
    // chance that 40 draws miss one of them is 2 in 2 to the 40th.
    for (int i = 0; i < 40; ++i)
        restarts.insert(IdAfterRestart(controller, 3));
    EXPECT_TRUE(controller.IsRandom());
    for (int i = 0; i < 40; ++i) {
        controller.IncreaseLevel(false);
        EXPECT_TRUE(controller.IsRandom());
        wins.insert(controller.CurrentLevelData()->levelID);
    }
    EXPECT_EQ(restarts, (std::set<int>{10, 11}));
    EXPECT_EQ(wins, (std::set<int>{10, 11}));
    // The restarts left the counter at 3, and 40 wins bring it to 43: it counts on even though the
    // levels are drawn.
    EXPECT_EQ(controller.levelCount, 43);
}

TEST_F(LevelControllerFixture, RetryKeepsTheIndexAndSteppingBackStopsAtTheStart) {
    LevelController& controller = MakeController({{1}, {2}, {3}}, "1,2,3", "", false);
    IdAfterRestart(controller, 2);
    // With true the same level is played again: the index stays at 1, yet the counter and the save
    // still go from 2 to 3.
    controller.IncreaseLevel(true);
    EXPECT_EQ(controller.CurrentLevelIndex(), 1);
    EXPECT_EQ(controller.levelCount, 3);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 3);

    IdAfterRestart(controller, 1);
    // Already at the first level, so the index stays at 0 and the counter at 1, on the second call
    // as well.
    controller.DecreaseLevel();
    EXPECT_EQ(controller.CurrentLevelIndex(), 0);
    EXPECT_EQ(controller.levelCount, 1);
    controller.DecreaseLevel();
    EXPECT_EQ(controller.CurrentLevelIndex(), 0);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 1);
}

TEST_F(LevelControllerFixture, ProgressStripShowsOrderedLevelsThenThePoolsFirst) {
    LevelController& controller = MakeController({{1}, {2}, {3}, {10}, {11}}, "1,2,3", "11,10", true);
    IdAfterRestart(controller, 1);
    EXPECT_EQ(controller.GetLevel(1)->levelID, 1);
    EXPECT_EQ(controller.GetLevel(2)->levelID, 2);
    IdAfterRestart(controller, 5);
    EXPECT_EQ(controller.GetLevel(6)->levelID, 10);  // the pool's first entry, in catalogue order
}

// ---------------------------------------------------------------- building

class LevelBuildFixture : public LevelControllerFixture {
protected:
    /// A controller over the fixture's stages, with a builder and the fixture's character.
    LevelController& MakeBuildingController(std::vector<std::shared_ptr<LevelData>> catalogue,
                                            const std::string& levelOrder) {
        Game::RuntimeLevelCreator& creator = MakeCreator();
        RemoteConfigValues::levelOrder = levelOrder;
        Engine::GameObject* go = world->CreateGameObject("LevelController");
        go->SetActive(false);
        auto* controller = go->AddComponent<LevelController>();
        controller->levelCatalogue.clear();
        controller->levelData = std::move(catalogue);
        controller->runtimeLevelCreator = &creator;
        controller->playerControllerPrefab = Engine::PrefabRef("Characters/Runner");
        // Both hooks only record the object they are given, so a test can see whether, how often
        // and for which object the controller calls them.
        controller->placeShopRenovation = [this](Engine::GameObject& finish) {
            renovationPlaces.push_back(&finish);
        };
        controller->deactivateUnlockBar = [this](Engine::GameObject& character) {
            unlockBarsOff.push_back(&character);
        };
        go->SetActive(true);
        return *controller;
    }

    std::shared_ptr<LevelData> Data(int id, const std::string& layout) {
        return std::make_shared<LevelData>(Level(layout, id));
    }

    int LevelsInWorld() const {
        // Inactive levels are counted too, so an old level that is merely switched off would still
        // show up.
        return static_cast<int>(world->FindObjectsOfType<Game::LevelManager>(true).size());
    }
    int RunnersInWorld() const { return static_cast<int>(world->FindObjectsOfType<TestRunner>(true).size()); }

    std::vector<Engine::GameObject*> renovationPlaces;
    std::vector<Engine::GameObject*> unlockBarsOff;
};

TEST_F(LevelBuildFixture, PrepareNewLevelReplacesTheLevelAndItsCharacter) {
    LevelController& controller = MakeBuildingController({Data(11, "5U,A"), Data(12, "TR0")}, "11,12");
    EXPECT_EQ(controller.ActiveLevelId(), std::nullopt);
    controller.PrepareNewLevel();
    ASSERT_EQ(controller.ActiveLevelId(), 11);
    Game::LevelManager* first = controller.activeLevel.Get();
    EXPECT_EQ(controller.activeLevelData->levelID, 11);
    // The character follows the level's road, finish included, and the renovation set stands at the finish.
    ASSERT_NE(controller.playerController.Get(), nullptr);
    EXPECT_EQ(controller.playerController->splineList, first->splineList);
    // Layout '5U,A' has two pieces, and the finish adds the third spline.
    EXPECT_EQ(first->splineList.size(), 3u);
    EXPECT_THAT(renovationPlaces, ElementsAre(first->finishController.Get()));
    EXPECT_TRUE(unlockBarsOff.empty());

    controller.IncreaseLevel(false);
    // The old level is switched off inside this call but has to be gone only after the next step,
    // so first is read before that step and not after it.
    controller.PrepareNewLevel();
    EXPECT_EQ(controller.ActiveLevelId(), 12);
    EXPECT_FALSE(first->gameObject->ActiveInHierarchy());  // the old level reacts no more
    world->Step(1.0f / 60.0f);
    EXPECT_EQ(LevelsInWorld(), 1);
    EXPECT_EQ(RunnersInWorld(), 1);
    EXPECT_EQ(controller.playerController->splineList, controller.activeLevel->splineList);
}

TEST_F(LevelBuildFixture, BonusLevelGetsItsBonusMaskAndLosesTheUnlockBar) {
    auto bonus = Data(21, "5U");
    bonus->isBonusLevel = true;
    bonus->bonusMaskID = 103;
    LevelController& controller = MakeBuildingController({bonus}, "21");
    controller.PrepareNewLevel();
    // The character carries TestMaskPoints, which records the bonus masks it receives: 103 must
    // arrive exactly once.
    auto* points = world->FindObjectOfType<TestMaskPoints>();
    ASSERT_NE(points, nullptr);
    EXPECT_THAT(points->bonusMasks, ElementsAre(103));
    ASSERT_EQ(unlockBarsOff.size(), 1u);
    EXPECT_EQ(unlockBarsOff[0], controller.playerController->gameObject);
}

TEST_F(LevelBuildFixture, RemoteConfigurationRebuildsTheListsButNotThePlayedLevel) {
    LevelController& controller =
        MakeBuildingController({Data(11, "5U"), Data(12, "A"), Data(13, "B")}, "11,12");
    controller.PrepareNewLevel();
    Game::LevelManager* played = controller.activeLevel.Get();
    const auto playedData = controller.activeLevelData;

    // The new order arrives while a level is being played. The lists are rebuilt at once and index
    // 0 now means level 13, while the built level and its data must stay the same objects.
    RemoteConfigValues::levelOrder = "13,12,11";
    TavlinSDK::RemoteConfig::OnRemoteConfigFinished.Raise(true);
    EXPECT_EQ(controller.MaxLevel(), 3);
    EXPECT_EQ(controller.activeLevel.Get(), played);
    EXPECT_EQ(controller.activeLevelData, playedData);
    EXPECT_EQ(controller.CurrentLevelData()->levelID, 13);  // the next build follows the new order
}

TEST_F(LevelBuildFixture, EmptyOrderBuildsNothingAndSaysSo) {
    // 'x' parses to no id, so the ordered list is empty. PrepareNewLevel has to log this and
    // return without a level.
    LevelController& controller = MakeBuildingController({Data(11, "5U")}, "x");
    Engine::LogCapture log;
    controller.PrepareNewLevel();
    EXPECT_EQ(controller.ActiveLevelId(), std::nullopt);
    EXPECT_TRUE(
        log.Contains("no level to build at index 0 of the ordered list (levelOrder), which holds 0 levels"));
}

TEST_F(LevelBuildFixture, TestToolingBuildsByIdByTemplateOrNothing) {
    LevelController& controller = MakeBuildingController({Data(11, "5U"), Data(12, "A,B")}, "11");
    struct Case {
        LevelController::LevelTestMode mode;
        int testLevelID;
        std::optional<int> activeId;
        size_t roadLength;  // entries of the level's splineList
    };
    // The order holds only level 11, so building 12 shows that ById searches the catalogue. Road
    // lengths include the finish: 'A,B' gives 3 and '5U' gives 2, while the template comes with id
    // -1 and a single spline. ShowData builds nothing, and the level of the case before must be
    // gone as well.
    const Case cases[] = {
        {LevelController::LevelTestMode::ById, 12, 12, 3},
        {LevelController::LevelTestMode::ById, 77, 11, 2},  // no such id: the first catalogue entry
        {LevelController::LevelTestMode::ByTemplate, 0, -1, 1},
        {LevelController::LevelTestMode::ShowData, 0, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        controller.debugMode = true;
        controller.levelTestMode = c.mode;
        controller.testLevelID = c.testLevelID;
        controller.testLevel = Engine::PrefabRef("TestLevel");
        controller.PrepareNewLevel();
        EXPECT_EQ(controller.ActiveLevelId(), c.activeId) << static_cast<int>(c.mode);
        if (controller.activeLevel) {
            EXPECT_EQ(controller.activeLevel->splineList.size(), c.roadLength);
            EXPECT_EQ(controller.playerController->splineList, controller.activeLevel->splineList);
        }
    }
    // PrepareLevels(false) turns debugMode off, so the next build follows the order again although
    // levelTestMode and testLevel are still set.
    controller.PrepareLevels(false);
    EXPECT_FALSE(controller.debugMode);
    controller.PrepareNewLevel();
    EXPECT_EQ(controller.ActiveLevelId(), 11);
}

}  // namespace
}  // namespace LevelsTest
