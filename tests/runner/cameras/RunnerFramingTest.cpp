// Every shipped level run from start to finish under the runner cameras as the main scene wires them: the
// runner stays in the middle band of the view through straights, bends and the turn into the finish, and
// through the handover to the mask view the runner or the mask it hands over stays on screen.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/MainSceneFlow.h"
#include "runner/levels/CameraController.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/LevelObjects.h"
#include "runner/play/PlayerController.h"
#include "runner/play/PlayerPointController.h"
#include "runner/play/RunnerUpgradeController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCheckEvery = 3;               // frames between two looks at the runner
constexpr float kMaxRunSeconds = 240.0f;     // far beyond the longest road
constexpr float kSweepPeriodSeconds = 3.3f;  // the steering sweeps the whole road this often

// The middle band of the view: 30-70 % of the width, 40-85 % of the height counted from the top (viewport
// y runs up from the bottom edge, so the band is 0.15-0.60 there).
constexpr float kMinX = 0.30f, kMaxX = 0.70f;
constexpr float kMinY = 0.15f, kMaxY = 0.60f;

// On screen, clear of its edges (viewport units), while the view hands over from the runner to the mask.
constexpr float kScreenMargin = 0.05f;

// The window shapes the game is played at: portrait phones from 9:16 to 9:19.5, and a landscape window.
const glm::ivec2 kShapes[] = {{540, 960}, {540, 1170}, {960, 720}};

/// The runner's part of the main scene: flow, upgrades, level objects, cameras and the drawn camera.
struct RunnerScene {
    RunnerScene() {
        world.random.Seed(3);
        world.Get<Engine::Input>().SetDpi(100.0f);
        Engine::GameObject* cameraObject = world.CreateGameObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Engine::Camera>();
        flow = Game::BuildFlowObjects(world);
        auto* upgrades =
            world.CreateGameObject("RunnerUpgradeController")->AddComponent<Game::RunnerUpgradeController>();
        flow.gameplayController->runnerUpgradeController = upgrades;
        levels = Runner::BuildLevelObjects(world, flow.gameplayController).levelController;
        cameras = Runner::BuildCameraObjects(world, flow.gameplayController).cameraController;
        Engine::Ref<Game::CameraController> controller(cameras);
        Game::PlayerController::setCameraTarget = [controller](Engine::Transform* target) {
            if (Game::CameraController* c = controller.Get()) c->SetCameraTargets(target);
        };
        world.Step(kFrame);
    }

    /// Builds catalogue level `id` as the debug tooling does and lets it settle under the start camera.
    Game::PlayerController* Build(int id) {
        levels->debugMode = true;
        levels->levelTestMode = Game::LevelController::LevelTestMode::ById;
        levels->testLevelID = id;
        flow.gameplayController->NextLevel();
        world.Step(kFrame);
        world.Step(kFrame);
        return dynamic_cast<Game::PlayerController*>(levels->playerController.Get());
    }

    Engine::World world;
    Engine::Camera* camera = nullptr;
    Game::FlowObjects flow;
    Game::LevelController* levels = nullptr;
    Game::CameraController* cameras = nullptr;
};

/// Where the runner left the band on one level, or empty.
struct Escape {
    int levelId = 0;
    float time = 0.0f;
    glm::ivec2 shape{0};
    glm::vec3 viewport{0.0f};
    int segment = 0;
};

bool OnScreen(const glm::vec3& v) {
    return v.z > 0.0f && v.x >= kScreenMargin && v.x <= 1.0f - kScreenMargin && v.y >= kScreenMargin &&
           v.y <= 1.0f - kScreenMargin;
}

}  // namespace

