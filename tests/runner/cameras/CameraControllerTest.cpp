/*
 * Checks how the camera controller picks a virtual camera, follows a target and shakes the view,
 * by stepping a World frame by frame. Each test gets a new World with a main camera, a gameplay
 * controller and the camera objects built around them. A request to the controller changes the
 * active type, the priorities and the noise gain within the call, while the brain's live camera
 * and its blend are read after a step. The order in the tests is therefore request, step, then
 * look at the brain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/EventManager.h"
#include "game/GameplayController.h"
#include "runner/levels/CameraController.h"

using Game::CameraController;
using CameraType = Game::CameraController::CameraType;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class CameraControllerTest : public ::testing::Test {
protected:
    Engine::World world;
    Engine::Camera* mainCamera = nullptr;
    Game::GameplayController* gameplay = nullptr;
    Runner::CameraObjects objects;
    CameraController* controller = nullptr;

    void SetUp() override {
        Engine::GameObject* camera = world.CreateGameObject("Main Camera");
        camera->SetTag("MainCamera");
        mainCamera = camera->AddComponent<Engine::Camera>();
        gameplay = world.CreateGameObject("GameplayController")->AddComponent<Game::GameplayController>();
        objects = Runner::BuildCameraObjects(world, gameplay);
        controller = objects.cameraController;
        // A fatal assertion in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them again.
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(objects.brain, nullptr);
    }
    // Rounds to whole frames, because a quotient such as 1.05 / kFrame may land just under 63 and
    // a plain cast would then drop a frame.
    void Run(float seconds) {
        const auto frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i)
            world.Step(kFrame);
    }
    // An unknown type yields the start camera's priority, since GetCamera falls back to that
    // camera.
    int Priority(CameraType type) const { return controller->GetCamera(type)->priority; }
};

TEST_F(CameraControllerTest, StartCameraIsLiveBeforeGameplayAndFollowsTheLevelStartUntilATargetIsGiven) {
    EXPECT_EQ(gameplay->cameraController.Get(), controller);
    EXPECT_EQ(controller->brain.Get(), mainCamera->gameObject->GetComponent<Engine::CameraBrain>());
    EXPECT_EQ(controller->renderCam.Get(), mainCamera);
    for (int type = 0; type <= 5; ++type)
        ASSERT_NE(controller->GetCamera(static_cast<CameraType>(type)), nullptr) << "camera type " << type;
    // 42 matches none of the types 0 to 5 checked above; the lookup must give the start camera
    // rather than null.
    EXPECT_EQ(controller->GetCamera(static_cast<CameraType>(42)), controller->startCamera.Get());

    world.Step(kFrame);
    Engine::VirtualCamera* start = controller->startCamera.Get();
    EXPECT_EQ(objects.brain->ActiveVirtualCamera(), start);
    EXPECT_TRUE(start->IsLive());
    EXPECT_FALSE(controller->gameCamera->IsLive());
    EXPECT_EQ(start->follow.Get(), controller->LevelStartTarget()) << "no character yet";
    EXPECT_EQ(controller->gameCamera->follow.Get(), controller->LevelStartTarget());

    Engine::GameObject* runner = world.CreateGameObject("Runner");
    runner->transform->SetPosition({0.0f, 0.0f, 40.0f});
    controller->SetCameraTargets(runner->transform);
    Run(0.1f);
    EXPECT_EQ(start->follow.Get(), runner->transform);
    EXPECT_EQ(controller->gameCamera->lookAt.Get(), runner->transform);
    const glm::vec3 toRunner = runner->transform->Position() - mainCamera->transform->Position();
    // For unit vectors a dot product above 0.8 means the view is within about 37 degrees of the
    // runner, so framing may change a little without failing the test.
    EXPECT_GT(glm::dot(mainCamera->transform->Forward(), glm::normalize(toRunner)), 0.8f)
        << "the real camera looks at the runner";

    // No new target is passed here: the controller has to notice the loss by itself within the
    // next 6 frames.
    world.Destroy(runner);
    Run(0.1f);
    EXPECT_EQ(start->follow.Get(), controller->LevelStartTarget()) << "a destroyed target falls back";
}

TEST_F(CameraControllerTest, GameplayStartedBlendsToTheGameCameraInOneSecondAndLevelPreparationCuts) {
    world.Step(kFrame);  // the first frame subscribes to the start of play
    Game::EventManager::OnGameplayStarted();
    // The type and the priorities are checked before any step, so the event handler must set them
    // itself. 10 against 9 is what makes the brain choose the game camera on the next frame.
    EXPECT_EQ(controller->activeCameraType, CameraType::GameCamera);
    EXPECT_EQ(Priority(CameraType::GameCamera), 10);
    EXPECT_EQ(Priority(CameraType::StartCamera), 9);
    world.Step(kFrame);
    EXPECT_EQ(objects.brain->ActiveVirtualCamera(), controller->gameCamera.Get());
    EXPECT_TRUE(objects.brain->IsBlending());
    EXPECT_FLOAT_EQ(objects.brain->BlendDuration(), 1.0f);
    // 63 frames, a few more than the 60 of the one-second blend, so rounding of the frame time
    // cannot leave it unfinished.
    Run(1.05f);
    EXPECT_FALSE(objects.brain->IsBlending());
    EXPECT_FALSE(controller->startCamera->IsLive());

    controller->ActivateStartCamera();
    world.Step(kFrame);
    EXPECT_EQ(objects.brain->ActiveVirtualCamera(), controller->startCamera.Get());
    EXPECT_FALSE(objects.brain->IsBlending()) << "a level preparation cuts";

    // A switch asked with -1 takes the default time; the replaced camera drops to the inactive priority.
    controller->defaultBlendTime = 0.5f;
    // The default of 0.5 differs from the 1 second used at the start of play, so a duration left
    // over from that blend would fail the check.
    controller->ActivateCamera(CameraType::FinishCamera, -1.0f);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(objects.brain->BlendDuration(), 0.5f);
    EXPECT_EQ(Priority(CameraType::FinishCamera), 10);
    EXPECT_EQ(Priority(CameraType::StartCamera), 9);
}

TEST_F(CameraControllerTest, ShakeIsBoundedByItsIntensityIgnoredWhileRunningAndEndsAfterItsTime) {
    Engine::VirtualCamera* game = controller->gameCamera.Get();
    world.Step(kFrame);
    Game::EventManager::OnGameplayStarted();
    ASSERT_EQ(controller->activeCameraType, CameraType::GameCamera);
    // 72 frames let the one-second blend to the game camera end before the noise is examined.
    Run(1.2f);
    EXPECT_EQ(game->NoisePositionOffset(), glm::vec3(0.0f)) << "still before any impact";

    controller->ShakeGameCamera(1.0f, 0.25f);
    // Were this call accepted, the gain would read 5 and the shake would outlast the test's
    // remaining 19 frames.
    controller->ShakeGameCamera(5.0f, 2.0f);  // ignored: a shake runs
    EXPECT_TRUE(controller->IsShaking());
    EXPECT_FLOAT_EQ(game->noiseAmplitudeGain, 1.0f);
    float largest = 0.0f;
    // 13 frames are about 0.22 s, still inside the 0.25 s shake. With a gain of 1 the bound on
    // each axis is the amplitude itself.
    for (int i = 0; i < 13; ++i) {
        world.Step(kFrame);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(std::abs(game->NoisePositionOffset()[axis]),
                      game->noisePositionAmplitude[axis] + 1e-5f);
            EXPECT_LE(std::abs(game->NoiseRotationOffset()[axis]),
                      game->noiseRotationAmplitude[axis] + 1e-5f);
            largest = std::max(largest, std::abs(game->NoisePositionOffset()[axis]));
        }
    }
    // Without this check, offsets that stay at zero would pass all the bounds above.
    EXPECT_GT(largest, 0.0f) << "the view does shake";
    // 6 more frames bring the total to 19, about 0.32 s, which is past the end of the shake.
    Run(0.1f);
    EXPECT_FALSE(controller->IsShaking());
    EXPECT_EQ(game->noiseAmplitudeGain, 0.0f);

    controller->ShakeGameCamera(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(game->noiseAmplitudeGain, 0.5f) << "a new shake is accepted once the last one ended";
}

TEST_F(CameraControllerTest, SetActiveSwitchesTheRealCamera) {
    controller->SetActive(false);
    EXPECT_FALSE(mainCamera->Enabled());
    controller->SetActive(true);
    EXPECT_TRUE(mainCamera->Enabled());
}

}  // namespace
