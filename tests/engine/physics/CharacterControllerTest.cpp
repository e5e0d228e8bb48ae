#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A floor, and a player capsule (radius 0.5, height 2) whose transform sits at its feet.
struct Arena {
    World world;
    CharacterController* player = nullptr;

    Arena() {
        AddBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
        GameObject* go = world.CreateGameObject("Player");
        go->SetLayer(9);
        player = go->AddComponent<CharacterController>();
        player->radius = 0.5f;
        player->height = 2.0f;
        player->center = {0, 1, 0};  // the transform sits at the feet
    }
    BoxCollider* AddBox(const std::string& name, glm::vec3 position, glm::vec3 size, float rollDegrees = 0) {
        GameObject* go = world.CreateGameObject(name);
        go->transform->SetPosition(position);
        go->transform->SetRotation(glm::angleAxis(glm::radians(rollDegrees), glm::vec3(0, 0, 1)));
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    // Walks like the arcade player: speed along `direction`, gravity accumulated while airborne.
    void Walk(glm::vec3 direction, float speed, float seconds) {
        glm::vec3 fall(0.0f);
        const auto frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            if (player->IsGrounded())
                fall = glm::vec3(0.0f);
            else
                fall += world.Get<PhysicsWorld>().gravity * kFrame;
            player->Move((direction * speed + fall) * kFrame);
        }
    }
    glm::vec3 Feet() const { return player->transform->Position(); }
};

class Mover : public ::testing::Test, protected Arena {};

TEST_F(Mover, FallsOntoTheFloorAndStaysGroundedAtRest) {
    player->transform->SetPosition({0, 2, 0});
    Walk({0, 0, 0}, 0, 0.1f);
    EXPECT_FALSE(player->IsGrounded());
    EXPECT_LT(Feet().y, 2.0f);
    Walk({0, 0, 0}, 0, 1.5f);
    EXPECT_TRUE(player->IsGrounded());
    EXPECT_NEAR(Feet().y, 0.0f, 1e-3f);
    // Standing still for a while: grounded every frame, no sinking, no flicker.
    for (int i = 0; i < 30; ++i) {
        Walk({0, 0, 0}, 0, kFrame);
        ASSERT_TRUE(player->IsGrounded()) << i;
    }
    EXPECT_NEAR(Feet().y, 0.0f, 1e-3f);
    // Walking on flat ground keeps it grounded and at floor height.
    Walk({0, 0, 1}, 4, 1.0f);
    EXPECT_TRUE(player->IsGrounded());
    EXPECT_NEAR(Feet().z, 4.0f, 0.05f);
    EXPECT_NEAR(Feet().y, 0.0f, 1e-3f);
}

