/*
 * Drives the runner along a road of splines and checks how it passes joints, slows down, stops and
 * follows sideways drags. Most tests use a bare road of straight segments, where distances can be
 * worked out by hand; the last one uses a built level. A test starts the player, then advances the
 * world in fixed steps or sends drags through the console command. RoadFinished is raised on
 * entering the last segment, while the runner itself stops later, at that segment's end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/spline/SplineComputer.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/MainSceneFlow.h"
#include "game/RemoteConfigValues.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/LevelObjects.h"
#include "runner/play/InputHandler.h"
#include "runner/play/PlayerController.h"

namespace {

// At speed 6 one step covers 0.1 units, so the tolerances of 0.05 on travelled distance allow half
// a frame.
constexpr float kFrame = 1.0f / 60.0f;

/// A road of straight segments along +Z, each `length` long, joined end to start, with a runner on it.
struct Road {
    explicit Road(int segments, float length = 10.0f) {
        world.Get<Engine::Input>().SetDpi(100.0f);
        world.CreateGameObject("Input")->AddComponent<Game::InputHandler>();
        Game::RegisterDragCommand(world);
        for (int i = 0; i < segments; ++i) {
            Engine::GameObject* go = world.CreateGameObject("Segment" + std::to_string(i));
            // The spline points are local to the segment, so segment i spans length * i to length
            // * (i + 1), and its end coincides with the start of the next.
            go->transform->SetPosition({0.0f, 0.0f, length * static_cast<float>(i)});
            auto* spline = go->AddComponent<Engine::SplineComputer>();
            spline->SetPoints({{0, 0, 0}, {0, 0, length * 0.5f}, {0, 0, length}});
            splines.emplace_back(spline);
        }
        Engine::GameObject* root = world.CreateGameObject("Runner");
        // Kept inactive until the body and the spline list are assigned, because placement on the
        // first step needs both.
        root->SetActive(false);
        Engine::GameObject* body = world.CreateGameObject("Player", root->transform);
        runner = root->AddComponent<Game::PlayerController>();
        runner->player = body->transform;
        runner->splineList = splines;
        root->SetActive(true);
        roadFinished = Game::EventManager::RoadFinished.Subscribe([this] { ++roadFinishedCount; });
        world.Step(kFrame);  // Start: placement
    }

    void Run(float seconds) { world.Advance(seconds, kFrame); }

    Engine::World world;
    std::vector<Engine::Ref<Engine::SplineComputer>> splines;
    Game::PlayerController* runner = nullptr;
    Engine::Event<>::Token roadFinished{};
    int roadFinishedCount = 0;
};

TEST(PlayerMovement, OvershootCarriesIntoTheNextSegmentAndTheLastHalvesTheSpeed) {
    Road road(3);
    // A static setting shared by the whole process, set before StartPlayer so the distances below
    // can count on 6 units per second.
    TavlinSDK::RemoteConfigValues::playerMoveSpeed = 6.0f;
    road.runner->StartPlayer();
    // The runner begins 3 units into the first segment and not at its very start.
    EXPECT_FLOAT_EQ(road.runner->transform->Position().z, 3.0f);

    // 7 units reach the first joint; the 9 units of 1.5 s carry 2 past it, with no stall at the joint.
    road.Run(1.5f);
    EXPECT_EQ(road.runner->SplineIndex(), 1);
    // 3 + 9 = 12. A runner held at the joint at z 10 for even one frame would miss this by more
    // than the tolerance.
    EXPECT_NEAR(road.runner->transform->Position().z, 3.0f + 6.0f * 1.5f, 0.05f);
    EXPECT_EQ(road.roadFinishedCount, 0);

    road.Run(1.5f);  // z 12 -> 20 on segment 1, then half speed on the last one
    EXPECT_EQ(road.runner->SplineIndex(), 2);
    // Already raised here, about 0.5 units into the last segment and well before its end at z 30.
    EXPECT_EQ(road.roadFinishedCount, 1);
    EXPECT_FLOAT_EQ(road.runner->speedMultiplier, 0.5f);
    const float before = road.runner->transform->Position().z;
    road.Run(1.0f);
    EXPECT_NEAR(road.runner->transform->Position().z - before, 3.0f, 0.05f);

    // About 6.5 units remain, which take a little over 2 s at 3 units per second, so 5 s leave
    // ample time to reach the end.
    road.Run(5.0f);  // past the end: stopped for good, RoadFinished still raised once
    EXPECT_TRUE(road.runner->IsRoadFinished());
    EXPECT_EQ(road.roadFinishedCount, 1);
    const glm::vec3 stopped = road.runner->transform->Position();
    road.Run(1.0f);
    EXPECT_EQ(road.runner->transform->Position(), stopped);
}

TEST(PlayerMovement, DragMovesTheOffsetRelativelyWithinTheRoadWidth) {
    // Segments this long keep the joints and the end of the road out of the way while dragging.
    Road road(2, 100.0f);
    road.runner->StartPlayer();
    auto& console = road.world.Get<Engine::Console>();

    // 0.5 inch x 3 units per inch = 1.5 units to the right.
    EXPECT_EQ(console.ExecuteJson("drag 0.5 0.25")["ok"], true);
    // The command has played the whole drag when it returns, so the offset can be read without
    // another step.
    EXPECT_NEAR(road.runner->Offset(), 1.5f, 1e-3f);
    const float leaning = road.runner->Rotation();
    EXPECT_GT(leaning, 0.0f);

    // Without a touch the offset stays; the shown offset catches up and the yaw relaxes toward 0.
    road.Run(1.0f);
    EXPECT_NEAR(road.runner->Offset(), 1.5f, 1e-3f);
    EXPECT_NEAR(road.runner->CurrentOffset(), 1.5f, 0.01f);
    EXPECT_LT(std::abs(road.runner->Rotation()), leaning * 0.5f);
    EXPECT_NEAR(road.runner->player->LocalPosition().x, 1.5f, 0.01f);

    // Far past the limit stops at +3; dragging back leaves the limit at once.
    console.ExecuteJson("drag 4 0.2");
    // 1.5 + 4 * 3 would be 13.5. The excess is dropped and not remembered, which the next drag
    // shows: 3 - 0.1 * 3 = 2.7 and not still 3.
    EXPECT_FLOAT_EQ(road.runner->Offset(), 3.0f);
    console.ExecuteJson("drag -0.1 0.05");
    EXPECT_NEAR(road.runner->Offset(), 2.7f, 1e-3f);
    console.ExecuteJson("drag -20 0.1");
    EXPECT_FLOAT_EQ(road.runner->Offset(), -3.0f);

    // An argument that is not a number is answered with ok set to false.
    EXPECT_EQ(console.ExecuteJson("drag x 1")["ok"], false);
}

TEST(PlayerMovement, SameScriptedDragGivesTheSameFinalState) {
    auto run = [] {
        Road road(3, 20.0f);
        road.runner->StartPlayer();
        auto& console = road.world.Get<Engine::Console>();
        console.Execute("drag 0.7 0.5");
        road.Run(0.3f);
        console.Execute("drag -1.3 0.4");
        road.Run(2.0f);
        return std::tuple{road.runner->transform->Position(), road.runner->Offset(),
                          road.runner->CurrentOffset(), road.runner->SplineIndex()};
    };
    // Both calls build a fresh road, and the results are compared exactly, including the smoothed
    // offset.
    EXPECT_EQ(run(), run());
}

TEST(PlayerMovement, ABuiltLevelHasItsRunnerWhichReachesTheEndOnce) {
    Engine::World world;
    Game::FlowObjects flow = Game::BuildFlowObjects(world);
    Runner::LevelObjects objects = Runner::BuildLevelObjects(world, flow.gameplayController);
    ASSERT_NE(objects.levelController, nullptr);
    world.Step(kFrame);
    flow.gameManager->ShowLoading();
    flow.gameManager->OpenMenu();
    auto* runner = dynamic_cast<Game::PlayerController*>(objects.levelController->playerController.Get());
    ASSERT_NE(runner, nullptr);
    const size_t segments = runner->splineList.size();
    // With fewer segments the run would not cross a joint ahead of the one into the last segment.
    ASSERT_GE(segments, 3u);

    int roadFinished = 0;
    Game::EventManager::RoadFinished.Subscribe([&] { ++roadFinished; });
    world.Step(kFrame);
    flow.gameplayController->StartGameplay();
    EXPECT_TRUE(runner->isActive);
    // Stops on entering the last segment, where RoadFinished is due, or after 120 seconds at the
    // latest. The count is cast to int before subtracting, to match the signed index.
    for (int i = 0; i < 60 * 120 && runner->SplineIndex() < static_cast<int>(segments) - 1; ++i)
        world.Step(kFrame);
    EXPECT_EQ(runner->SplineIndex(), static_cast<int>(segments) - 1);
    EXPECT_EQ(roadFinished, 1);
}

}  // namespace
