/*
 * Tests the level content and the rules that judge it. The shipped data has to come through the
 * level check without a finding, a deliberately broken data set has to produce an exact list of
 * findings, and gate slots are validated one by one. Expected lists and sets are compared whole,
 * so a new kind of content or a reworded message fails here until the expectation follows. The
 * last test goes on into play: it puts the level objects into the test flow and opens the menu,
 * which has to build the first level.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/Prefab.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/MainSceneFlow.h"
#include "runner/levels/LevelCheck.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/LevelObjects.h"
#include "runner/levels/StageMarkers.h"
#include "tests/runner/levels/LevelsFixture.h"
#include "tests/support/LevelOrderController.h"

namespace LevelsTest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TEST(LevelContent, ShippedContentPassesTheLevelCheck) {
    Engine::World world;
    EXPECT_THAT(Runner::CheckLevelContent(world), IsEmpty());
    // The check leaves nothing behind.
    EXPECT_EQ(world.FindObjectsOfType<Game::LevelManager>(true).size(), 0u);
}

// Loads each stage of the id table and gathers the gate kinds, operations, layers and tags in use.
// A kind that no stage uses fails just as an unknown one does, so a new gate or operation type
// also needs a stage that carries it.
TEST(LevelContent, ShippedStagesCarryEveryKindOfRunnerContent) {
    Engine::World world;
    Engine::LogCapture log;
    Engine::GameObject* holder = world.CreateGameObject("Holder");
    // Under an inactive holder no piece is active in the hierarchy, which is why the marker search
    // below passes true to include inactive objects.
    holder->SetActive(false);
    Runner::DefineStageMaterials(world);
    auto* creator = holder->AddComponent<Game::RuntimeLevelCreator>();
    creator->InitializeStages();

    std::set<std::string> operations, gates, tags;
    std::set<int> layers;
    for (const auto& [id, name] : creator->StageIdTable()) {
        Engine::GameObject* piece =
            Engine::Instantiate(world, "Stages/" + name, {.parent = holder->transform});
        ASSERT_NE(piece, nullptr) << id;
        for (const auto* pair : piece->GetComponentsInChildren<Runner::GatePairMarker>(true))
            for (const Runner::GateSlot* slot : {&pair->leftGate, &pair->rightGate}) {
                gates.insert(slot->gate);
                operations.insert(slot->operation.operationType);
                // A FillGate has two operations, 'Locked' until it opens and gateOperation
                // afterwards, and both count as used.
                if (slot->gate == "FillGate") operations.insert(slot->gateOperation.operationType);
            }
        world.ForEachObject([&](Engine::GameObject& go) {
            // The world also contains the holder and the earlier pieces, hence the limit to this
            // piece. Objects on layer 0 are passed over together with their tags, so the tag set
            // covers only objects on a layer of their own.
            if (go.transform->IsChildOf(piece->transform) && go.Layer() != 0) {
                layers.insert(go.Layer());
                tags.insert(go.Tag());
            }
        });
    }
    EXPECT_EQ(operations,
              std::set<std::string>(Runner::kOperationTypeNames.begin(), Runner::kOperationTypeNames.end()));
    EXPECT_EQ(gates, std::set<std::string>(Runner::kGateKinds.begin(), Runner::kGateKinds.end()));
    EXPECT_EQ(layers, (std::set<int>{Runner::StageLayers::Gate, Runner::StageLayers::Collectable,
                                     Runner::StageLayers::RunnerObstacle, Runner::StageLayers::Money,
                                     Runner::StageLayers::MoneyBox}));
    EXPECT_EQ(tags, (std::set<std::string>{"Gate", "Diamond", "Obstacle", "Money", "MoneyBox"}));
    EXPECT_THAT(log.Lines(), IsEmpty());
}

// ElementsAre fixes the number and order of the findings as well as their text: stages come first,
// then the finish, the catalogue and the two id lists, and last what building the levels reports.
// The check goes on after a fault, so one object can yield several findings, as
// 'BadGates/GatePair' does with three.
TEST(LevelContent, CheckReportsEveryFaultOnceAndNamesWhere) {
    Engine::World world;
    world.Get<Engine::Assets>().SetRoot(DataDir("Broken"));
    Runner::LevelCheckOptions options;
    // 99 and 98 have no catalogue entry, which gives one finding for each list.
    options.levelOrder = "1, 2, 99";
    options.repeatingLevels = "3,98";
    EXPECT_THAT(
        Runner::CheckLevelContent(world, options),
        ElementsAre(
            "Duplicated stage id: 5U",
            "Stages/BadGates.json: object 'BadGates/GatePair': unknown key \"postion\"",
            "Stages/BadGates.json: object 'BadGates/GatePair': left gate: operation: unknown operation type "
            "'Multiplyy'",
            "Stages/BadGates.json: object 'BadGates/GatePair': right gate: a FillGate's operation is "
            "'Locked' "
            "until it opens, not 'Increase'",
            "Stages/NoSpline.json: stage 'GX': the root has no SplineComputer",
            HasSubstr("StagesInfo.json: stage 'MISS': no resource 'Stages/Missing'"),
            "Stages/WrongId.json: stage 'WRONG': its Stage ID is 'NOPE'",
            "RuntimeLevelCreator: random stage 'ZZ' is not in StagesInfo.json",
            "Finish: the finish's root has no SplineComputer with a length",
            "Levels/Catalogue.json: level id 1 is listed twice (entries 1 and 3); only the first is played",
            "Levels/Catalogue.json: level 3: overrideCustomerOffers needs 3 offers, one per customer, not 2",
            "Levels/Catalogue.json: level 3: offer 7 is no offer quality (0 VeryBad .. 4 VeryGood)",
            "Levels/Catalogue.json: level 4: its points add up to 3, below minPoint 10: the level can never "
            "be won",
            "Levels/Catalogue.json: level 4: a points level (it has a pointList) without a 'PF' piece",
            "Levels/Catalogue.json: level 5: its bonus mask 102 is not in the bonusMasks of "
            "Data/MaskLevels.json: the level starts at 0 with no bonus mask",
            "Levels/Catalogue.json: level 6: stage 'ACC' offers accessory 2, which bonus mask 101 does not "
            "carry",
            "Levels/Catalogue.json: level 6: stage 'ACC' offers accessory 7, which Data/BonusGateData.json "
            "does not list",
            "levelOrder: level id 99 has no entry in Levels/Catalogue.json",
            "repeatingLevels: level id 98 has no entry in Levels/Catalogue.json",
            "Level 1: entry 2 'XX': no stage 'XX' in StagesInfo; skipped",
            "Level 1: entry 3 'R': no stage 'ZZ' in StagesInfo; skipped",
            "Finish: the finish's root has no SplineComputer; the road ends before it",
            "Level 2: entry 2 '': empty entry, no stage to build; skipped"));

    // The same layout faults now come from the lookup and not from the builder, so they carry the
    // catalogue's path and lack the word 'skipped'.
    options.buildLevels = false;  // the layouts are then only looked up
    const std::vector<std::string> lookedUp = Runner::CheckLevelContent(world, options);
    EXPECT_THAT(lookedUp, ::testing::Contains(
                              "Levels/Catalogue.json: level 1: entry 2 'XX': no stage 'XX' in StagesInfo"));
    EXPECT_THAT(lookedUp, ::testing::Contains("Levels/Catalogue.json: level 2: entry 2 '': empty entry"));
    EXPECT_THAT(lookedUp, ::testing::Not(::testing::Contains(HasSubstr("skipped"))));
}

TEST(GateSlot, ValidatesEachGateClassAgainstItsOperation) {
    auto slot = [](std::string gate, std::string type, float value = 1) {
        Runner::GateSlot s;
        s.gate = std::move(gate);
        s.operation = {std::move(type), value};
        return s;
    };
    Runner::GateSlot fill = slot("FillGate", "Locked");
    fill.health = 3;
    fill.gateOperation = {"Multiply", 2};
    Runner::GateSlot mystery = slot("MysteryGate", "Custom", 2);
    mystery.operationTypes = {"Increase", "Divide"};
    Runner::GateSlot badMystery = slot("MysteryGate", "Custom", 2);
    badMystery.operationTypes = {"Plus"};
    // Two faults in one slot: Validate has to report both, the health first, and not stop after
    // one.
    Runner::GateSlot lockedFill = fill;
    lockedFill.gateOperation = {"Locked", 0};
    lockedFill.health = 0;

    struct Case {
        Runner::GateSlot slot;
        std::vector<std::string> problems;
    };
    // An empty problem list means a valid slot. Names are matched by exact case, so 'multiply' is
    // unknown. An accessory id travels in the float value, so 4 passes and 1.5 is refused.
    const Case cases[] = {
        {slot("Gate", "Multiply", 2), {}},
        {slot("Gate", "GoldenFire"), {}},
        {slot("Gate", "multiply"), {"operation: unknown operation type 'multiply'"}},
        {slot("Gate", "Locked"), {"only a FillGate is 'Locked'"}},
        {slot("Portal", "Increase"), {"unknown gate class 'Portal'"}},
        {fill, {}},
        {lockedFill,
         {"a FillGate needs a health above 0 (the hits that open it)",
          "a FillGate's gateOperation must not be 'Locked'"}},
        {mystery, {}},
        {badMystery, {"operationTypes: unknown operation type 'Plus'"}},
        {slot("MysteryGate", "Custom"), {"a MysteryGate needs operationTypes to draw from"}},
        {slot("AccessoryGate", "Accessory", 4), {}},
        {slot("AccessoryGate", "Accessory", 1.5f),
         {"an AccessoryGate's value is an accessory id (a whole number of 0 or more)"}},
        {slot("DiamondGate", "Golden"), {"a DiamondGate's operation must be 'Diamond'"}},
        {slot("RainbowGate", "Rainbow"), {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        c.slot.Validate(problems);
        EXPECT_EQ(problems, c.problems) << c.slot.gate << " " << c.slot.operation.operationType;
    }
    // Each name maps to a fixed number; a name in the wrong case gives nullopt and not a fallback
    // number.
    EXPECT_EQ(Runner::OperationTypeValue("Increase"), 0);
    EXPECT_EQ(Runner::OperationTypeValue("GoldenFire"), 15);
    EXPECT_EQ(Runner::OperationTypeValue("goldenfire"), std::nullopt);
}

// BuildLevelObjects takes over from the level controller that the test flow brings along: the old
// one must be gone from the world and the gameplay controller must point to the new one, or the
// menu would not reach the real levels.
TEST(LevelObjects, ReplaceAStandInAndTheMenuBuildsTheFirstLevel) {
    Engine::World world;
    Game::FlowObjects flow = TestSupport::BuildTestFlow(world);
    // Capturing starts after the test flow is built, so only messages from the level objects and
    // the play that follows are judged.
    Engine::LogCapture log;
    Runner::LevelObjects objects = Runner::BuildLevelObjects(world, flow.gameplayController);
    ASSERT_NE(objects.levelController, nullptr);
    ASSERT_NE(objects.runtimeLevelCreator, nullptr);
    EXPECT_EQ(objects.levelController->runtimeLevelCreator.Get(), objects.runtimeLevelCreator);
    EXPECT_EQ(flow.gameplayController->levelController.Get(), objects.levelController);
    EXPECT_EQ(world.FindObjectOfType<TestSupport::LevelOrderController>(true), nullptr);
    EXPECT_NE(world.Find("LevelController/RuntimeLevelCreator"), nullptr);

    world.Step(1.0f / 60.0f);
    flow.gameManager->ShowLoading();
    flow.gameManager->OpenMenu();
    EXPECT_EQ(flow.gameplayController->ActiveLevelId(), 501);
    const Game::LevelManager* level = objects.levelController->activeLevel.Get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->gameObject->Path(), "LevelController/RuntimeLevelCreator/Level 501");
    EXPECT_EQ(level->splineList.size(), 8u);  // seven pieces and the finish
    world.Advance(0.5);
    // rfind with position 0 is a prefix test: it returns 0 just when the line begins with 'info:
    // '. Information lines may appear, but a line of another kind fails.
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.rfind("info: ", 0), 0u) << line;
}

}  // namespace
}  // namespace LevelsTest