TEST(RunnerFraming, EveryShippedLevelKeepsTheRunnerInTheMiddleOfTheViewToTheFinish) {
    RunnerScene scene;
    ASSERT_NE(scene.levels, nullptr);
    ASSERT_NE(scene.cameras, nullptr);
    ASSERT_FALSE(scene.levels->levelData.empty()) << "the shipped catalogue loads";
    std::vector<int> ids;
    for (const auto& data : scene.levels->levelData)
        ids.push_back(data->levelID);

    std::vector<Escape> escapes, lost;
    int checked = 0, handoverChecks = 0;
    for (int id : ids) {
        Game::PlayerController* runner = scene.Build(id);
        ASSERT_NE(runner, nullptr) << "level " << id << " has its runner";
        ASSERT_TRUE(runner->player) << "level " << id;
        auto* points = runner->gameObject->GetComponentInChildren<Game::PlayerPointController>();
        ASSERT_NE(points, nullptr);
        bool roadFinished = false;
        [[maybe_unused]] auto token =
            Game::EventManager::RoadFinished.Subscribe([&] { roadFinished = true; });

        scene.flow.gameplayController->StartGameplay();
        // Obstacles knock the runner back but never end the run: the whole road is seen.
        points->totalPoint = 1.0e9f;
        bool escaped = false, lostAtHandover = false;
        float handoverAt = -1.0f;
        const int frames = static_cast<int>(kMaxRunSeconds / kFrame);
        for (int frame = 0; frame < frames; ++frame) {
            const float t = static_cast<float>(frame) * kFrame;
            // The steering sweeps from one edge of the road to the other and back.
            runner->SetOffset(runner->clampLimitMax * std::sin(t * 6.2831853f / kSweepPeriodSeconds));
            scene.world.Step(kFrame);
            // The runner camera hands over to the mask view once the road has ended, and that one to the
            // finish view: during the mask view the runner or the mask (what it looks at) stays on screen.
            const auto type = scene.cameras->activeCameraType;
            if (type == Game::CameraController::CameraType::MaskCamera) {
                if (handoverAt < 0.0f) handoverAt = t;
                if (frame % kCheckEvery != 0 || lostAtHandover) continue;
                ++handoverChecks;
                const Engine::Transform* mask = scene.cameras->maskCamera->lookAt.Get();
                for (const glm::ivec2 shape : kShapes) {
                    scene.camera->SetPixelSize(shape);
                    const glm::vec3 r = scene.camera->WorldToViewportPoint(runner->player->Position());
                    const glm::vec3 m =
                        mask ? scene.camera->WorldToViewportPoint(mask->Position()) : glm::vec3(-1.0f);
                    if (OnScreen(r) || OnScreen(m)) continue;
                    lost.push_back({id, t - handoverAt, shape, m, runner->SplineIndex()});
                    lostAtHandover = true;
                    break;
                }
                continue;
            }
            if (type != Game::CameraController::CameraType::GameCamera) break;
            if (frame % kCheckEvery != 0 || escaped) continue;
            ++checked;
            for (const glm::ivec2 shape : kShapes) {
                scene.camera->SetPixelSize(shape);
                const glm::vec3 v = scene.camera->WorldToViewportPoint(runner->player->Position());
                if (v.z > 0.0f && v.x >= kMinX && v.x <= kMaxX && v.y >= kMinY && v.y <= kMaxY) continue;
                escapes.push_back({id, t, shape, v, runner->SplineIndex()});
                escaped = true;
                break;
            }
        }
        EXPECT_TRUE(roadFinished) << "level " << id << ": the runner reached the finish";
        scene.flow.gameplayController->FinishGameplay(true, 0.0f);
        scene.world.Step(kFrame);
    }
    EXPECT_GT(checked, static_cast<int>(ids.size()) * 100) << "every level was watched for a while";

    std::ostringstream report;
    for (const Escape& e : escapes)
        report << "level " << e.levelId << " at " << e.time << " s on segment " << e.segment << ", "
               << e.shape.x << "x" << e.shape.y << ": viewport (" << e.viewport.x << ", " << e.viewport.y
               << ", depth " << e.viewport.z << ")\n";
    EXPECT_TRUE(escapes.empty()) << escapes.size() << " of " << ids.size() << " levels lose the runner:\n"
                                 << report.str();
    EXPECT_GT(handoverChecks, 0) << "the handover to the mask view was watched";
    std::ostringstream handover;
    for (const Escape& e : lost)
        handover << "level " << e.levelId << " " << e.time << " s into the handover, " << e.shape.x << "x"
                 << e.shape.y << ": mask at viewport (" << e.viewport.x << ", " << e.viewport.y << ", depth "
                 << e.viewport.z << ")\n";
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << ids.size()
                              << " levels lose both the runner and the mask while the view hands over:\n"
                              << handover.str();
}
