/*
 * Exercises the engine core through small, separate tests: transforms, events, statics,
 * reflection, scenes, time, random numbers and the console. Tests that need objects build a World
 * on the stack, and its end cleans up what they created. Frames are driven by hand, so deferred
 * work such as destruction or scene loading is checked only after the Step that carries it out.
 * Listener is the shared stand-by component for events, statics, references and scenes, while
 * Sample holds differently typed fields for the reflection test.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// The tolerance is absolute and applies to each component, because poses that pass through
// rotations pick up rounding errors. A NaN in either vector makes the comparison fail.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST(TransformTest, HierarchyKeepsWorldPoseWhenReparented) {
    World world;
    GameObject* a = world.CreateGameObject("A");
    GameObject* b = world.CreateGameObject("B");
    a->transform->SetPosition({10, 0, 0});
    a->transform->SetEulerAngles({0, 90, 0});
    b->transform->SetPosition({10, 0, 5});
    b->transform->SetParent(a->transform);
    EXPECT_TRUE(Near(b->transform->Position(), {10, 0, 5}));
    // Yaw 90 turns +Z toward +X, so world +Z offset is local -X.
    EXPECT_TRUE(Near(b->transform->LocalPosition(), {-5, 0, 0}));
    EXPECT_TRUE(Near(a->transform->Forward(), {1, 0, 0}));
    // Only A moves. B keeps its local (-5, 0, 0), which A's yaw turns into (0, 0, 5) in the world.
    a->transform->SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(b->transform->Position(), {0, 0, 5}));
    EXPECT_EQ(world.Find("A/B"), b);
    EXPECT_EQ(b->Path(), "A/B");
    // A parent may not move under its own child.
    LogCapture capture;
    a->transform->SetParent(b->transform);
    EXPECT_EQ(a->transform->Parent(), nullptr);
    EXPECT_TRUE(capture.Contains("descendant"));
}

TEST(TransformTest, EulerRoundTripAndLookAt) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 270, 0}, {0, 180, 90}, {350, 10, 5}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = EulerToQuat(e);
        const glm::quat back = EulerToQuat(QuatToEuler(q));
        // Compares rotations, not angles: several Euler triples describe one rotation, and 350 may
        // come back as -10. The absolute value is needed because q and -q are the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
    World world;
    GameObject* go = world.CreateGameObject("Eye");
    // The target lies exactly behind the default +Z view, where a half turn about any
    // perpendicular axis would reach it. The check of Up demands the turn about Y that keeps the
    // eye upright.
    go->transform->LookAt({0, 0, -10});
    EXPECT_TRUE(Near(go->transform->Forward(), {0, 0, -1}));
    EXPECT_TRUE(Near(go->transform->Up(), {0, 1, 0}));
}

struct Listener : Component {
    int calls = 0;
    // Adds the payload, so raising 1 makes the sum a count of calls.
    void OnPing(int v) { calls += v; }
};

TEST(EventTest, DelegatesCompareByTargetAndMethod) {
    World world;
    Event<int> ev;
    auto* l = world.CreateGameObject("L")->AddComponent<Listener>();
    ev.Subscribe(l, &Listener::OnPing);
    // A repeated subscription is a second entry, so one Raise(1) adds 2.
    ev.Subscribe(l, &Listener::OnPing);
    ev.Raise(1);
    EXPECT_EQ(l->calls, 2);
    // Matching by target and method removes one of the two equal entries; the next Raise(1) brings
    // the sum from 2 to 3.
    ev.Unsubscribe(l, &Listener::OnPing);
    ev.Raise(1);
    EXPECT_EQ(l->calls, 3);
    ev.Unsubscribe(l, &Listener::OnPing);
    ev.Unsubscribe(l, &Listener::OnPing);  // nothing left: no effect
    ev.Raise(1);
    EXPECT_EQ(l->calls, 3);
}

TEST(EventTest, ChangesDuringRaiseApplyFromNextRaise) {
    Event<> ev;
    std::vector<std::string> order;
    // Declared before Subscribe because the lambda captures it by reference; it holds the real
    // token by the time Raise runs.
    Event<>::Token self = 0;
    self = ev.Subscribe([&] {
        order.push_back("self");
        ev.Unsubscribe(self);
        // Subscribing grows the list while Raise is going through it. The new handler must wait
        // for the next Raise, and removing "self" must not make "second" be skipped.
        ev.Subscribe([&] { order.push_back("late"); });
    });
    ev.Subscribe([&] { order.push_back("second"); });
    ev.Raise();
    EXPECT_EQ(order, (std::vector<std::string>{"self", "second"}));
    order.clear();
    ev.Raise();
    EXPECT_EQ(order, (std::vector<std::string>{"second", "late"}));
}

TEST(EventTest, DestroyedOwnerIsNeverCalled) {
    World world;
    Event<int> ev;
    GameObject* go = world.CreateGameObject("L");
    auto* l = go->AddComponent<Listener>();
    int lambdaCalls = 0;
    ev.Subscribe(l, &Listener::OnPing);
    // The lambda does not use the listener itself; passing l as owner is what ties the
    // subscription to its lifetime.
    ev.Subscribe([&](int) { ++lambdaCalls; }, l);
    world.Destroy(go);
    // Destroy is deferred, so this Step is needed before the listener is really gone.
    world.Step(0.016f);
    ev.Raise(5);  // must not touch the freed listener
    EXPECT_EQ(lambdaCalls, 0);
    EXPECT_EQ(ev.Count(), 0u);
}

// Starts at 7 to show that a reset writes zero and does not restore the initializer.
int g_staticCounter = 7;
Listener* g_instance = nullptr;
MM_STATIC_RESET(g_staticCounter);
MM_STATIC_RESET(g_instance);

TEST(StaticStateTest, WorldEndResetsRegisteredStatics) {
    {
        // The inner scope ends the World before the checks. Without the reset, g_instance would
        // still point to the destroyed component.
        World world;
        g_staticCounter = 42;
        g_instance = world.CreateGameObject("I")->AddComponent<Listener>();
    }
    EXPECT_EQ(g_staticCounter, 0);
    EXPECT_EQ(g_instance, nullptr);
}

// The gap before 3 shows that JSON carries the enumerator's value, not its position, which would
// be 1.
enum class Mood { Calm = 0, Angry = 3 };
// The defaults differ from the values the test loads, so a field that was skipped shows up as a
// failed check.
struct Sample : Component {
    int count = 2;
    float speed = 1.5f;
    bool flag = false;
    std::string label = "x";
    glm::vec3 offset{0};
    glm::vec4 tint{1};
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    Ref<Listener> listener;
    Transform* anchor = nullptr;
    int runtimeOnly = 0;
};

// The quoted names are the keys used in JSON and by FindField, so changing one breaks stored data
// even if the member keeps its name.
MM_REFLECT(Sample, "Sample") {
    type.Base<Component>()
        .Field("count", &Sample::count)
        .Field("speed", &Sample::speed)
        .Field("flag", &Sample::flag)
        .Field("label", &Sample::label)
        .Field("offset", &Sample::offset)
        .Field("tint", &Sample::tint)
        .Field("mood", &Sample::mood)
        .Field("numbers", &Sample::numbers)
        .Field("listener", &Sample::listener)
        .Field("anchor", &Sample::anchor)
        .Field("runtimeOnly", &Sample::runtimeOnly, FieldNotSaved);
}

TEST(ReflectionTest, FieldsRoundTripThroughJsonAndReportBadValues) {
    World world;
    GameObject* go = world.CreateGameObject("S");
    const TypeInfo* info = TypeRegistry::Instance().Find("Sample");
    ASSERT_NE(info, nullptr);
    Component* c = info->addComponent(*go);
    auto* s = dynamic_cast<Sample*>(c);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(info->findComponent(*go), c);

    std::vector<std::string> errors;
    // Conversions are lenient where the meaning is clear: the integer 2 fills a float and 1 sets a
    // bool. The last two digits of the tint give alpha 128/255. The two expected errors come from
    // "nope" and "speed2", which match no field.
    DeserializeFields(*info, s,
                      nlohmann::json::parse(R"({"count":5,"speed":2,"flag":1,"label":"hi","offset":[1,2,3],
                        "tint":"#ff000080","mood":3,"numbers":[4,5],"nope":1,"speed2":0})"),
                      errors);
    EXPECT_EQ(s->count, 5);
    EXPECT_FLOAT_EQ(s->speed, 2.0f);
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->label, "hi");
    EXPECT_EQ(s->offset, glm::vec3(1, 2, 3));
    EXPECT_NEAR(s->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(s->mood, Mood::Angry);
    EXPECT_EQ(s->numbers, (std::vector<int>{4, 5}));
    EXPECT_EQ(errors.size(), 2u);

    errors.clear();
    DeserializeFields(*info, s, nlohmann::json::parse(R"({"count":"many","label":3})"), errors);
    EXPECT_EQ(s->count, 5) << "a bad value must leave the field as it was";
    ASSERT_EQ(errors.size(), 2u);
    // "count" precedes "label" both in registration and in the sorted keys of nlohmann::json, so
    // its error is expected first.
    EXPECT_NE(errors[0].find("Sample.count"), std::string::npos);

    auto* l = world.CreateGameObject("L")->AddComponent<Listener>();
    std::string error;
    // A component field accepts a GameObject and looks up the matching component on it; below, a
    // Transform field accepts a component and takes its object's transform.
    ASSERT_TRUE(info->FindField("listener")->setReferences(s, {l->gameObject}, error)) << error;
    EXPECT_EQ(s->listener.Get(), l);
    ASSERT_TRUE(info->FindField("anchor")->setReferences(s, {l}, error));
    EXPECT_EQ(s->anchor, l->transform);
    EXPECT_FALSE(info->FindField("listener")->setReferences(s, {go}, error)) << "S has no Listener";

    const nlohmann::json saved = SerializeFields(*info, s, true);
    EXPECT_FALSE(saved.contains("runtimeOnly"));
    // References are saved by the object's path, which for a root object is just its name.
    EXPECT_EQ(saved["listener"], "L");
    EXPECT_EQ(saved["mood"], 3);
}

TEST(SceneTest, AsyncLoadCompletesOnALaterFrameAndUnloadDestroysContent) {
    World world;
    world.RegisterScene("Extra", [](World& w, Scene&) {
        w.CreateGameObject("ExtraRoot")->AddComponent<Listener>();
        return true;
    });
    bool done = false;
    auto op = world.LoadSceneAsync("Extra");
    // The callback is attached after the call has returned, which works only because loading never
    // completes inside LoadSceneAsync.
    op->completed = [&](AsyncOperation&) { done = true; };
    EXPECT_FALSE(op->isDone);
    // The first Step builds the content and the second reports completion, so the scene can be
    // found while done is still false.
    world.Step(0.016f);
    EXPECT_FALSE(done);
    ASSERT_NE(world.GetScene("Extra"), nullptr);
    GameObject* root = world.GetScene("Extra")->Find("ExtraRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(world.MainScene()->Find("ExtraRoot"), nullptr);
    world.Step(0.016f);
    EXPECT_TRUE(done);
    // Taken while root is alive. After the unload the raw pointer must not be used, but the Ref
    // can still be tested.
    Ref<GameObject> ref(root);
    auto unload = world.UnloadSceneAsync("Extra");
    world.Step(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.GetScene("Extra"), nullptr);
    world.Step(0.016f);
    EXPECT_TRUE(unload->isDone);
}

TEST(TimeTest, TimeScaleScalesGameTimeOnly) {
    World world;
    world.time.timeScale = 0.05f;
    // Two seconds in 120 frames means 1/60 s each. Game time gets 2 × 0.05 = 0.1 s, while the
    // frame count is not scaled.
    world.Advance(2.0);
    EXPECT_NEAR(world.time.unscaledTime, 2.0, 1e-4);
    EXPECT_NEAR(world.time.time, 0.1, 1e-4);
    EXPECT_EQ(world.time.frameCount, 120u);
}

TEST(RandomTest, SeedMakesSequencesRepeatable) {
    RandomSource a(99), b(99);
    // Both sources must make the same draws in the same order, since an extra draw on one side
    // would shift everything after it.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.Range(0, 10), b.Range(0, 10));
        const float f = a.Range(2.0f, 3.0f);
        EXPECT_EQ(f, b.Range(2.0f, 3.0f));
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 3.0f);
    }
    // A range with equal bounds is valid and returns that bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(ConsoleTest, LongestMatchAndErrors) {
    World world;
    Console& console = world.Get<Console>();
    console.Register("debug", "debug", [](const Console::Args&) {
        return CommandResult::Ok({{"which", "debug"}});
    });
    console.Register("debug next", "", [](const Console::Args& a) {
        return CommandResult::Ok({{"which", "next"}, {"args", a.size()}});
    });
    // Both commands match the start of the line and the longer name wins. Its words are not
    // arguments, and the quotes keep "a b" together, so the size is 2.
    EXPECT_EQ(console.ExecuteJson("debug next 1 \"a b\"")["which"], "next");
    EXPECT_EQ(console.ExecuteJson("debug next 1 \"a b\"")["args"], 2);
    EXPECT_EQ(console.ExecuteJson("debug")["which"], "debug");
    // An unknown command is answered with an error object, not an exception.
    const nlohmann::json bad = console.ExecuteJson("nosuch");
    EXPECT_FALSE(bad["ok"]);
    EXPECT_TRUE(bad.contains("error"));
}

}  // namespace
