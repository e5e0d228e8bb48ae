/*
 * Places colliders in small worlds and checks what ray and overlap queries report, through both
 * the world's PhysicsWorld and the static Physics functions. No test advances the world, so a
 * query has to see colliders as they were just placed, changed or disabled. The static calls take
 * no World and must find the live one themselves; each World is a local variable, so none is left
 * over for the last test, which expects a logged miss.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace Engine;

namespace {

// Layer and position are set before the collider is added, the trigger flag after it. Sizes keep
// their defaults, and the expected distances depend on that: boxes and spheres reach 0.5 from
// their centre.
template <class C>
C* Place(World& world, const std::string& name, glm::vec3 position, int layer = 0, bool trigger = false) {
    GameObject* go = world.CreateGameObject(name);
    go->SetLayer(layer);
    go->transform->SetPosition(position);
    auto* c = go->AddComponent<C>();
    c->isTrigger = trigger;
    return c;
}

TEST(PhysicsQueries, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
    World world;
    Place<BoxCollider>(world, "Far", {0, 0, 10}, 0);
    auto* nearBox = Place<BoxCollider>(world, "Near", {0, 0, 5}, 10);
    Place<SphereCollider>(world, "Trigger", {0, 0, 2}, 0, true);
    Place<SphereCollider>(world, "IgnoreRaycast", {0, 0, 1}, kIgnoreRaycastLayer);
    Place<CapsuleCollider>(world, "Aside", {3, 0, 3});

    struct Case {
        const char* name;
        LayerMask mask;
        QueryTriggerInteraction triggers;
        float maxDistance;
        const char* expected;  // null: no hit
        float distance;
    };
    // Along +Z the surfaces lie at 0.5, 1.5, 4.5 and 9.5, so each mask or trigger rule uncovers
    // the next collider behind. The global setting counts triggers here. A limit of 4 ends before
    // the near box at 4.5.
    const Case cases[] = {
        {"default mask and global triggers", kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, 100,
         "Trigger", 1.5f},
        {"triggers ignored", kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, 100, "Near", 4.5f},
        {"every layer", LayerMask::Everything(), QueryTriggerInteraction::Ignore, 100, "IgnoreRaycast", 0.5f},
        {"only layer 0", LayerMask::Of(0), QueryTriggerInteraction::Ignore, 100, "Far", 9.5f},
        {"too short", kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, 4.0f, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The direction has length 2, yet distances are expected in world units, so Raycast must
        // normalize it.
        const bool found =
            world.Get<PhysicsWorld>().Raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr) << c.name;
        if (!found) {
            EXPECT_EQ(hit.collider, nullptr) << c.name;
            continue;
        }
        EXPECT_EQ(hit.collider->Name(), c.expected) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f) << c.name;
        EXPECT_EQ(hit.GetTransform(), hit.collider->transform) << c.name;
    }

    // Four of the five colliders lie on the ray; the capsule at x = 3 does not. Hits are expected
    // nearest first.
    const auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything());
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].collider->Name(), "IgnoreRaycast");
    EXPECT_EQ(all[3].collider->Name(), "Far");

    // Disabled colliders are not found; a zero direction finds nothing.
    nearBox->SetEnabled(false);
    // Without the disabled box and the layer that the default mask leaves out, the trigger and the
    // far box remain.
    EXPECT_EQ(world.Get<PhysicsWorld>().RaycastAll({0, 0, 0}, {0, 0, 1}, 100).size(), 2u);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
}

TEST(PhysicsQueries, OverlapSphereAndBox) {
    World world;
    Place<SphereCollider>(world, "A", {0, 0, 0});
    Place<BoxCollider>(world, "B", {2, 0, 0}, 3);
    Place<CapsuleCollider>(world, "C", {0, 0, 4}, 0, true);
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found)
            out.push_back(c->Name());
        std::sort(out.begin(), out.end());
        return out;
    };
    using Names = std::vector<std::string>;
    // The query sphere spans x = 0.4 to 1.6, so it reaches A, which ends at 0.5, and B, which
    // starts at 1.5.
    EXPECT_EQ(names(Physics::OverlapSphere({1, 0, 0}, 0.6f)), (Names{"A", "B"}));
    EXPECT_EQ(names(Physics::OverlapSphere({1, 0, 0}, 0.6f, ~LayerMask::Of(3).value)), (Names{"A"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 3}, 0.6f)), (Names{"C"}));
    EXPECT_TRUE(
        Physics::OverlapSphere({0, 0, 3}, 0.6f, LayerMask::Everything(), QueryTriggerInteraction::Ignore)
            .empty());
    // A long thin box along Z finds only A; turned a quarter about Y it lies along X and finds A and B.
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 0}, {0.1f, 0.1f, 3})), (Names{"A"}));
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 0}, {0.1f, 0.1f, 3},
                                        glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)))),
              (Names{"A", "B"}));
}

TEST(PhysicsQueries, CollidersBuiltThroughReflectionAreSimulated) {
    // Prefabs add colliders by type name and set their fields by name.
    World world;
    GameObject* go = world.CreateGameObject("Gate");
    const TypeInfo* type = TypeRegistry::Instance().Find("BoxCollider");
    ASSERT_NE(type, nullptr);
    Component* added = type->addComponent(*go);
    std::vector<std::string> errors;
    DeserializeFields(*type, added,
                      nlohmann::json{{"size", {2, 3, 0.5}}, {"isTrigger", true}, {"center", {0, 1.5, 0}}},
                      errors);
    EXPECT_TRUE(errors.empty());
    RaycastHit hit;
    // The fields were set after the component was added and must still take effect. The box spans
    // y = 0 to 3, so a ray at 2.9 needs both size and centre; its front face at z = -0.25 is 4.75
    // from the start.
    ASSERT_TRUE(Physics::Raycast({0, 2.9f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, added);
    EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);
    for (const char* name : {"SphereCollider", "CapsuleCollider", "CharacterController"})
        EXPECT_NE(TypeRegistry::Instance().Find(name), nullptr) << name;
    EXPECT_NE(TypeRegistry::Instance().Find("CapsuleCollider")->FindField("direction"), nullptr);
}

TEST(PhysicsQueries, StaticAccessWithoutAWorldLogs) {
    LogCapture capture;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(capture.Contains("no World"));
}

}  // namespace
