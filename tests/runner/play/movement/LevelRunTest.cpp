// The runner on the first shipped level, built as the main scene builds it: contacts through the physics
// world (obstacles, thrown notes on gates), the thrower against the upgrades, and replayed drags.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/MainSceneFlow.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/LevelObjects.h"
#include "runner/play/GateChild.h"
#include "runner/play/GateController.h"
#include "runner/play/InputHandler.h"
#include "runner/play/MoneyThrower.h"
#include "runner/play/PlayerCollisionHandler.h"
#include "runner/play/PlayerController.h"
#include "runner/play/PlayerMask.h"
#include "runner/play/PlayerPointController.h"
#include "runner/play/RunnerUpgradeController.h"

namespace {

// Every step in these tests has this length, so 60 steps are one second of play.
constexpr float kFrame = 1.0f / 60.0f;

/// Level 501 in the menu, with the upgrades and the drag command of the main scene.
struct BuiltLevel {
    /// `startWithTheMenu`: PLAY is tapped on the frame the menu opens, before its level's objects start.
    explicit BuiltLevel(uint32_t seed = 1, bool startWithTheMenu = false) {
        // Seeded before anything is built, so whatever draws from the world's random numbers
        // during the build gets the same values for the same seed. The last test relies on this.
        world.random.Seed(seed);
        // A fixed value, so input that depends on the screen's density does not differ between
        // machines.
        world.Get<Engine::Input>().SetDpi(100.0f);
        flow = Game::BuildFlowObjects(world);
        upgrades =
            world.CreateGameObject("RunnerUpgradeController")->AddComponent<Game::RunnerUpgradeController>();
        // Assigned before the level objects are built, because BuildLevelObjects is handed this
        // gameplay controller.
        flow.gameplayController->runnerUpgradeController = upgrades;
        objects = Runner::BuildLevelObjects(world, flow.gameplayController);
        // Makes the console's "drag" command available, which the tests use to steer.
        Game::RegisterDragCommand(world);
        world.Step(kFrame);
        flow.gameManager->ShowLoading();
        flow.gameManager->OpenMenu();
        // Comes before the step below, so the run is already requested when the objects created
        // with the menu get their first frame.
        if (startWithTheMenu) flow.gameManager->CheckConnectionAndStartGameplay();
        world.Step(kFrame);
        // The level controller's reference may be empty or hold another kind of controller; the
        // cast then gives null and the constructor leaves early, with the four pointers still null
        // for ASSERT_BUILT to catch.
        runner = dynamic_cast<Game::PlayerController*>(objects.levelController->playerController.Get());
        if (!runner) return;
        points = runner->gameObject->GetComponentInChildren<Game::PlayerPointController>();
        handler = runner->gameObject->GetComponentInChildren<Game::PlayerCollisionHandler>();
        thrower = runner->gameObject->GetComponentInChildren<Game::MoneyThrower>();
    }

    void Start() {
        // Starts the run on the gameplay controller directly, without going through the game
        // manager as PLAY does.
        flow.gameplayController->StartGameplay();
        world.Step(kFrame);
    }
    void Run(float seconds) { world.Advance(seconds, kFrame); }

    /// Steps until the runner is in a knock-back (at most a second); whether it is.
    bool RunIntoObstacle() {
        // The state is tested before each step, so this returns true at once when a knock-back is
        // already under way. To detect a second hit, wait until the first one is over.
        for (int i = 0; i < 60 && !handler->IsInObstacle(); ++i)
            world.Step(kFrame);
        return handler->IsInObstacle();
    }

    /// A trigger block on the obstacle layer straight ahead of the runner, `ahead` units along the road.
    void PlaceObstacle(float ahead) {
        Engine::GameObject* block = world.CreateGameObject("Block");
        block->SetLayer(static_cast<int>(Game::PlayerCollisionHandler::Layers::RunnerObstacle));
        // Measured from the body, which moves sideways with the drag, but along the road's
        // heading, so the block is in the runner's way at whatever offset it has. A negative
        // distance puts it behind.
        block->transform->SetPosition(runner->player->Position() + runner->transform->Forward() * ahead);
        auto* box = block->AddComponent<Engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {1.0f, 2.0f, 0.5f};
        // Raised by half its height, so the box reaches from the road, 0, up to 2.
        box->center = {0.0f, 1.0f, 0.0f};
    }

