/*
 * Checks character animation from the bottom up: sampling single clips, solving a two-bone limb,
 * then a whole animator on a rigged character. The clip and limb tests call the code directly with
 * small inputs whose results can be worked out by hand. The animator tests write JSON clips and a
 * controller into a temporary asset folder, create a character that loads them, and step the world
 * to read the pose it ends up with. Files must therefore be written before the character is
 * created, and parameters, triggers and weights show only after the next step. The last test reads
 * the shipped assets instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/TempDir.h"

namespace {

using Engine::HumanBone;

constexpr float kFrame = 1.0f / 60.0f;

// The angle of the single turn that leads from a to b, so poses are compared by how far apart they
// are and not component by component.
float Degrees(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(glm::angle(glm::inverse(a) * b));
}

// Problems in the clip's content land in `errors`, while text that is not JSON at all makes the
// parse throw. The list is cleared between clips so that each count belongs to one clip.
std::shared_ptr<Engine::AnimationClip> Clip(const char* text, std::vector<std::string>& errors) {
    return Engine::AnimationClip::FromJson(nlohmann::json::parse(text), "Test", errors);
}

// Keys ease between rows, hold outside a one-shot clip's keys and wrap around in a looping one; bad rows
// and unknown bones are reported and skipped.
TEST(AnimationClipTest, SamplesEasedKeysHoldsOrWrapsAndReportsBadRows) {
    std::vector<std::string> errors;
    auto loop = Clip(R"({"length": 1, "loop": true, "keys": [
        {"t": 0, "LeftUpperArm": [0, 0, 0], "HipsOffset": [0, 0, 0]},
        {"t": 0.5, "LeftUpperArm": [60, 0, 0], "HipsOffset": [0, 0.1, 0]},
        {"t": 0.7, "Tail": [1, 2, 3]}, {"LeftFoot": [1, 0, 0]}]})",
                     errors);
    // One error for the bone that does not exist, one for the last row, which has no time. That
    // row is dropped whole, so its LeftFoot does not count as animated.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("unknown bone 'Tail'"), std::string::npos);
    EXPECT_NE(errors[1].find("keys[3]"), std::string::npos);
    EXPECT_TRUE(loop->Animates(HumanBone::LeftUpperArm));
    EXPECT_FALSE(loop->Animates(HumanBone::LeftFoot));
    const glm::quat rest(1, 0, 0, 0);
    const glm::quat up = Engine::EulerToQuat({60, 0, 0});
    EXPECT_NEAR(Degrees(loop->SampleRotation(HumanBone::LeftUpperArm, 0.5f), up), 0.0f, 0.01f);
    // Halfway between the keys at 0 and 0.5, where easing gives exactly half of 60 degrees.
    EXPECT_NEAR(Degrees(loop->SampleRotation(HumanBone::LeftUpperArm, 0.25f), up), 30.0f,
                0.05f);  // smoothstep midpoint
    // Halfway from the key at 0.5 to the first key, which comes round again at 1. The row at 0.7
    // has no value for this bone and does not disturb it.
    EXPECT_NEAR(Degrees(loop->SampleRotation(HumanBone::LeftUpperArm, 0.75f), up), 30.0f,
                0.05f);  // wrapping back
    // One whole length is taken off, so this samples at 0.5.
    EXPECT_NEAR(Degrees(loop->SampleRotation(HumanBone::LeftUpperArm, 1.5f), up), 0.0f, 0.01f);
    EXPECT_NEAR(loop->SampleHipsOffset(0.5f).y, 0.1f, 1e-5f);
    // A bone without keys gives the identity rotation exactly.
    EXPECT_EQ(loop->SampleRotation(HumanBone::Head, 0.3f), rest);

    errors.clear();
    auto once = Clip(
        R"({"length": 2, "loop": false, "keys": [{"t": 0.5, "Head": [10, 0, 0]}, {"t": 1, "Head": [20, 0, 0]}]})",
        errors);
    EXPECT_TRUE(errors.empty());
    // The first key is at 0.5, so time 0 holds its 10 degrees; 1.9 lies after the last key and
    // holds its 20.
    EXPECT_NEAR(Degrees(once->SampleRotation(HumanBone::Head, 0.0f), Engine::EulerToQuat({10, 0, 0})), 0.0f,
                0.01f);
    EXPECT_NEAR(Degrees(once->SampleRotation(HumanBone::Head, 1.9f), Engine::EulerToQuat({20, 0, 0})), 0.0f,
                0.01f);

    errors.clear();
    auto broken = Clip(R"({"length": -1, "keys": 3})", errors);
    // A length that is not positive falls back to 1, and keys that are no list are the second
    // error.
    EXPECT_EQ(broken->length, 1.0f);
    EXPECT_EQ(errors.size(), 2u);
}

// The limb ends on a reachable target whatever the starting bend, keeps its bone lengths, and bends a
// straight limb towards the pole; an unreachable target is pointed at with the limb straight.
TEST(TwoBoneIKTest, ReachesTargetsKeepsLengthsAndBendsTowardsThePole) {
    // The root sits at the origin, so the length of `mid` is the upper bone and the length of `end
    // - mid` is the lower one.
    struct Case {
        glm::vec3 mid, end, target;
    };
    // Every target is within reach: the first lies about 0.41 from the root, with two bones of 0.3
    // each.
    const Case cases[] = {
        {{0, -0.3f, 0}, {0, -0.6f, 0}, {0.2f, -0.2f, 0.3f}},      // straight arm to the front
        {{0, -0.3f, 0}, {0, -0.5f, 0.2f}, {-0.1f, -0.4f, 0.2f}},  // bent elbow, target near
        {{0, -0.3f, 0}, {0, -0.6f, 0}, {0.0f, 0.45f, 0.2f}},      // overhead
    };
    for (const Case& c : cases) {
        Engine::TwoBoneChain chain{{0, 0, 0}, c.mid, c.end};
        Engine::SolveTwoBoneIK(chain, c.target, {0, 0, -1});
        EXPECT_NEAR(glm::length(chain.end - c.target), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(chain.mid - chain.root), glm::length(c.mid), 1e-4f);
        EXPECT_NEAR(glm::length(chain.end - chain.mid), glm::length(c.end - c.mid), 1e-4f);
        // The orientations carry the bones: the upper bone's rest axis (down) now points at the elbow.
        EXPECT_NEAR(glm::length(chain.root + chain.rootRotation * c.mid - chain.mid), 0.0f, 1e-3f);
    }
    // A straight limb has no bend direction of its own, so the pole has to supply it. With the
    // target at 0.4, the elbow leaves the line by sqrt(0.3² - 0.2²), about 0.22.
    Engine::TwoBoneChain straight{{0, 0, 0}, {0, -0.3f, 0}, {0, -0.6f, 0}};
    Engine::SolveTwoBoneIK(straight, {0, -0.4f, 0}, {0, 0, -1});
    EXPECT_LT(straight.mid.z, -0.05f);  // the elbow went back, as the pole says

    // The target is 3 away and the limb reaches 0.6, so the hand should stop near z = 0.6 on the
    // line to it.
    Engine::TwoBoneChain far{{0, 0, 0}, {0, -0.3f, 0}, {0, -0.6f, 0}};
    Engine::SolveTwoBoneIK(far, {0, 0, 3}, {0, 0, -1});
    EXPECT_GT(far.end.z, 0.59f);
    EXPECT_NEAR(far.end.y, 0.0f, 0.02f);
}

// Holds a world whose assets come from a temporary folder, so each test supplies its own clips and
// its controller at Animations/Test.json.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<Engine::World>();
        temp = std::make_unique<TestSupport::TempDir>("anim");
        root = temp->Root();
        std::filesystem::create_directories(root / "Animations" / "Clips");
        world->Get<Engine::Assets>().SetRoot(root);
    }
    // The world goes before the folder its assets are read from. Left to the member order it would
    // be the other way round, since members are destroyed last to first.
    void TearDown() override {
        world.reset();
        temp.reset();
    }
    // The stream is a temporary, so the file is closed when the statement ends and can be read at
    // once. It creates no folders, which is why SetUp makes them.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
    /// A rigged character with the test controller.
    Engine::Animator* Character(glm::vec3 at = glm::vec3(0.0f)) {
        Engine::GameObject* go = world->CreateGameObject("Character");
        // Kept inactive while it is put together, so that the animator wakes with the rig built
        // and the controller path set.
        go->SetActive(false);
        go->transform->SetPosition(at);
        go->AddComponent<Engine::HumanoidRig>()->Build(Engine::CharacterLook{});
        auto* animator = go->AddComponent<Engine::Animator>();
        animator->controller = "Animations/Test";
        go->SetActive(true);
        return animator;
    }

    std::unique_ptr<Engine::World> world;
    std::unique_ptr<TestSupport::TempDir> temp;
    std::filesystem::path root;
};

// Triggers move from any state with a cross-fade; a blend float picks between clips; a one-shot state goes
// on to its next state; the arm layer overrides only its bones, by its weight.
TEST_F(AnimatorTest, TriggersCrossFadeBlendsPickVariantsAndLayersOverrideTheirBones) {
    Write("Animations/Clips/Stand.json", R"({"length": 1, "keys": [{"t": 0, "Spine": [0, 0, 0]}]})");
    Write("Animations/Clips/Lean.json", R"({"length": 1, "keys": [{"t": 0, "Spine": [40, 0, 0]}]})");
    Write("Animations/Clips/Bow.json",
          R"({"length": 0.5, "loop": false, "keys": [{"t": 0, "Head": [30, 0, 0]}]})");
    // The Spine key is there to be ignored: the layer that plays this clip lists only
    // LeftUpperArm.
    Write("Animations/Clips/Arms.json",
          R"({"length": 1, "keys": [{"t": 0, "LeftUpperArm": [-80, 0, 0], "Spine": [0, 90, 0]}]})");
    // The zero `nextFade` makes the return from Bow immediate, and the Arms layer starts at weight
    // 0, so it does not affect the first checks.
    Write("Animations/Test.json", R"({"layers": [
        {"name": "Base", "default": "Idle", "states": {
            "Idle": {"blend": "Blend", "clips": [["Stand", 0], ["Lean", 1]]},
            "Bow": {"clip": "Bow", "next": "Idle", "nextFade": 0}},
         "transitions": [{"trigger": "Bow", "to": "Bow", "fade": 0.2}]},
        {"name": "Arms", "weight": 0, "bones": ["LeftUpperArm"], "states": {"Hold": {"clip": "Arms"}}}]})");
    Engine::Animator* a = Character();
    world->Step(kFrame);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_EQ(a->LayerCount(), 2);

    const auto spine = [a] { return a->CurrentPose().rotations[static_cast<size_t>(HumanBone::Spine)]; };
    // Halfway between Stand at 0 and Lean at 1, so the spine bends half of 40 degrees.
    a->SetFloat("Blend", 0.5f);
    world->Step(kFrame);
    EXPECT_NEAR(Degrees(spine(), glm::quat(1, 0, 0, 0)), 20.0f, 0.1f);

    a->SetTrigger("Bow");
    world->Step(kFrame);
    EXPECT_EQ(a->CurrentStateName(), "Bow");
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_FALSE(a->IsTriggerSet("Bow"));  // consumed
    // One frame is about a twelfth of the 0.2 second fade, so the head has left its rest but is
    // far from the full 30 degrees.
    const float halfway =
        Degrees(a->CurrentPose().rotations[static_cast<size_t>(HumanBone::Head)], glm::quat(1, 0, 0, 0));
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, 29.0f);
    // Past the fade but still inside the half-second clip, so the state remains Bow; the 0.4
    // seconds below carry it past the end.
    world->Advance(0.3, kFrame);
    EXPECT_FALSE(a->IsInTransition());
    world->Advance(0.4, kFrame);  // the one-shot bow has played through
    EXPECT_EQ(a->CurrentStateName(), "Idle");

    const glm::quat arm = Engine::EulerToQuat({-80, 0, 0});
    // Index 1 is the Arms layer. At full weight it replaces the base pose on its bone.
    a->SetLayerWeight(1, 1.0f);
    world->Step(kFrame);
    EXPECT_NEAR(Degrees(a->CurrentPose().rotations[static_cast<size_t>(HumanBone::LeftUpperArm)], arm), 0.0f,
                0.01f);
    EXPECT_NEAR(Degrees(spine(), glm::quat(1, 0, 0, 0)), 20.0f, 0.1f);  // not in the layer's bones
    // The base layer leaves this arm at rest, so half the weight gives half of the 80 degrees.
    a->SetLayerWeight(1, 0.5f);
    world->Step(kFrame);
    EXPECT_NEAR(Degrees(a->CurrentPose().rotations[static_cast<size_t>(HumanBone::LeftUpperArm)], arm), 40.0f,
                0.1f);
    // The pose is on the bones.
    EXPECT_NEAR(Degrees(a->Rig()->Bone(HumanBone::LeftUpperArm)->LocalRotation(),
                        a->CurrentPose().rotations[static_cast<size_t>(HumanBone::LeftUpperArm)]),
                0.0f, 0.01f);
}

// A hand goal pulls the hand onto the target by its weight, in world space wherever the character
// stands; goals last one pass, so a handler that stops setting them releases the arm.
TEST_F(AnimatorTest, HandGoalsReachTheTargetByTheirWeightAndLastOnePass) {
    Write("Animations/Clips/Stand.json", R"({"length": 1, "keys": [{"t": 0, "LeftLowerArm": [-20, 0, 0]}]})");
    Write("Animations/Test.json", R"({"layers": [{"states": {"Idle": {"clip": "Stand"}}}]})");
    // Away from the origin, so that a target mistaken for one in the character's own space would
    // miss.
    Engine::Animator* a = Character({5.0f, 0.0f, 2.0f});
    Engine::Transform* hand = nullptr;
    world->Step(kFrame);
    hand = a->Rig()->Bone(HumanBone::LeftHand);
    // Taken before the handler is subscribed, so it is the hand's place from the clip alone.
    const glm::vec3 unbent = hand->Position();
    const glm::vec3 target = glm::vec3(5.0f, 0.0f, 2.0f) + glm::vec3(-0.15f, 1.2f, 0.45f);
    float weight = 1.0f;
    bool hold = true;
    // The handler reads `weight` and `hold` by reference, so changing them below takes effect on
    // the next step without subscribing again.
    a->onAnimatorIK.Subscribe([&] {
        if (!hold) return;
        a->SetIKPosition(Engine::AvatarIKGoal::LeftHand, target);
        a->SetIKPositionWeight(Engine::AvatarIKGoal::LeftHand, weight);
    });
    world->Step(kFrame);
    EXPECT_NEAR(glm::length(hand->Position() - target), 0.0f, 2e-3f);
    weight = 0.5f;
    world->Step(kFrame);
    // Half the weight puts the hand at the midpoint of the line from its animated place to the
    // target.
    EXPECT_NEAR(glm::length(hand->Position() - (unbent + (target - unbent) * 0.5f)), 0.0f, 2e-3f);
    // From here on the handler sets nothing, and the goal of the step before must not linger.
    hold = false;
    world->Step(kFrame);
    EXPECT_NEAR(glm::length(hand->Position() - unbent), 0.0f, 1e-4f);
}

// Every shipped controller, clip and look reads without a complaint.
TEST(AnimationContentTest, ShippedControllersClipsAndLooksReadCleanly) {
    Engine::World world;
    Engine::Assets& assets = world.Get<Engine::Assets>();
    assets.SetRoot(std::string(MM_SOURCE_DIR) + "/assets");
    // Created before the first load so that every complaint is caught.
    Engine::LogCapture log;
    int controllers = 0;
    for (const std::string& path : assets.List("Animations")) {
        auto controller = world.Get<Engine::AnimationSystem>().LoadController(path);
        ASSERT_NE(controller, nullptr) << path;
        EXPECT_FALSE(controller->layers.empty()) << path;
        ++controllers;
    }
    for (const std::string& path : assets.List("Animations/Clips")) {
        std::vector<std::string> errors;
        Engine::AnimationClip::FromJson(*assets.LoadJson(path), path, errors);
        EXPECT_TRUE(errors.empty()) << path << ": " << (errors.empty() ? "" : errors.front());
    }
    for (const std::string& path : assets.List("Characters/Looks")) {
        Engine::CharacterLook look;
        EXPECT_TRUE(assets.LoadData(path, look)) << path;
    }
    // A wrong folder would give an empty list, and the loops would pass without checking anything.
    EXPECT_GE(controllers, 4);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

}  // namespace
