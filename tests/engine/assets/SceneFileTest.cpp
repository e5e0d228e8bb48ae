// Scene files built through the World's default scene builder.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/engine/assets/AssetsTestTypes.h"

using namespace Engine;
using namespace AssetsTest;

// Loading is asynchronous even in this single-threaded setup: the request alone creates nothing,
// and it takes two steps before the operation counts as done.
TEST_F(AssetsFixture, SceneLoadsThroughDefaultBuilderOnLaterFrame) {
    InstallSceneLoader(world);
    LogCapture log;
    std::shared_ptr<AsyncOperation> op = world.LoadSceneAsync("Test Scene");
    int completions = 0;
    // Counting the calls, where a flag would do to show completion, also catches a callback raised
    // twice.
    op->completed = [&](AsyncOperation&) { ++completions; };
    EXPECT_EQ(world.GetScene("Test Scene"), nullptr);

    world.Step(1.0f / 60);  // built at the start of this frame, reported on the next
    Scene* scene = world.GetScene("Test Scene");
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(op->isDone);
    world.Step(1.0f / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];

    ASSERT_EQ(scene->Roots().size(), 2u);
    GameObject* manager = scene->Find("Manager");
    GameObject* gate = scene->Find("Level/Gate");
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetScene(), scene);
    auto* m = manager->GetComponent<TestGate>();
    // Scene references are paths from the scene's roots, across roots.
    EXPECT_EQ(m->left.Get(), gate->transform->Find("Left")->gameObject->GetComponent<TestGateChild>());
    // A scene path may name a root itself, here as the target of a Transform field.
    EXPECT_EQ(m->mask.Get(), scene->Find("Level")->transform);
    EXPECT_EQ(m->awakeCount, 1);
    // Manager saw 3 while waking although Left sits under another root, so all roots are built and
    // filled before their components wake.
    EXPECT_EQ(m->leftValueAtAwake, 3);
    EXPECT_EQ(gate->GetComponent<TestGate>()->left.Get()->gate.Get(), gate->GetComponent<TestGate>());
}

// Failure takes the same two steps as success: the operation ends as done with failed set.
TEST_F(AssetsFixture, MissingOrMalformedSceneFails) {
    InstallSceneLoader(world);
    LogCapture log;
    std::shared_ptr<AsyncOperation> op = world.LoadSceneAsync("Nowhere");
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_TRUE(log.Contains("no resource 'Scenes/Nowhere'"));

    log.Clear();
    Scene& scene = *world.MainScene();
    // A document of the wrong shape makes BuildScene return false, whereas a single bad field
    // further down is only reported and the build still returns true.
    EXPECT_FALSE(BuildScene(world, scene, nlohmann::json::array(), "Scenes/List.json"));
    EXPECT_TRUE(log.Contains("Scenes/List.json: a scene file is an object with a list \"objects\""));
    // A root with a bad reference is reported; an empty path names no object in a scene.
    log.Clear();
    EXPECT_TRUE(BuildScene(world, scene, nlohmann::json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "TestGate", "fields": {"self": "", "mask": "A"}}]}]})"),
                           "Scenes/Inline.json"));
    EXPECT_TRUE(log.Contains("Scenes/Inline.json: object 'A': field 'self' of TestGate: no object at ''"));
    EXPECT_EQ(log.Lines().size(), 1u);
    GameObject* a = scene.Find("A");
    ASSERT_NE(a, nullptr);
    // The valid mask reference beside the bad one is still resolved, here to the object that holds
    // the field.
    EXPECT_EQ(a->GetComponent<TestGate>()->mask.Get(), a->transform);
}