    // Declared first and so destroyed last: the members below refer to objects that live in this
    // world.
    Engine::World world;
    Game::FlowObjects flow;
    Runner::LevelObjects objects;
    Game::RunnerUpgradeController* upgrades = nullptr;
    // Not owned, and null when the level did not build; check with ASSERT_BUILT before use.
    Game::PlayerController* runner = nullptr;
    Game::PlayerPointController* points = nullptr;
    Game::PlayerCollisionHandler* handler = nullptr;
    Game::MoneyThrower* thrower = nullptr;
};

// A macro and not a function, because a failed ASSERT only returns from the function it stands in;
// here that has to be the test itself. The constructor cannot hold such a check, as a constructor
// cannot return a value.
#define ASSERT_BUILT(level) \
    ASSERT_TRUE((level).runner && (level).points && (level).handler && (level).thrower) << "level 501 built"

TEST(LevelRun, ObstacleAtOrBelowZeroFailsTheLevelAfterTwoSeconds) {
    BuiltLevel level;
    ASSERT_BUILT(level);
    level.Start();
    level.points->totalPoint = 50;  // 20 % is 10: the minimum of 80 applies
    std::vector<bool> finished;
    // The handler writes to `finished` by reference, so that vector is declared first and outlives
    // the token.
    [[maybe_unused]] auto token =
        Game::EventManager::GameplayFinished.Subscribe([&](bool ok) { finished.push_back(ok); });
    level.PlaceObstacle(1.0f);
    ASSERT_TRUE(level.RunIntoObstacle()) << "the runner never touched the block";

    // 50 minus the minimum of 80 would be negative; the points stop at 0.
    EXPECT_EQ(level.points->Point(), 0.0f);
    // Play ends on the hit itself, while the failed result is raised only after two seconds:
    // nothing yet at 1.9 s, and a single false by 2.1 s.
    EXPECT_FALSE(level.flow.gameplayController->IsActive());
    EXPECT_FLOAT_EQ(level.runner->speedMultiplier, -2.0f);
    level.Run(1.9f);
    EXPECT_TRUE(finished.empty());
    level.Run(0.2f);
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_TRUE(level.handler->IsInObstacle());  // stays so: no second hit, input stays off
    // The command is still accepted, but with input off the drag does not move the runner.
    EXPECT_EQ(level.world.Get<Engine::Console>().ExecuteJson("drag 1 0.2")["ok"], true);
    EXPECT_FLOAT_EQ(level.runner->Offset(), 0.0f);
}

TEST(LevelRun, ObstacleAboveZeroTakesAFifthKnocksBackAndIgnoresASecondHit) {
    BuiltLevel level;
    ASSERT_BUILT(level);
    level.Start();
    level.points->totalPoint = 1000;
    level.PlaceObstacle(1.0f);
    ASSERT_TRUE(level.RunIntoObstacle());
    // A fifth of 1000 is 200, which is above the minimum of 80, so 800 are left and play goes on.
    EXPECT_FLOAT_EQ(level.points->Point(), 800);
    EXPECT_FLOAT_EQ(level.runner->speedMultiplier, -1.2f);
    EXPECT_TRUE(level.flow.gameplayController->IsActive());

    level.PlaceObstacle(-0.5f);  // behind: the knock-back runs into it within the 0.75 s
    level.Run(0.5f);
    // A second hit would have taken another 160 and left 640.
    EXPECT_FLOAT_EQ(level.points->Point(), 800);

    // 0.8 s after the hit, so the ramp is at most about 0.05 s old and has not reached full speed.
    // The 0.6 s further down are enough to complete it.
    level.Run(0.3f);  // past 0.75 s: input back, the speed ramps from 0
    EXPECT_FALSE(level.handler->IsInObstacle());
    EXPECT_GE(level.runner->speedMultiplier, 0.0f);
    EXPECT_LT(level.runner->speedMultiplier, 1.0f);
    level.Run(0.6f);
    EXPECT_FLOAT_EQ(level.runner->speedMultiplier, 1.0f);
}

TEST(LevelRun, AHitWhileTheSpeedRampsBackStillEndsAtTheRoadsSpeed) {
    BuiltLevel level;
    ASSERT_BUILT(level);
    level.Start();
    // Enough for both hits, 100000 to 80000 to 64000, so neither of them ends the level.
    level.points->totalPoint = 100000;
    level.PlaceObstacle(1.0f);
    ASSERT_TRUE(level.RunIntoObstacle());
    // Waits for the first knock-back to end, for at most two seconds; otherwise RunIntoObstacle
    // below would report the old hit as the new one.
    for (int i = 0; i < 120 && level.handler->IsInObstacle(); ++i)
        level.world.Step(kFrame);
    level.Run(0.1f);  // ramping up from 0: the runner crawls forward
    // These two make sure the second block is met in the middle of the ramp; at a standstill or at
    // full speed the test would prove nothing.
    ASSERT_GT(level.runner->speedMultiplier, 0.0f);
    ASSERT_LT(level.runner->speedMultiplier, 0.5f);

    // The block is half a unit deep, so at 0.3 its near side is just ahead of the runner and even
    // a crawl reaches it before the ramp is over.
    level.PlaceObstacle(0.3f);
    ASSERT_TRUE(level.RunIntoObstacle()) << "the second block was met during the ramp";
    EXPECT_FLOAT_EQ(level.runner->speedMultiplier, -1.2f) << "the old ramp does not cut the knock-back short";
    // Long enough for the 0.75 s knock-back and the whole ramp after it.
    level.Run(1.4f);
    EXPECT_FALSE(level.handler->IsInObstacle());
    EXPECT_FLOAT_EQ(level.runner->speedMultiplier, 1.0f) << "not the crawl the second hit met";
}

TEST(LevelRun, TheMaskRidesInTheRunnersHandsInFrontOfItsBody) {
    BuiltLevel level;
    ASSERT_BUILT(level);
    level.Start();
    // Counts the samples, one in 20 of the 480 frames, which makes 24. The check at the end keeps
    // the test from passing without having looked.
    int looked = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        // Steer from edge to edge: the mask goes with the body, not with the road's middle.
        level.runner->SetOffset(3.0f * std::sin(static_cast<float>(i) * 0.05f));
        // The sine swings the offset between -3 and 3 about once in 126 frames, so the samples
        // fall on different sides of the road.
        level.world.Step(kFrame);
        if (i % 20 != 0) continue;
        // Asked for again at each sample, so a mask exchanged during the run is not read through
        // an old pointer.
        Game::PlayerMask* mask = level.points->CurrentMask();
        ASSERT_NE(mask, nullptr);
        // In the body's own space x is sideways, y up and z forward, so the limits below hold
        // wherever the runner is and however the road turns.
        const glm::vec3 local = level.runner->player->InverseTransformPoint(mask->transform->Position());
        EXPECT_NEAR(local.x, 0.0f, 0.05f) << "frame " << i;
        EXPECT_GT(local.y, 1.0f) << "held up, not on the road: frame " << i;
        EXPECT_GT(local.z, 0.5f) << "in front of the body: frame " << i;
        EXPECT_LT(local.z, 1.5f) << "within the arms' reach: frame " << i;
        ++looked;
    }
    EXPECT_GT(looked, 20);
}

