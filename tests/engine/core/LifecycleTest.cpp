/*
 * Records the hooks that World calls on components and compares their exact order across creation,
 * activation, stepping and destruction. Probe components append tagged entries to a log that the
 * fixture publishes through a global pointer, and the tests compare or clear that log between
 * steps. Other tests cover what outlives an object: Ref must read null once its target is gone,
 * and a second World must hand out ordered handles again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace Engine;

namespace {

// Probes are created inside AddComponent and know nothing of the fixture, so they reach its log
// through this pointer. It is null outside a running test, and Note then does nothing.
std::vector<std::string>* g_log = nullptr;

struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Note(const char* what) {
        if (g_log) g_log->push_back(tag + ":" + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Counts Start calls without writing to the log, for tests where only the number of starts
// matters.
struct Silent : Component {
    int starts = 0;
    void Start() override { ++starts; }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    // The world member is destroyed after TearDown, so a hook running that late finds null and
    // records nothing.
    void TearDown() override { g_log = nullptr; }
    // Declared before world, and therefore destroyed after it.
    std::vector<std::string> log;
    World world;
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossFrames) {
    GameObject* go = world.CreateGameObject("A");
    go->AddComponent<Probe>();
    EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    // Destroy only marks the object: the next step still runs Update and LateUpdate on it, and
    // OnDisable and OnDestroy follow at the end of that step.
    world.Destroy(go);
    world.Step(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:Update", "p:LateUpdate",
                                             "p:Update", "p:LateUpdate", "p:Update", "p:LateUpdate",
                                             "p:OnDisable", "p:OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* parent = world.CreateGameObject("Parent");
    parent->SetActive(false);
    GameObject* child = world.CreateGameObject("Child", parent->transform);
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
    log.clear();
    world.Step(0.016f);  // an inactive object neither starts nor updates
    EXPECT_TRUE(log.empty());
}

TEST_F(LifecycleTest, DisabledBeforeFirstFrameStartsWhenReenabled) {
    GameObject* go = world.CreateGameObject("A");
    auto* s = go->AddComponent<Silent>();
    // Disabled before any step, so Start is still pending and must wait for the component to be
    // enabled again.
    s->SetEnabled(false);
    world.Step(0.016f);
    EXPECT_EQ(s->starts, 0);
    s->SetEnabled(true);
    world.Step(0.016f);
    // A second step after the start shows that Start is not repeated.
    world.Step(0.016f);
    EXPECT_EQ(s->starts, 1);
}

TEST_F(LifecycleTest, RefReadsNullAfterDestructionAndSlotReuse) {
    GameObject* go = world.CreateGameObject("A");
    auto* p = go->AddComponent<Probe>();
    Ref<Probe> ref(p);
    Ref<GameObject> goRef(go);
    // The transform comes with the object, so a Ref to it has to go null along with the object.
    Ref<Transform> tRef(go->transform);
    world.Destroy(go);
    EXPECT_TRUE(ref);  // destruction is deferred to the end of the frame
    world.Step(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(tRef);
    // A new object may reuse the slot but never the generation.
    GameObject* other = world.CreateGameObject("B");
    EXPECT_FALSE(goRef);
    EXPECT_NE(Ref<GameObject>(other).GetHandle(), goRef.GetHandle());
}

TEST_F(LifecycleTest, DestroyingParentDisablesWholeTreeBeforeAnyOnDestroy) {
    GameObject* root = world.CreateGameObject("Root");
    root->AddComponent<Probe>("r");
    GameObject* child = world.CreateGameObject("Child", root->transform);
    child->AddComponent<Probe>("c");
    // Drops the Awake and OnEnable entries so that only the teardown order is compared.
    log.clear();
    world.DestroyImmediate(root);
    EXPECT_EQ(log, (std::vector<std::string>{"r:OnDisable", "c:OnDisable", "r:OnDestroy", "c:OnDestroy"}));
    EXPECT_EQ(world.Find("Root"), nullptr);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            // Without this guard each later step would add another probe and the second log
            // comparison would see extra entries.
            if (done) return;
            done = true;
            gameObject->AddComponent<Probe>("n");
        }
    };
    world.CreateGameObject("S")->AddComponent<Spawner>();
    world.Step(0.016f);
    // Awake and OnEnable run inside AddComponent, even in the middle of Update; Start and the
    // updates wait for the next step.
    EXPECT_EQ(log, (std::vector<std::string>{"n:Awake", "n:OnEnable"}));
    log.clear();
    world.Step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"n:Start", "n:Update", "n:LateUpdate"}));
}

TEST_F(LifecycleTest, TimedDestroyUsesGameTime) {
    GameObject* go = world.CreateGameObject("A");
    Ref<GameObject> ref(go);
    world.Destroy(go, 1.0f);
    world.time.timeScale = 0.5f;
    // The delay counts scaled time: 1.5 s at scale 0.5 is 0.75 s, short of the 1 s delay. The next
    // 0.6 s bring it to 1.05 s.
    world.Advance(1.5);
    EXPECT_TRUE(ref);
    world.Advance(0.6);
    EXPECT_FALSE(ref);
}

}  // namespace

// Handles order things such as the physics contacts, so a second World in the process must hand them
// out in creation order as the first did, whatever order the first freed its slots in, and a handle
// kept from the first World must never resolve to an object of the second.
TEST(HandleRestartTest, ANewWorldHandsOutHandlesInCreationOrderAndOldOnesStayDead) {
    std::vector<Handle> first, second;
    // Declared outside the block so that it outlives the first World.
    Ref<GameObject> kept;
    {
        World w1;
        std::vector<GameObject*> made;
        for (int i = 0; i < 6; ++i)
            made.push_back(w1.CreateGameObject("O" + std::to_string(i)));
        for (GameObject* go : made)
            first.push_back(go->GetHandle());
        // Object 0 is also among those destroyed below, so its slot is freed before the World
        // itself goes.
        kept = Ref<GameObject>(made[0]);
        // Freed out of order: a table that kept its free list would hand these slots out scrambled.
        for (int i : {3, 0, 5})
            w1.Destroy(made[static_cast<size_t>(i)]);
        // Destruction waits for the end of a frame, so this step is what actually frees the three
        // slots.
        w1.Step(0.016f);
    }
    World w2;
    for (int i = 0; i < 6; ++i)
        second.push_back(w2.CreateGameObject("N" + std::to_string(i))->GetHandle());
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    EXPECT_TRUE(std::is_sorted(second.begin(), second.end()));
    EXPECT_FALSE(kept);
}