TEST_F(Mover, SlidesAlongAWallInsteadOfStopping) {
    AddBox("Wall", {1.5f, 1, 0}, {1, 4, 40});  // its face is the plane x = 1
    const glm::vec3 diagonal = glm::normalize(glm::vec3(1, 0, 1));
    Walk(diagonal, 4, 2.0f);
    EXPECT_LE(Feet().x, 0.5f + 1e-3f) << "the capsule stays out of the wall";
    EXPECT_GT(Feet().x, 0.45f) << "and rests against it";
    EXPECT_NEAR(Feet().z, 4 * 2.0f * diagonal.z, 0.1f) << "the along-wall part of the move is kept";
    EXPECT_TRUE(HasFlags(player->GetCollisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(player->IsGrounded());

    // A fast move into the wall in one call does not tunnel through it.
    player->transform->SetPosition({0, 0, 0});
    player->Move({5, 0, 0});
    EXPECT_LE(Feet().x, 0.5f + 1e-3f);
}

TEST_F(Mover, WalksUpLowLedgesAndWalkableSlopesOnly) {
    struct Case {
        const char* name;
        float ledgeHeight;   // a box ahead, or
        float slopeDegrees;  // a ramp ahead (when ledgeHeight is 0)
        float radius;
        bool climbs;
    };
    const Case cases[] = {
        // With radius 0.5 a low ledge meets the rounded bottom; with radius 0.2 it meets the side, and
        // the step up, across and down takes the character onto it.
        {"ledge 0.25 under stepOffset 0.3", 0.25f, 0, 0.5f, true},
        {"ledge 0.25, thin capsule", 0.25f, 0, 0.2f, true},
        {"ledge 0.4 over stepOffset, below the radius", 0.4f, 0, 0.5f, false},
        {"ledge 0.35, thin capsule", 0.35f, 0, 0.2f, false},
        {"ledge 0.6 over stepOffset", 0.6f, 0, 0.5f, false},
        {"ramp 30 degrees under slopeLimit 45", 0, 30, 0.5f, true},
        {"ramp 60 degrees over slopeLimit", 0, 60, 0.5f, false},
    };
    for (const Case& c : cases) {
        Arena a;
        a.player->radius = c.radius;
        if (c.ledgeHeight > 0) {
            a.AddBox("Ledge", {5, c.ledgeHeight / 2, 0}, {6, c.ledgeHeight, 4});
        } else {
            const float t = glm::radians(c.slopeDegrees);
            const glm::vec3 along(std::cos(t), std::sin(t), 0), normal(-std::sin(t), std::cos(t), 0);
            a.AddBox("Ramp", glm::vec3(1, 0, 0) + along * 3.0f - normal * 0.1f, {6, 0.2f, 4}, c.slopeDegrees);
        }
        a.Walk({1, 0, 0}, 3, 1.5f);
        if (c.climbs) {
            EXPECT_GT(a.Feet().x, 2.5f) << c.name;
            EXPECT_GT(a.Feet().y, 0.2f) << c.name;
            if (c.ledgeHeight > 0) {
                EXPECT_NEAR(a.Feet().y, c.ledgeHeight, 1e-3f) << c.name;
            }
            EXPECT_TRUE(a.player->IsGrounded()) << c.name;
        } else {
            EXPECT_LT(a.Feet().x, 2.0f) << c.name;
            EXPECT_LT(a.Feet().y, 0.25f) << c.name;
        }
    }
}

TEST_F(Mover, CeilingsStopUpwardMovesAndTheAirIsNotGround) {
    AddBox("Ceiling", {0, 3.5f, 0}, {4, 1, 4});  // underside at y = 3
    player->transform->SetPosition({0, 0.5f, 0});
    const CollisionFlags flags = player->Move({0, 1, 0});
    EXPECT_TRUE(HasFlags(flags, CollisionFlags::Above));
    EXPECT_NEAR(Feet().y, 1.0f, 1e-3f);  // head (top at feet + 2) against y = 3
    EXPECT_FALSE(player->IsGrounded());
}

TEST_F(Mover, TriggersAndIgnoredLayersDoNotBlockButTriggersStillSeeIt) {
    GameObject* pad = world.CreateGameObject("Pad");
    pad->transform->SetPosition({2, 0.5f, 0});
    pad->AddComponent<BoxCollider>()->isTrigger = true;
    BoxCollider* glass = AddBox("Glass", {4, 1, 0}, {0.5f, 2, 4});
    glass->gameObject->SetLayer(20);
    world.Get<PhysicsWorld>().IgnoreLayerCollision(9, 20);
    player->Move({6, 0, 0});
    EXPECT_NEAR(Feet().x, 6.0f, 1e-4f);

    player->transform->SetPosition({2, 0, 0});
    world.Step(kFrame);
    EXPECT_TRUE(world.Get<PhysicsWorld>().AreTouching(*pad->GetComponent<Collider>(), *player));
}

TEST_F(Mover, ChildCollidersOfTheCharacterDoNotBlockIt) {
    GameObject* held = world.CreateGameObject("Held", player->transform);
    held->transform->SetLocalPosition({0.6f, 1, 0});
    held->AddComponent<SphereCollider>()->radius = 0.3f;
    player->Move({1, 0, 0});
    EXPECT_NEAR(Feet().x, 1.0f, 1e-4f);
}

TEST_F(Mover, DisabledControllerDoesNotMoveAndSaysSoOnce) {
    player->SetEnabled(false);
    player->transform->SetPosition({0, 0, 0});
    LogCapture capture;
    player->Move({1, 0, 0});
    player->Move({1, 0, 0});
    EXPECT_EQ(Feet(), glm::vec3(0.0f));
    EXPECT_EQ(capture.Lines().size(), 1u);
    // Switched off for a jump and on again (how the arcade player is put back to its start).
    player->transform->SetPosition({5, 0, 5});
    player->SetEnabled(true);
    player->Move({0, -0.01f, 0});
    EXPECT_NEAR(Feet().x, 5.0f, 1e-5f);
    EXPECT_TRUE(player->IsGrounded());
    player->Move({std::nanf(""), 0, 0});
    EXPECT_TRUE(capture.Contains("not a number"));
    EXPECT_NEAR(Feet().x, 5.0f, 1e-5f);
}

TEST_F(Mover, VelocityIsTheLastDisplacementOverTheFrameTime) {
    world.Step(kFrame);  // sets deltaTime
    player->transform->SetPosition({0, 0, 0});
    player->Move({0.1f, 0, 0});
    EXPECT_NEAR(player->Velocity().x, 0.1f / kFrame, 1e-2f);
}

}  // namespace