TEST(LevelRun, ThrownNotesRaiseTheGateTheyHitOneGatePerNote) {
    BuiltLevel level;
    ASSERT_BUILT(level);
    auto* pair = level.world.FindObjectOfType<Game::GateController>();
    ASSERT_NE(pair, nullptr);
    ASSERT_TRUE(pair->leftGate && pair->rightGate);
    // References to the gates' live values, which is why the starting values are copied below
    // before any note flies.
    const Game::GateOperation& left = pair->leftGate->GetOperation();
    const Game::GateOperation& right = pair->rightGate->GetOperation();
    // The rest of the test relies on this arrangement: plus gate on the left, minus gate on the
    // right.
    ASSERT_EQ(left.operationType, Game::OperationType::Increase);
    ASSERT_EQ(right.operationType, Game::OperationType::Decrease);
    const float leftStart = left.currentValue, rightStart = right.currentValue;
    int leftHits = 0, rightHits = 0;
    pair->leftGate->OnMoneyHit.Subscribe([&] { ++leftHits; });
    pair->rightGate->OnMoneyHit.Subscribe([&] { ++rightHits; });

    // Keep to the right: the notes meet only the minus gate; stop before the runner takes it.
    level.Start();
    level.world.Get<Engine::Console>().Execute("drag 0.6 0.1");
    const float gateZ = pair->transform->Position().z;
    // Counts steps, not notes; the limit of 1200 is 20 seconds, so a runner that never arrives
    // cannot hang the test.
    int thrown = 0;
    while (level.runner->transform->Position().z < gateZ - 1.0f && thrown < 60 * 20) {
        level.world.Step(kFrame);
        ++thrown;
    }
    // Without a hit the value checks below would hold trivially.
    ASSERT_GT(rightHits, 0) << "no note reached the gate";
    EXPECT_EQ(leftHits, 0);
    // Each note takes `decrease` off the value: with a start of 20, a decrease of 2 and three
    // hits, 14 would be left.
    EXPECT_FLOAT_EQ(right.currentValue, rightStart - static_cast<float>(rightHits) * pair->decrease);
    EXPECT_FLOAT_EQ(left.currentValue, leftStart);
    EXPECT_EQ(right.operationType, Game::OperationType::Decrease);
}

