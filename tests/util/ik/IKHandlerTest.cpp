/*
 * Checks how the handler blends a character's hands onto targets and lets them go again. The
 * fixture writes a small clip and controller to a temporary folder, builds a rigged character from
 * them and places one target per hand. The tests then switch the handler on or off, advance time
 * and measure the gap between each hand bone and its target.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "util/ik/IKHandler.h"

namespace {

using Engine::HumanBone;

constexpr float kFrame = 1.0f / 60.0f;

class IKHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so the tests in this fixture do not share or delete
        // each other's files.
        root = std::filesystem::temp_directory_path() /
               ("mm-ik-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(root / "Animations" / "Clips");
        // A single key holds the pose still, so any movement of the hands comes from the handler.
        std::ofstream(root / "Animations/Clips/Stand.json")
            << R"({"length": 1, "keys": [{"t": 0, "LeftLowerArm": [-30, 0, 0], "RightLowerArm": [-30, 0, 0]}]})";
        std::ofstream(root / "Animations/Hold.json")
            << R"({"layers": [{"states": {"Stand": {"clip": "Stand"}}}]})";
        world.Get<Engine::Assets>().SetRoot(root);

        Engine::GameObject* go = world.CreateGameObject("Character");
        // Kept inactive until the controller and targets are set, so that the components wake up
        // with everything in place.
        go->SetActive(false);
        go->AddComponent<Engine::HumanoidRig>()->Build(Engine::CharacterLook{});
        go->AddComponent<Engine::Animator>()->controller = "Animations/Hold";
        handler = go->AddComponent<Tools::IKHandler>();
        left = world.CreateGameObject("LeftTarget", go->transform)->transform;
        right = world.CreateGameObject("RightTarget", go->transform)->transform;
        left->SetLocalPosition({-0.2f, 1.15f, 0.35f});
        right->SetLocalPosition({0.2f, 1.15f, 0.35f});
        handler->leftHandTarget = left;
        handler->rightHandTarget = right;
        go->SetActive(true);
        world.Step(kFrame);
        // Fetched after the first frame; the gap helpers below need it.
        rig = go->GetComponent<Engine::HumanoidRig>();
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    float LeftGap() const {
        return glm::length(rig->Bone(HumanBone::LeftHand)->Position() - left->Position());
    }
    float RightGap() const {
        return glm::length(rig->Bone(HumanBone::RightHand)->Position() - right->Position());
    }

    std::filesystem::path root;
    Engine::World world;
    Tools::IKHandler* handler = nullptr;
    Engine::HumanoidRig* rig = nullptr;
    Engine::Transform* left = nullptr;
    Engine::Transform* right = nullptr;
};

// Switched on, the hands stay at their old weight for 0.15 s, then reach the targets over 0.75 s;
// switched off, the arms drop at once. The handler found its hand bones on the rig.
TEST_F(IKHandlerTest, SwitchingOnBlendsTheHandsInAndSwitchingOffReleasesThemAtOnce) {
    EXPECT_EQ(handler->leftHand.Get(), rig->Bone(HumanBone::LeftHand));
    EXPECT_FLOAT_EQ(handler->leftHeight, 1.15f);
    // The gap in the animated pose alone, used as the yardstick for the blend and the release.
    const float unbent = LeftGap();
    ASSERT_GT(unbent, 0.2f);
    handler->SetActive(true);
    // Still inside the 0.15 s hold, so the weight stays at 0.25 and a quarter of the gap is
    // closed: 0.4 would shrink to 0.3.
    world.Advance(0.1, kFrame);
    EXPECT_FLOAT_EQ(handler->rightHandPositionWeight, 0.25f);
    EXPECT_NEAR(LeftGap(), unbent * 0.75f, 0.02f);
    // In total 0.55 s have passed, less the 0.15 s hold. The wide bounds require a blend in
    // progress without fixing its curve.
    world.Advance(0.45, kFrame);  // 0.4 s into the blend
    EXPECT_GT(handler->rightHandPositionWeight, 0.4f);
    EXPECT_LT(handler->rightHandPositionWeight, 0.95f);
    // At 1.05 s the blend is over, since hold and blend together take 0.9 s.
    world.Advance(0.5, kFrame);
    EXPECT_FLOAT_EQ(handler->leftHandPositionWeight, 1.0f);
    EXPECT_LT(LeftGap(), 0.005f);
    EXPECT_LT(RightGap(), 0.005f);

    handler->SetActive(false);
    world.Step(kFrame);
    EXPECT_NEAR(LeftGap(), unbent, 1e-3f);
}

// Without a left-hand target the left arm plays the animation while the right hand holds its target.
TEST_F(IKHandlerTest, AMissingTargetLeavesThatArmUnbent) {
    // Taken before switching on, as the pose the left arm must keep.
    const glm::vec3 leftHand = rig->Bone(HumanBone::LeftHand)->Position();
    handler->leftHandTarget = nullptr;
    handler->SetActive(true);
    world.Advance(1.0, kFrame);
    EXPECT_LT(RightGap(), 0.005f);
    EXPECT_NEAR(glm::length(rig->Bone(HumanBone::LeftHand)->Position() - leftHand), 0.0f, 1e-4f);
}

}  // namespace
