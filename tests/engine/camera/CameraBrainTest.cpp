/*
 * Steps a World frame by frame with a CameraBrain and some VirtualCamera objects in it, then
 * checks the picture the brain puts on its own transform and in CurrentState. The tests set
 * priorities, targets or lens values on the virtual cameras, call Step and read the result,
 * because the brain picks and blends its cameras while stepping. With a blend time above zero, the
 * step that notices a new winner still shows weight zero, so timed checks count from the step
 * after it. The noise functions behind the shake are also tested directly, without a World.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/Noise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// Thirty of these steps make half a second, which is what the expected positions below are worked
// out from.
constexpr float kFrame = 1.0f / 60.0f;

// Gives each test its own World with one brain in it. The world creates the objects and
// components, so the raw pointers here are only borrowed. The activations list collects the
// brain's camera changes in order.
class Brain : public ::testing::Test {
protected:
    World world;
    CameraBrain* brain = nullptr;
    std::vector<std::string> activations;

    void SetUp() override {
        GameObject* camera = world.CreateGameObject("Main Camera");
        brain = camera->AddComponent<CameraBrain>();
        // Linear over one second makes the blend weight equal to the elapsed seconds, so a move of
        // 10 units stands at 10 * t.
        brain->defaultBlend = {Ease::Linear, 1.0f};
        // Either pointer is tested before its name is read; the first activation has no outgoing
        // camera and is logged as "Start from none".
        brain->cameraActivated.Subscribe([this](VirtualCamera* in, VirtualCamera* out) {
            activations.push_back((in ? in->Name() : "none") + " from " + (out ? out->Name() : "none"));
        });
    }
    // A still camera standing at `position`.
    VirtualCamera* Still(const std::string& name, glm::vec3 position, int priority, float fov = 60.0f) {
        GameObject* go = world.CreateGameObject(name);
        go->transform->SetPosition(position);
        auto* cam = go->AddComponent<VirtualCamera>();
        // With DoNothing and no targets the camera stays where its transform puts it, so expected
        // positions follow straight from the arguments.
        cam->body = VirtualCamera::Body::DoNothing;
        cam->priority = priority;
        cam->fieldOfView = fov;
        return cam;
    }
    // Steps whole frames for `seconds`.
    void Run(float seconds) {
        // Rounds because the float division can come out a hair under a whole number, and a plain
        // cast would then drop a frame.
        const auto frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i)
            world.Step(kFrame);
    }
    glm::vec3 Shown() const { return brain->transform->Position(); }
};

TEST_F(Brain, ShowsTheHighestPriorityAndTheLatestEnabledOnTies) {
    VirtualCamera* start = Still("Start", {0, 0, 0}, 10);
    VirtualCamera* game = Still("Game", {5, 0, 0}, 9);
    world.Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), start);
    EXPECT_FALSE(brain->IsBlending()) << "the first camera is cut to";
    EXPECT_EQ(activations, (std::vector<std::string>{"Start from none"}));
    EXPECT_TRUE(start->IsLive());
    EXPECT_FALSE(game->IsLive());

    game->priority = 11;
    world.Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), game);
    EXPECT_EQ(activations.back(), "Game from Start");

    // Equal priority: the one enabled last wins; disabling it hands back.
    VirtualCamera* tie = Still("Tie", {9, 0, 0}, 11);
    world.Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), tie);
    // Game and Tie both stand at 11, so this reorders them without touching a priority.
    game->MoveToTopOfPrioritySubqueue();
    world.Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), game);
    // One camera leaves through its own enabled flag and the other through its object; either way
    // it is out of the running, which leaves Start at 10.
    tie->SetEnabled(false);
    game->gameObject->SetActive(false);
    world.Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), start);

    // Nothing enabled: the last picture stays.
    start->SetEnabled(false);
    // The one-second blend back to Start has barely begun, so the exact comparison below also
    // shows that a running blend freezes when no camera is left.
    const glm::vec3 before = Shown();
    Run(0.5f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(Shown(), before);
    // Start, Game, Tie, Game, Start: five entries, so losing the last camera adds none.
    EXPECT_EQ(activations.size(), 5u);
}

TEST_F(Brain, BlendsOverTheBlendTimeWithItsEase) {
    struct Case {
        Ease ease;
        float time;
    };
    const Case cases[] = {{Ease::Linear, 1.0f}, {Ease::InOutSine, 1.0f}, {Ease::OutQuad, 0.5f}};
    for (const Case& c : cases) {
        // Each case gets a fresh World, so From is again a first camera that is cut to and no
        // blend is carried over.
        World w;
        auto* b = w.CreateGameObject("Main Camera")->AddComponent<CameraBrain>();
        b->defaultBlend = {c.ease, c.time};
        GameObject* from = w.CreateGameObject("From");
        auto* a = from->AddComponent<VirtualCamera>();
        a->body = VirtualCamera::Body::DoNothing;
        a->fieldOfView = 40;
        GameObject* toGo = w.CreateGameObject("To");
        toGo->transform->SetPosition({10, 0, 0});
        toGo->transform->SetEulerAngles({0, 90, 0});
        auto* to = toGo->AddComponent<VirtualCamera>();
        to->body = VirtualCamera::Body::DoNothing;
        // The first step has to go live on From, which keeps its default priority, so To starts
        // low and is raised to 20 only afterwards.
        to->priority = 1;
        to->fieldOfView = 80;
        w.Step(kFrame);
        to->priority = 20;
        w.Step(kFrame);  // the switch: still the old picture
        EXPECT_TRUE(b->IsBlending());
        EXPECT_NEAR(b->transform->Position().x, 0.0f, 1e-5f);
        // Thirty frames later the blend is at half a second.
        for (int i = 0; i < 15; ++i)
            w.Step(kFrame);
        // Fifteen steps are 0.25 s. Linear over 1 s gives weight 0.25, so x is 2.5 and the field
        // of view 50; OutQuad over 0.5 s is evaluated at 0.5.
        const float t = 15 * kFrame;
        const float weight = EvaluateEase(c.ease, std::min(t / c.time, 1.0f));
        EXPECT_NEAR(b->transform->Position().x, 10.0f * weight, 1e-3f) << EaseName(c.ease);
        EXPECT_NEAR(b->CurrentState().fieldOfView, 40.0f + 40.0f * weight, 1e-3f) << EaseName(c.ease);
        EXPECT_NEAR(b->BlendElapsed(), t, 1e-4f);
        // From is unturned, so the angle of the whole rotation is the progress of the 90 degree
        // turn: 22.5 degrees for Linear.
        const float yaw = glm::degrees(glm::angle(b->transform->Rotation()));
        EXPECT_NEAR(yaw, 90.0f * weight, 0.05f) << EaseName(c.ease);
        // It ends exactly on the new camera after the blend time.
        const auto rest = static_cast<int>(std::lround(c.time / kFrame)) - 15;
        // The remaining steps bring the count up to the blend time: 45 more for 1 s, 15 more for
        // 0.5 s.
        for (int i = 0; i < rest; ++i)
            w.Step(kFrame);
        EXPECT_FALSE(b->IsBlending()) << EaseName(c.ease);
        EXPECT_NEAR(b->transform->Position().x, 10.0f, 1e-5f);
        EXPECT_NEAR(b->CurrentState().fieldOfView, 80.0f, 1e-5f);
    }
}

TEST_F(Brain, ZeroBlendTimeCutsAndCustomBlendsOverrideTheDefault) {
    VirtualCamera* start = Still("StartCamera", {0, 0, 0}, 10);
    VirtualCamera* game = Still("GameCamera", {10, 0, 0}, 9);
    VirtualCamera* mask = Still("MaskCamera", {20, 0, 0}, 8);
    // Entries are matched by camera name. The first covers one from-to pair; the second uses
    // kAnyCamera and so also covers Game to Mask, which has no entry of its own.
    brain->customBlends = {{"StartCamera", "GameCamera", {Ease::Linear, 0.5f}},
                           {kAnyCamera, "MaskCamera", {Ease::Linear, 0.0f}}};
    world.Step(kFrame);

    EXPECT_EQ(brain->BlendFor(start, game).time, 0.5f);
    EXPECT_EQ(brain->BlendFor(game, start).time, 1.0f);  // pairs are directed
    EXPECT_EQ(brain->BlendFor(game, mask).time, 0.0f);

    game->priority = 11;
    world.Step(kFrame);
    EXPECT_NEAR(brain->BlendDuration(), 0.5f, 1e-6f);
    // The switch step counted as zero elapsed, so these 30 steps are just the half second the
    // blend needs.
    Run(0.5f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(Shown().x, 10.0f, 1e-5f);

    mask->priority = 12;
    world.Step(kFrame);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(Shown().x, 20.0f, 1e-5f) << "a cut shows the new camera on the frame it becomes live";

    // The way the runner's camera controller cuts: default blend time 0, then the priorities.
    brain->customBlends.clear();
    brain->defaultBlend.time = 0.0f;
    // Game is still at 11, so Start has to go above that and not just above Mask.
    mask->priority = 9;
    start->priority = 13;
    world.Step(kFrame);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(Shown().x, 0.0f, 1e-5f);
}

TEST_F(Brain, AnInterruptedBlendContinuesWithoutAJump) {
    VirtualCamera* a = Still("A", {0, 0, 0}, 10);
    VirtualCamera* b = Still("B", {10, 0, 0}, 9);
    VirtualCamera* c = Still("C", {0, 10, 0}, 8);
    world.Step(kFrame);
    b->priority = 11;
    world.Step(kFrame);
    Run(0.5f);
    const glm::vec3 mid = Shown();
    EXPECT_NEAR(mid.x, 5.0f, 1e-3f);
    c->priority = 12;
    world.Step(kFrame);  // the switch frame: the A-to-B blend moved on by one frame, nothing more
    // A to B covers 10 units in one second, so one frame is about 0.167 units; the new blend
    // towards C still has weight zero.
    EXPECT_NEAR(glm::distance(Shown(), mid), 10.0f * kFrame, 1e-3f);
    // A is not one of the two cameras in the B-to-C switch, but it still contributes through the
    // blend that serves as its source.
    EXPECT_TRUE(brain->IsShowing(*a));
    // The inner blend will have had 30 + 1 + 30 = 61 steps, past its 60, so the source is B at
    // (10, 0, 0). The outer one is at weight 0.5, which gives (5, 5, 0).
    Run(0.5f);
    // Half way to C from a source that itself reached B meanwhile.
    EXPECT_NEAR(Shown().x, 5.0f, 1e-2f);
    EXPECT_NEAR(Shown().y, 5.0f, 1e-2f);
    EXPECT_FALSE(brain->IsShowing(*a)) << "the inner blend has arrived at B";
    Run(0.5f);
    EXPECT_NEAR(Shown().y, 10.0f, 1e-4f);
    EXPECT_FALSE(brain->IsBlending());

    // A camera destroyed while blending out: the blend goes on from its last picture.
    a->priority = 20;
    world.Step(kFrame);
    Run(0.25f);
    world.Destroy(c->gameObject);
    // The blend to A has 0.75 s left, so a full second is enough to finish it even though C goes
    // away at the start of it.
    Run(1.0f);
    EXPECT_NEAR(Shown().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Shown().y, 0.0f, 1e-4f);
}

TEST_F(Brain, FollowsAndLooksAtTargetsWithDamping) {
    GameObject* runner = world.CreateGameObject("Runner");
    GameObject* go = world.CreateGameObject("Game");
    auto* cam = go->AddComponent<VirtualCamera>();
    cam->follow = runner->transform;
    cam->lookAt = runner->transform;
    cam->followOffset = {0, 4, -6};
    // Zero damping puts the camera at its goal in a single step, so the position can be checked
    // without waiting.
    cam->followDamping = {0, 0, 0};
    world.Step(kFrame);
    EXPECT_NEAR(glm::distance(Shown(), glm::vec3(0, 4, -6)), 0.0f, 1e-4f);
    const glm::vec3 forward = brain->transform->Forward();
    // Both vectors have unit length, so a dot product of 1 means the same direction: from (0, 4,
    // -6) to the origin.
    EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(0, -4, 6))), 1.0f, 1e-5f);

    // The offset turns with the target's heading (the road bends), not with its pitch.
    runner->transform->SetEulerAngles({20, 90, 0});
    world.Step(kFrame);
    // A heading of 90 degrees turns the offset (0, 4, -6) into (-6, 4, 0); had the pitch of 20
    // counted too, the height would not stay 4.
    EXPECT_NEAR(glm::distance(Shown(), glm::vec3(-6, 4, 0)), 0.0f, 1e-4f);

    // With damping 1 s a jump of the target is 99 % covered after one second.
    cam->followDamping = {1, 1, 1};
    runner->transform->SetEulerAngles({0, 0, 0});
    // The heading reset moves the camera's goal as well, so the measured second starts from the
    // pose after this step.
    world.Step(kFrame);
    const glm::vec3 startPose = Shown();
    runner->transform->SetPosition({0, 0, 10});
    Run(1.0f);
    const glm::vec3 target(0, 4, 4);
    EXPECT_NEAR(glm::distance(Shown(), target), 0.01f * glm::distance(startPose, target), 0.02f);

    // A new follow target snaps instead of damping across the level.
    GameObject* next = world.CreateGameObject("NextRunner");
    next->transform->SetPosition({0, 0, 100});
    cam->follow = next->transform;
    cam->lookAt = next->transform;
    // Damping is still 1 s and would cover only a small part of the 90 or so units in one step.
    // The goal is z = 100 - 6 = 94.
    world.Step(kFrame);
    EXPECT_NEAR(glm::distance(Shown(), glm::vec3(0, 4, 94)), 0.0f, 1e-3f);
}

TEST_F(Brain, FramingDistanceKeepsTheCameraBehindTheTarget) {
    GameObject* player = world.CreateGameObject("Player");
    player->transform->SetPosition({3, 0, 3});
    GameObject* go = world.CreateGameObject("Follow");
    go->transform->SetEulerAngles({45, 0, 0});  // looking down at 45 degrees
    auto* cam = go->AddComponent<VirtualCamera>();
    cam->body = VirtualCamera::Body::FramingTransposer;
    cam->follow = player->transform;
    cam->followDamping = {0, 0, 0};
    cam->cameraDistance = 10;
    world.Step(kFrame);
    // At 45 degrees the distance of 10 splits evenly into about 7.07 up and 7.07 back, which puts
    // the camera near (3, 7.07, -4.07).
    const float s = 10.0f / std::sqrt(2.0f);
    EXPECT_NEAR(glm::distance(Shown(), glm::vec3(3, s, 3 - s)), 0.0f, 1e-3f);
    cam->cameraDistance = 20;  // a zoom step
    world.Step(kFrame);
    EXPECT_NEAR(glm::distance(Shown(), player->transform->Position()), 20.0f, 1e-3f);
}

TEST_F(Brain, ShakeStaysWithinItsAmplitudeAndStopsAtGainZero) {
    VirtualCamera* cam = Still("Game", {0, 0, 0}, 10);
    cam->noisePositionAmplitude = {0.2f, 0.3f, 0.1f};
    cam->noiseRotationAmplitude = {2, 1, 0.5f};
    // Amplitudes are set but the gain is zero, so the offset must be exactly zero and the
    // comparison needs no tolerance.
    cam->noiseAmplitudeGain = 0.0f;
    world.Step(kFrame);
    EXPECT_EQ(Shown(), glm::vec3(0.0f));

    for (float gain : {1.0f, 0.5f}) {
        cam->noiseAmplitudeGain = gain;
        glm::vec3 lo(0.0f), hi(0.0f);
        // Ten seconds of frames, long enough for the noise to swing both ways on each axis before
        // its range is judged.
        for (int i = 0; i < 600; ++i) {
            world.Step(kFrame);
            const glm::vec3 p = cam->NoisePositionOffset();
            const glm::vec3 r = cam->NoiseRotationOffset();
            for (int k = 0; k < 3; ++k) {
                ASSERT_LE(std::abs(p[k]), cam->noisePositionAmplitude[k] * gain + 1e-6f);
                ASSERT_LE(std::abs(r[k]), cam->noiseRotationAmplitude[k] * gain + 1e-6f);
            }
            EXPECT_NEAR(glm::distance(Shown(), p), 0.0f, 1e-5f);  // the camera is unturned: offsets are world
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // It really shakes: a good part of the amplitude is used on every axis.
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(hi[k] - lo[k], cam->noisePositionAmplitude[k] * gain * 0.5f) << k;
    }
    cam->noiseAmplitudeGain = 0.0f;
    world.Step(kFrame);
    EXPECT_EQ(Shown(), glm::vec3(0.0f));
}

TEST(CameraNoise, IsSmoothBoundedAndRepeatable) {
    float previous = GradientNoise(0.0f, 3);
    // Gradient noise is zero at whole-number inputs, so the smoothness check starts from a known
    // value.
    EXPECT_EQ(previous, 0.0f);
    float largest = 0.0f;
    for (int i = 1; i < 20000; ++i) {
        // Computed from the index instead of summed up, so rounding errors do not pile up over the
        // 20000 samples.
        const float x = static_cast<float>(i) * 0.01f;
        const float n = GradientNoise(x, 3);
        ASSERT_LE(std::abs(n), 1.0f);
        ASSERT_LE(std::abs(ShakeNoise(x, 3)), 1.0f);
        ASSERT_LT(std::abs(n - previous), 0.1f) << "smooth at " << x;
        largest = std::max(largest, std::abs(n));
        previous = n;
    }
    // The bounds above would also hold for a function that returns zero throughout; this rules
    // that out.
    EXPECT_GT(largest, 0.5f);
    EXPECT_EQ(GradientNoise(12.34f, 7), GradientNoise(12.34f, 7));
    EXPECT_NE(GradientNoise(12.34f, 7), GradientNoise(12.34f, 8));
}

TEST_F(Brain, BlendsFollowTimeScaleUnlessIgnored) {
    Still("A", {0, 0, 0}, 10);
    VirtualCamera* b = Still("B", {10, 0, 0}, 9);
    world.Step(kFrame);
    world.time.timeScale = 0.05f;  // the dress selection slows the game down
    b->priority = 11;
    world.Step(kFrame);
    Run(0.5f);
    // Half a second at scale 0.05 is 0.025 s of blend time, so x has reached only 0.25.
    EXPECT_NEAR(Shown().x, 10.0f * 0.5f * 0.05f, 1e-3f);
    brain->ignoreTimeScale = true;
    Run(0.5f);
    // Progress made under the slow scale is kept: 0.025 s plus a full 0.5 s gives x = 5.25.
    EXPECT_NEAR(Shown().x, 10.0f * (0.025f + 0.5f), 1e-3f);
}

TEST_F(Brain, LensAndReflection) {
    VirtualCamera* cam = Still("Game", {0, 0, 0}, 10, 50.0f);
    cam->farClipPlane = 300;
    world.Step(kFrame);
    const CameraState& view = brain->CurrentState();
    EXPECT_FLOAT_EQ(view.fieldOfView, 50.0f);
    EXPECT_FLOAT_EQ(view.farClipPlane, 300.0f);
    EXPECT_EQ(view.position, Shown());

    LogCapture capture;
    cam->fieldOfView = 0;
    // Two steps with the same bad value must give one log line in total, not one per frame, while
    // the shown field of view is held at 1 or more.
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_GE(brain->CurrentState().fieldOfView, 1.0f);

    // Fields are reachable by name, as prefabs and the console use them.
    const TypeInfo* type = TypeRegistry::Instance().Find("VirtualCamera");
    ASSERT_NE(type, nullptr);
    std::string error;
    ASSERT_TRUE(type->FindField("priority")->set(cam, 42, error)) << error;
    EXPECT_EQ(cam->priority, 42);
    const TypeInfo* brainType = TypeRegistry::Instance().Find("CameraBrain");
    ASSERT_NE(brainType, nullptr);
    // The ease arrives as a number, and 1 reads as Linear, which the blend already had; the time
    // going from 1 to 0.75 is the visible change.
    ASSERT_TRUE(
        brainType->FindField("defaultBlend")->set(brain, nlohmann::json{{"ease", 1}, {"time", 0.75}}, error))
        << error;
    EXPECT_EQ(brain->defaultBlend.ease, Ease::Linear);
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, 0.75f);
}

}  // namespace