TEST(LevelRun, ANoteInTheMiddleOfAPairRaisesOnlyOneGate) {
    BuiltLevel level;
    ASSERT_BUILT(level);
    auto* pair = level.world.FindObjectOfType<Game::GateController>();
    ASSERT_NE(pair, nullptr);
    int hits = 0;
    // Both gates add to the same counter, so a note that counted on both would show up as two
    // hits.
    pair->leftGate->OnMoneyHit.Subscribe([&] { ++hits; });
    pair->rightGate->OnMoneyHit.Subscribe([&] { ++hits; });
    level.Start();
    const float gateZ = pair->transform->Position().z;
    float lastDuration = 0.0f;
    for (int i = 0; i < 60 * 20 && level.runner->transform->Position().z < gateZ - 1.0f; ++i) {
        level.world.Step(kFrame);
        lastDuration = level.thrower->CurrentDuration();
    }
    ASSERT_GT(lastDuration, 0.0f);
    // A centred runner's notes overlap both gates' edges; each note still improves a single gate.
    const float flight = level.runner->transform->Position().z - 3.0f;
    // The distance divided by the speed is the flying time, and that divided by the throw interval
    // is the number of throws; the 1 makes up for the fraction cut off. 30 units at 5 a second
    // with a 1 s interval give at most 7.
    const int thrownAtMost = static_cast<int>(flight / (level.runner->moveSpeed * lastDuration)) + 1;
    EXPECT_GT(hits, 0);
    EXPECT_LE(hits, thrownAtMost);
}

