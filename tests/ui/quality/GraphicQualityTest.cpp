/*
 * Checks that a quality level, whether stored or picked in the dropdown, reaches the light,
 * camera, render settings and physics, and that particle effects wait for the camera. Quality sets
 * up a world with bare components, and Build then connects them and runs the frame in which the
 * level is applied. A level that should count as stored must therefore be written between the two.
 * ExpectRow compares the whole outcome with one Row. The particle test uses a world of its own,
 * with a fake camera controller placed in the game flow.
 */
#include "ui/quality/GraphicQuality.h"

#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Dropdown.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/MainSceneFlow.h"
#include "game/PlayerPrefKeys.h"
#include "tests/support/LevelOrderController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Quality {
    Engine::World world;
    Engine::Light* light = nullptr;
    Engine::VirtualCamera* camera = nullptr;
    Engine::UI::Dropdown* dropdown = nullptr;

    // Stops short of building the quality objects, so that a test can still write a stored level
    // first.
    Quality() {
        light = world.CreateGameObject("Sun")->AddComponent<Engine::Light>();
        camera = world.CreateGameObject("GameCamera")->AddComponent<Engine::VirtualCamera>();
        dropdown = world.CreateGameObject("Dropdown")->AddComponent<Engine::UI::Dropdown>();
        // The order matters: the option's index is the level that gets stored, from 0 for LOW to 2
        // for HIGH.
        dropdown->AddOptions({"LOW", "MEDIUM", "HIGH"});
    }
    void Build() {
        UI::BuildGraphicQualityObjects(world, dropdown, light, camera);
        world.Step(kFrame);  // Start announces the stored level
    }
    // Returns -1 when nothing is stored, since 0 is a real level.
    int Stored() { return Game::PlayerPrefKeys::Store().GetInt(Game::PlayerPrefKeys::Keys::Quality, -1); }
};

// Everything one level is expected to set. The level counts from 0 and engineLevel from 1, so
// level 2 goes with engine level 3.
struct Row {
    int level;
    Engine::LightShadows shadows;
    float farClip;
    int engineLevel;
    int iterations;
    float contactOffset;
    float fogScale;  // of the authored fog distances
};

void ExpectRow(Quality& q, const Row& row) {
    SCOPED_TRACE(row.level);
    EXPECT_EQ(q.light->shadows, row.shadows);
    EXPECT_FLOAT_EQ(q.camera->farClipPlane, row.farClip);
    EXPECT_EQ(q.world.Get<Engine::RenderSettings>().QualityLevel(), row.engineLevel);
    EXPECT_EQ(q.world.Get<Engine::PhysicsWorld>().defaultSolverIterations, row.iterations);
    EXPECT_FLOAT_EQ(q.world.Get<Engine::PhysicsWorld>().defaultContactOffset, row.contactOffset);
    const Engine::RenderSettings& settings = q.world.Get<Engine::RenderSettings>();
    // Compared with the authored distance, not a fixed number: an authored end of 80 would become
    // 50 at a scale of 0.625 and 104 at 1.3.
    EXPECT_FLOAT_EQ(settings.Fog().end, settings.fogEndDistance * row.fogScale);
}

TEST(GraphicQualityTest, FirstLaunchIsMidAndEveryChoiceIsStoredAndApplied) {
    Quality q;
    q.Build();
    EXPECT_EQ(q.dropdown->value, 1);
    EXPECT_EQ(UI::GraphicQualityController::graphicQuality, UI::GraphicQuality::Mid);
    ExpectRow(q, {1, Engine::LightShadows::Hard, 150.0f, 2, 6, 0.01f, 1.0f});

    // Each row differs from the level before it, so every choice is a real change. Ending on Mid
    // shows that nothing from Low or High lingers, such as the 3 solver iterations of Low.
    for (const Row& row : {Row{0, Engine::LightShadows::None, 100.0f, 1, 3, 0.05f, 0.625f},
                           Row{2, Engine::LightShadows::Soft, 200.0f, 3, 6, 0.01f, 1.3f},
                           Row{1, Engine::LightShadows::Hard, 150.0f, 2, 6, 0.01f, 1.0f}}) {
        // No frame is stepped afterwards, so storing and applying must both happen within this
        // call.
        q.dropdown->SetValue(row.level);  // the player's choice
        EXPECT_EQ(q.Stored(), row.level);
        EXPECT_EQ(static_cast<int>(UI::GraphicQualityController::graphicQuality), row.level);
        ExpectRow(q, row);
    }
}