TEST(LevelRun, ThrowIntervalAndRangeFollowTheUpgrades) {
    using Game::RunnerUpgradeType;
    BuiltLevel level;
    ASSERT_BUILT(level);
    EXPECT_FLOAT_EQ(level.thrower->CurrentDuration(), 1.0f);  // no upgrade: 1 s, range 5
    EXPECT_FLOAT_EQ(level.thrower->currentRange, 5.0f);

    // Bought in the menu: the thrower follows at once.
    Game::RunnerUpgradeController::SetUpgradeLevel(RunnerUpgradeType::Speed, 3);
    Game::RunnerUpgradeController::SetUpgradeLevel(RunnerUpgradeType::Range, 4);
    // Called after the levels are set and before the percentages are read from this controller.
    level.upgrades->Init();
    const float s = level.upgrades->GetUpgradePercentage(RunnerUpgradeType::Speed);
    const float r = level.upgrades->GetUpgradePercentage(RunnerUpgradeType::Range);
    ASSERT_GT(s, 0.0f);
    ASSERT_GT(r, 0.0f);
    // Raises the upgrade event by hand, and the thrower picks up the new values from it without a
    // frame in between.
    Game::RunnerUpgradeController::runnerUpgrade.Raise(RunnerUpgradeType::Speed, s);
    Game::RunnerUpgradeController::runnerUpgrade.Raise(RunnerUpgradeType::Range, r);
    // The interval shrinks by the percentage but stays within 0.1 and 1 s: 0.3 gives 0.7 s. The
    // range simply grows by its percentage, from 5.
    EXPECT_NEAR(level.thrower->CurrentDuration(), std::clamp(1.0f - s, 0.1f, 1.0f), 1e-5);
    EXPECT_NEAR(level.thrower->currentRange, 5.0f + r, 1e-5);

    // Gains of the menu are discarded at the start; a range gate stays within [5, 30].
    level.thrower->IncreaseThrowSpeed(5);
    level.Start();
    EXPECT_NEAR(level.thrower->CurrentDuration(), std::clamp(1.0f - s, 0.1f, 1.0f), 1e-5);
    EXPECT_TRUE(level.thrower->IsThrowing());
    // At least 45 before the limit, so it is held at 30; taking 100 off then stops at 5.
    level.thrower->Upgrade(Game::OperationType::Range, 40);
    EXPECT_FLOAT_EQ(level.thrower->currentRange, 30.0f);
    level.thrower->Upgrade(Game::OperationType::Range, -100);
    EXPECT_FLOAT_EQ(level.thrower->currentRange, 5.0f);

    // Written straight into the data, so no event is raised and UpdateSpeed has to be called. 1 -
    // 0.95 would be 0.05 s, which the lower limit turns into 0.1.
    level.upgrades->runnerUpgradeData.runnerUpgradeData[RunnerUpgradeType::Speed].currentUpgrade = 0.95f;
    level.thrower->UpdateSpeed();
    EXPECT_FLOAT_EQ(level.thrower->CurrentDuration(), 0.1f);
    // The levels are set through static calls and not on this level's own object, so they are put
    // back to 0 for the tests that follow.
    Game::RunnerUpgradeController::SetUpgradeLevel(RunnerUpgradeType::Speed, 0);
    Game::RunnerUpgradeController::SetUpgradeLevel(RunnerUpgradeType::Range, 0);
}

TEST(LevelRun, ARunStartedOnTheFrameTheMenuOpensRunsToTheFinish) {
    BuiltLevel level(1, true);
    ASSERT_BUILT(level);
    // Start() is not called in this test: the tap made inside the constructor has to be enough to
    // set the run going.
    ASSERT_EQ(level.flow.gameManager->CurrentGameState(), Game::GameState::Gameplay);
    level.points->totalPoint = 1.0e9f;  // no obstacle ends this run
    level.Run(1.0f);
    EXPECT_TRUE(level.thrower->IsThrowing()) << "the notes fly from the start";
    // Gives the runner at most two minutes to reach the end of the road.
    for (int frame = 0; frame < 120 * 60 && !level.runner->IsRoadFinished(); ++frame)
        level.world.Step(kFrame);
    EXPECT_TRUE(level.runner->isActive) << "the runner built with the menu set off with the run";
    EXPECT_TRUE(level.runner->IsRoadFinished()) << "travelled " << level.runner->TotalTravel();
}

TEST(LevelRun, SameSeedAndSameDragsEndInTheSameState) {
    auto run = [] {
        BuiltLevel level(1234);
        // EXPECT instead of ASSERT, because this lambda returns a value. The tuple returned below
        // when the build failed has an offset of 0, which the check on the first result then
        // rejects.
        EXPECT_TRUE(level.runner && level.points);
        if (!level.runner || !level.points) return std::tuple{glm::vec3{0.0f}, 0.0f, 0.0f};
        level.Start();
        auto& console = level.world.Get<Engine::Console>();
        console.Execute("drag 0.8 0.4");
        level.Run(1.5f);
        console.Execute("drag -1.2 0.5");
        level.Run(4.0f);
        return std::tuple{level.runner->transform->Position(), level.runner->Offset(), level.points->Point()};
    };
    const auto first = run();
    // Two runs in which the drags did nothing would also be equal, so movement is required first.
    EXPECT_NE(std::get<1>(first), 0.0f) << "the drags moved the runner";
    // Compared without a tolerance: the second run, in a world of its own, has to repeat position,
    // offset and points exactly.
    EXPECT_EQ(first, run());
}

}  // namespace