TEST(GraphicQualityTest, TheStoredLevelIsShownAndAppliedAtStart) {
    Quality q;
    Game::PlayerPrefKeys::Store().SetInt(Game::PlayerPrefKeys::Keys::Quality, 0);
    q.Build();
    EXPECT_EQ(q.dropdown->value, 0);
    ExpectRow(q, {0, Engine::LightShadows::None, 100.0f, 1, 3, 0.05f, 0.625f});

    // A failed performance check falls back to Low; a passed one changes nothing.
    auto* performance = q.world.Find("GraphicQuality")->GetComponent<UI::PerformanceController>();
    // Raised to High first because the stored level is Low, which already has no shadows. Without
    // this the fallback below would change nothing that could be seen.
    performance->HighQuality();
    performance->CheckPerformance(true);
    EXPECT_EQ(q.light->shadows, Engine::LightShadows::Soft);
    performance->CheckPerformance(false);
    EXPECT_EQ(q.light->shadows, Engine::LightShadows::None);
}

// The runner camera as the flow sees it: only its transform matters here.
class FakeCameras : public Game::CameraControllerBase {
public:
    // Set by the test; the particle effects measure their distance from this transform.
    Engine::Transform* camera = nullptr;
    void SetActive(bool) override {}
    void ActivateStartCamera() override {}
    void ShakeGameCamera(float, float) override {}
    Engine::Transform* GameCameraTransform() const override { return camera; }
};

TEST(GraphicQualityTest, ParticleEffectsStartOnlyOnceTheGameCameraIsNear) {
    Engine::World world;
    Game::FlowObjects flow = TestSupport::BuildTestFlow(world, {});
    auto* cameras = world.CreateGameObject("Cameras")->AddComponent<FakeCameras>();
    cameras->camera = world.CreateGameObject("GameCamera")->transform;
    // Must be in place before the first step, when the effects start up and may look for the
    // camera.
    flow.gameplayController->cameraController = cameras;

    // Creates an effect at the given distance along z, already playing, so that finding it stopped
    // later proves the LOD component stopped it.
    auto makeEffect = [&](float distance) {
        Engine::GameObject* go = world.CreateGameObject("Effect");
        go->transform->SetPosition({0.0f, 0.0f, distance});
        auto* effect = go->AddComponent<Engine::ParticleSystem>();
        effect->Play();
        return go->AddComponent<UI::ParticleLOD>();
    };
    // The two distances lie just either side of the range at which effects start, which is
    // therefore between 39 and 41.
    UI::ParticleLOD* near = makeEffect(39.0f);
    UI::ParticleLOD* far = makeEffect(41.0f);
    world.Step(kFrame);  // Start stops both effects until the camera comes near
    EXPECT_FALSE(far->GetComponent<Engine::ParticleSystem>()->IsPlaying());
    EXPECT_GE(near->Period(), 6);
    EXPECT_LE(near->Period(), 9);
    // Together with the first step this makes 9 frames, the longest period allowed above, so the
    // near effect has had its turn whichever period it got.
    for (int i = 0; i < 8; ++i)
        world.Step(kFrame);
    EXPECT_TRUE(near->Started());
    EXPECT_TRUE(near->GetComponent<Engine::ParticleSystem>()->IsPlaying());
    EXPECT_FALSE(far->Started());
    EXPECT_FALSE(far->GetComponent<Engine::ParticleSystem>()->IsPlaying());
}

}  // namespace
