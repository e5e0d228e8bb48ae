/*
 * Checks how PhysicsWorld turns overlapping colliders into enter and exit callbacks, and that each
 * enter is matched by one exit however the contact ends. Recorder components write the callbacks
 * as text into a log owned by the test; Make builds objects that carry one, and Take empties the
 * log so that a check sees only new lines. Contacts are evaluated in World::Step, so a test
 * changes something, steps, then compares. Exits caused by DestroyImmediate or by the end of a
 * World arrive without a Step. The last tests cover layer names and the contact offset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Writes "<object> enter|exit <other object>" for every contact callback it gets.
class Recorder : public Component {
public:
    // Not owned, and written to without a null check, so it must be set before the first contact
    // and must outlive the component.
    std::vector<std::string>* log = nullptr;
    // Optional; runs after the line is logged, so an enter always stands in the log before
    // whatever the handler causes.
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        log->push_back(Name() + " enter " + other.Name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { log->push_back(Name() + " exit " + other.Name()); }
};

using Lines = std::vector<std::string>;

// The two sides of one contact event are called in handle order; tests that do not care sort.
Lines Sorted(Lines lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Gives the first match, or -1 if there is none. The signed result lets tests check presence with
// >= 0 and order with <.
long IndexOf(const Lines& lines, const std::string& line) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line) return static_cast<long>(i);
    return -1;
}

class Contacts : public ::testing::Test {
protected:
    // Declared before the World: its teardown still dispatches the exits of what is destroyed.
    std::vector<std::string> log;
    // Separates two Recorders on one object, whose lines would otherwise read the same.
    std::vector<std::string> second;
    World world;

    // Spheres have radius 0.5 by default, so two of them touch when their centers are about 1
    // apart or less. The log is set before any Step can produce a callback.
    template <class C = SphereCollider>
    C* Make(const std::string& name, glm::vec3 position, bool trigger, int layer = 0) {
        GameObject* go = world.CreateGameObject(name);
        go->SetLayer(layer);
        go->transform->SetPosition(position);
        auto* collider = go->AddComponent<C>();
        collider->isTrigger = trigger;
        go->AddComponent<Recorder>()->log = &log;
        return collider;
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
};

TEST_F(Contacts, EnterOnceWhileTouchingAndExitWhenApart) {
    SphereCollider* gate = Make("Gate", {0, 0, 0}, true, 10);
    SphereCollider* runner = Make("Runner", {5, 0, 0}, false, 9);
    world.Step(kFrame);
    EXPECT_TRUE(Take().empty());

    // The centers are 0.9 apart, less than the summed radii of 1, so the spheres overlap. At 1.2
    // further down there is a gap of 0.2.
    runner->transform->SetPosition({0.9f, 0, 0});
    world.Step(kFrame);
    EXPECT_EQ(Sorted(Take()), Sorted({"Gate enter Runner", "Runner enter Gate"}));
    EXPECT_TRUE(world.Get<PhysicsWorld>().AreTouching(*gate, *runner));

    // Staying inside, even while moving, reports nothing more.
    runner->transform->SetPosition({0.5f, 0.2f, 0});
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_TRUE(Take().empty());

    runner->transform->SetPosition({1.2f, 0, 0});
    world.Step(kFrame);
    EXPECT_EQ(Sorted(Take()), Sorted({"Gate exit Runner", "Runner exit Gate"}));
    EXPECT_EQ(world.Get<PhysicsWorld>().ContactCount(), 0u);
}

TEST_F(Contacts, EveryComponentOfBothObjectsIsCalled) {
    Make("Pad", {0, 0, 0}, true);
    SphereCollider* player = Make("Player", {0.5f, 0, 0}, false);
    // A second Recorder on the same object shows that callbacks reach every component, not just
    // the first of its type.
    auto* extra = player->gameObject->AddComponent<Recorder>();
    extra->log = &second;
    extra->SetEnabled(false);  // disabled components are called too
    world.Step(kFrame);
    EXPECT_EQ(Sorted(Take()), Sorted({"Pad enter Player", "Player enter Pad"}));
    EXPECT_EQ(second, (Lines{"Player enter Pad"}));
}

TEST_F(Contacts, PairsNeedATriggerDifferentObjectsAndCollidingLayers) {
    // Two solids never report; two triggers do; colliders of one object never touch each other.
    Make("SolidA", {0, 0, 0}, false);
    Make("SolidB", {0.5f, 0, 0}, false);
    world.Step(kFrame);
    EXPECT_TRUE(Take().empty());

    // A separate World keeps Twin away from the two solids, which its triggers would otherwise
    // touch at the origin.
    World other;
    SphereCollider* a = nullptr;
    {
        GameObject* go = other.CreateGameObject("Twin");
        a = go->AddComponent<SphereCollider>();
        a->isTrigger = true;
        go->AddComponent<BoxCollider>()->isTrigger = true;
        go->AddComponent<Recorder>()->log = &log;
    }
    other.Step(kFrame);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Contacts, CollisionMatrixFiltersLayersBothWays) {
    struct Case {
        int triggerLayer, otherLayer;
        int ignoreA, ignoreB;  // the pair switched off, or -1
        bool touches;
    };
    const Case cases[] = {
        {10, 18, -1, -1, true},  {10, 18, 10, 18, false}, {10, 18, 18, 10, false},  // the matrix is symmetric
        {10, 10, 10, 10, false},                                                    // a layer against itself
        {10, 19, 10, 18, true},  // other pairs are untouched
    };
    for (const Case& c : cases) {
        // A new World for each case keeps an ignored pair from carrying over into the next one.
        World w;
        auto& physics = w.Get<PhysicsWorld>();
        if (c.ignoreA >= 0) physics.IgnoreLayerCollision(c.ignoreA, c.ignoreB);
        // Neither object is moved from its default position, so they overlap fully and only the
        // layers decide the result.
        GameObject* a = w.CreateGameObject("A");
        a->SetLayer(c.triggerLayer);
        a->AddComponent<SphereCollider>()->isTrigger = true;
        GameObject* b = w.CreateGameObject("B");
        b->SetLayer(c.otherLayer);
        auto* bc = b->AddComponent<SphereCollider>();
        w.Step(kFrame);
        EXPECT_EQ(physics.AreTouching(*a->GetComponent<Collider>(), *bc), c.touches)
            << c.triggerLayer << " vs " << c.otherLayer << " ignoring " << c.ignoreA << "-" << c.ignoreB;
    }

    // Ignoring a pair that touches ends it at the next step; allowing it again starts it anew.
    Make("Note", {0, 0, 0}, true, 18);
    Make("GateB", {0.5f, 0, 0}, true, 10);
    world.Step(kFrame);
    Take();
    // The static functions take no World. Those from the loop have ended, and the exits below show
    // that the call acts on the fixture's World.
    Physics::IgnoreLayerCollision(18, 10);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 18));
    world.Step(kFrame);
    EXPECT_EQ(Sorted(Take()), Sorted({"Note exit GateB", "GateB exit Note"}));
    Physics::IgnoreLayerCollision(10, 18, false);
    world.Step(kFrame);
    // One enter for each side, as for a contact that never existed before.
    EXPECT_EQ(Take().size(), 2u);

    LogCapture capture;
    // 32 is one past the last layer; the call is refused with a log line.
    Physics::IgnoreLayerCollision(3, 32);
    EXPECT_TRUE(capture.Contains("within 0..31"));
}

TEST_F(Contacts, DisablingDeactivatingOrChangingLayerEndsContactsAtTheNextStep) {
    // Each case ends the contact in its own way and must fully undo that in restore, because the
    // next case starts from a running contact.
    struct Case {
        const char* name;
        std::function<void(Collider&)> end;
        std::function<void(Collider&)> restore;
    };
    const Case cases[] = {
        {"disable", [](Collider& c) { c.SetEnabled(false); }, [](Collider& c) { c.SetEnabled(true); }},
        {"deactivate", [](Collider& c) { c.gameObject->SetActive(false); },
         [](Collider& c) { c.gameObject->SetActive(true); }},
        {"deactivate parent", [](Collider& c) { c.transform->Parent()->gameObject->SetActive(false); },
         [](Collider& c) { c.transform->Parent()->gameObject->SetActive(true); }},
    };
    // Gives Item a parent, which the "deactivate parent" case switches off.
    GameObject* holder = world.CreateGameObject("Holder");
    Make("Area", {0, 0, 0}, true);
    SphereCollider* item = Make("Item", {0.5f, 0, 0}, false);
    item->transform->SetParent(holder->transform);
    for (const Case& c : cases) {
        // In the first round this Step starts the contact; in later rounds it is already running.
        // Take drops the enters either way.
        world.Step(kFrame);
        Take();
        c.end(*item);
        EXPECT_TRUE(Take().empty()) << c.name << ": exits wait for the step";
        world.Step(kFrame);
        EXPECT_EQ(Sorted(Take()), Sorted({"Area exit Item", "Item exit Area"})) << c.name;
        world.Step(kFrame);
        EXPECT_TRUE(Take().empty()) << c.name << ": no callback after the exit";
        c.restore(*item);
        world.Step(kFrame);
        EXPECT_EQ(Sorted(Take()), Sorted({"Area enter Item", "Item enter Area"})) << c.name;
    }

    // Area is on layer 0, so Item's new layer ends the contact through the ignored pair 0 and 5.
    // Both changes are seen together at the next Step.
    item->gameObject->SetLayer(5);
    world.Get<PhysicsWorld>().IgnoreLayerCollision(0, 5);
    world.Step(kFrame);
    EXPECT_EQ(Sorted(Take()), Sorted({"Area exit Item", "Item exit Area"}));
}

TEST_F(Contacts, DestroyedObjectsGetExitsWhileAliveAndNothingAfter) {
    SphereCollider* area = Make("Area", {0, 0, 0}, true);
    SphereCollider* item = Make("Item", {0.5f, 0, 0}, false);
    // Touches Area but forms no pair with Item, since both are solid. It shows that the contacts
    // of a survivor go on undisturbed.
    Make("Other", {-0.5f, 0, 0}, false);
    world.Step(kFrame);
    Take();

    // Destroyed with World::Destroy: the exits come during this frame's destruction, both ways.
    Handle itemHandle = item->GetHandle();
    world.Destroy(item->gameObject);
    world.Step(kFrame);
    EXPECT_EQ(Sorted(Take()), Sorted({"Area exit Item", "Item exit Area"}));
    // The handle outlives the object and resolves to null, whereas the item pointer must not be
    // used any more.
    EXPECT_EQ(Object::Resolve(itemHandle), nullptr);
    world.Step(kFrame);
    EXPECT_TRUE(Take().empty());

    // Destroying only the collider component, and DestroyImmediate of an object.
    world.Destroy(area);
    world.Step(kFrame);
    EXPECT_EQ(Sorted(Take()), Sorted({"Area exit Other", "Other exit Area"}));
    // The old Area object still exists with its Recorder, but without a collider it gets no
    // callbacks, so only Area2 appears in the log.
    SphereCollider* area2 = Make("Area2", {0, 0, 0}, true);
    world.Step(kFrame);
    EXPECT_EQ(Sorted(Take()), Sorted({"Area2 enter Other", "Other enter Area2"}));
    // The exits are sent inside this call; the check below runs without a Step.
    world.DestroyImmediate(area2->gameObject);
    EXPECT_EQ(Sorted(Take()), Sorted({"Area2 exit Other", "Other exit Area2"}));
    world.Step(kFrame);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(world.Get<PhysicsWorld>().ContactCount(), 0u);
}

TEST_F(Contacts, UnloadingEverythingDispatchesExitsWhileBothSidesExist) {
    // The handler reads the other side: both must still be alive when the World ends.
    std::vector<std::string> seen;
    {
        // Ends before the check, and its end sends the exits. They are written to seen, which
        // therefore has to be declared outside this scope.
        World w;
        for (const char* name : {"Area", "Item"}) {
            GameObject* go = w.CreateGameObject(name);
            go->AddComponent<SphereCollider>()->isTrigger = true;
            go->AddComponent<Recorder>()->log = &seen;
        }
        w.Step(kFrame);
    }
    EXPECT_EQ(Sorted(seen),
              Sorted({"Area enter Item", "Item enter Area", "Area exit Item", "Item exit Area"}));
}

TEST_F(Contacts, DeactivatedThenDestroyedBeforeTheNextStepStillGetsItsExit) {
    Make("Area", {0, 0, 0}, true);
    SphereCollider* item = Make("Item", {0.5f, 0, 0}, false);
    world.Step(kFrame);
    Take();
    item->gameObject->SetActive(false);  // exit pending until the next step...
    world.Destroy(item->gameObject);     // ...but the object is gone before it
    // The contact now has two reasons to end, yet each side must get a single exit.
    world.Step(kFrame);
    EXPECT_EQ(Sorted(Take()), Sorted({"Area exit Item", "Item exit Area"}));
}

TEST_F(Contacts, HandlerMayDestroyTheOtherSideDuringDispatch) {
    // The pickup destroys whatever enters it at once. Each side gets an exit exactly when it got an
    // enter, the dispatch goes on with the other pairs and nothing touches freed memory. The two sides
    // of a pair are called in handle order, so both orders are played.
    for (const bool pickupFirst : {true, false}) {
        // Declared before the World so that it outlives callbacks sent while the World ends.
        Lines lines;
        World w;
        GameObject* x = w.CreateGameObject("X");
        GameObject* y = w.CreateGameObject("Y");
        auto* cx = x->AddComponent<SphereCollider>();
        auto* cy = y->AddComponent<SphereCollider>();
        // Compares the actual handles, so the test does not depend on creation order matching
        // handle order.
        GameObject* lower = cx->GetHandle() < cy->GetHandle() ? x : y;
        GameObject* pickup = pickupFirst ? lower : (lower == x ? y : x);
        GameObject* runner = pickup == x ? y : x;
        pickup->SetName("Pickup");
        runner->SetName("Runner");
        runner->transform->SetPosition({0.5f, 0, 0});
        // Overlaps the pickup on the other side from the runner and is solid, so its only pair is
        // with the pickup. That pair must survive the destruction in the handler.
        GameObject* bystander = w.CreateGameObject("Bystander");
        bystander->transform->SetPosition({-0.5f, 0, 0});
        bystander->AddComponent<SphereCollider>();
        pickup->GetComponent<SphereCollider>()->isTrigger = true;
        for (GameObject* go : {pickup, runner, bystander})
            go->AddComponent<Recorder>()->log = &lines;
        pickup->GetComponent<Recorder>()->onEnter = [&](Collider& other) {
            // The name check is needed because the bystander enters the pickup too and must stay
            // alive.
            if (other.gameObject->Name() == "Runner") w.DestroyImmediate(other.gameObject);
        };
        const Handle runnerHandle = runner->GetHandle();
        w.Step(kFrame);
        EXPECT_EQ(Object::Resolve(runnerHandle), nullptr);
        const long pickupEnter = IndexOf(lines, "Pickup enter Runner");
        const long pickupExit = IndexOf(lines, "Pickup exit Runner");
        const long runnerEnter = IndexOf(lines, "Runner enter Pickup");
        const long runnerExit = IndexOf(lines, "Runner exit Pickup");
        ASSERT_GE(pickupEnter, 0);
        EXPECT_GT(pickupExit, pickupEnter);
        EXPECT_EQ(runnerEnter >= 0, !pickupFirst) << "the runner enters only when its side comes first";
        EXPECT_EQ(runnerExit >= 0, runnerEnter >= 0);
        if (runnerEnter >= 0) {
            EXPECT_LT(runnerEnter, pickupEnter);
            // The runner is destroyed inside the pickup's enter handler, so its exit can only
            // follow that enter.
            EXPECT_GT(runnerExit, pickupEnter);
        }
        EXPECT_GE(IndexOf(lines, "Pickup enter Bystander"), 0);
        EXPECT_GE(IndexOf(lines, "Bystander enter Pickup"), 0);
        // Pickup first: its enter and exit for the runner, plus two enters for the bystander, make
        // 4. Runner first: the runner's own enter and exit are added, making 6.
        EXPECT_EQ(lines.size(), pickupFirst ? 4u : 6u);
        w.DestroyImmediate(bystander);
        lines.clear();
    }

    SphereCollider* pickup = Make("Pickup", {0, 0, 0}, true);
    // A deferred Destroy from a handler: the other side lives to the end of the frame and gets its
    // exit during the destruction.
    pickup->gameObject->GetComponent<Recorder>()->onEnter = [&](Collider& other) {
        if (other.gameObject->Name() == "Late") world.Destroy(other.gameObject);
    };
    Make("Late", {0.9f, 0, 0}, false);
    world.Step(kFrame);
    EXPECT_EQ(Sorted(Take()),
              Sorted({"Pickup enter Late", "Late enter Pickup", "Pickup exit Late", "Late exit Pickup"}));
    world.Step(kFrame);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Contacts, AnObjectBeingDestroyedStartsNoContact) {
    Make("Area", {0, 0, 0}, true);
    SphereCollider* doomed = Make("Doomed", {0.5f, 0, 0}, false);
    world.Destroy(doomed->gameObject);  // the step of this frame runs before the destruction
    // Doomed still exists and overlaps Area while contacts are evaluated, but being marked for
    // destruction keeps it out of new pairs.
    world.Step(kFrame);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Contacts, HandlerDisablingAColliderGetsExitsInTheSameDispatch) {
    SphereCollider* money = Make("Money", {0, 0, 0}, true, 16);
    Make("Runner", {0.5f, 0, 0}, false, 9);
    money->gameObject->GetComponent<Recorder>()->onEnter = [&](Collider&) { money->SetEnabled(false); };
    world.Step(kFrame);
    const Lines lines = Take();
    ASSERT_EQ(lines.size(), 4u);
    // Disabling the collider in the first handler does not cancel the other side's enter: both
    // enters come first, then both exits, all within one Step.
    EXPECT_EQ(Sorted({lines[0], lines[1]}), Sorted({"Money enter Runner", "Runner enter Money"}));
    EXPECT_EQ(Sorted({lines[2], lines[3]}), Sorted({"Money exit Runner", "Runner exit Money"}));
    world.Step(kFrame);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Contacts, ShapesFollowTheTransformIncludingScaleAndRotation) {
    BoxCollider* wall = Make<BoxCollider>("Wall", {0, 0, 0}, true);
    wall->size = {1, 1, 1};
    // The probe's near edge is at 1.4 - 0.1 = 1.3, well beyond the unscaled wall, which ends at
    // 0.5.
    SphereCollider* probe = Make("Probe", {1.4f, 0, 0}, false);
    probe->radius = 0.1f;
    world.Step(kFrame);
    EXPECT_TRUE(Take().empty());
    wall->transform->SetLocalScale({3, 1, 1});  // reaches x = 1.5 now
    world.Step(kFrame);
    EXPECT_EQ(Take().size(), 2u);
    wall->transform->SetLocalScale({1, 1, 3});
    wall->transform->SetEulerAngles({0, 90, 0});  // the long side turns onto +X
    world.Step(kFrame);
    // No new lines, because the contact never broke: scale and rotation both changed before the
    // Step, so the pose in between was not evaluated. The wall's half length of 1.5 now lies along
    // X and 0.5 along Z.
    EXPECT_TRUE(Take().empty());
    const Aabb bounds = wall->WorldBounds();
    EXPECT_NEAR(bounds.max.x, 1.5f, 1e-4f);
    EXPECT_NEAR(bounds.max.z, 0.5f, 1e-4f);

    // A child collider under a scaled parent.
    GameObject* parent = world.CreateGameObject("Parent");
    parent->transform->SetLocalScale({2, 2, 2});
    GameObject* child = world.CreateGameObject("Child", parent->transform);
    auto* sphere = child->AddComponent<SphereCollider>();
    sphere->center = {1, 0, 0};
    // The parent's scale of 2 applies to the offset and the size: center 1 × 2 = 2, radius 0.5 × 2
    // = 1. The shape is computed on request, with no Step needed.
    EXPECT_NEAR(sphere->ComputeWorldShape().center.x, 2.0f, 1e-5f);
    EXPECT_NEAR(sphere->ComputeWorldShape().radius, 1.0f, 1e-5f);
}

TEST_F(Contacts, NonFiniteShapesAreReportedOnceAndSkipped) {
    Make("Area", {0, 0, 0}, true);
    SphereCollider* bad = Make("Bad", {0, 0, 0}, false);
    bad->radius = std::numeric_limits<float>::quiet_NaN();
    LogCapture capture;
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_TRUE(Take().empty());
    // Two Steps met the same bad shape, but only the first one logs it.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("Bad"));
    bad->radius = 0.5f;
    world.Step(kFrame);
    // Once the radius is finite again the collider takes part as usual and the contact starts.
    EXPECT_EQ(Take().size(), 2u);
}

TEST(LayerMask, NamesAndMasks) {
    World world;
    LayerMask::SetLayerName(10, "Gate");
    EXPECT_EQ(LayerMask::NameToLayer("Gate"), 10);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
    // Each layer sets the bit of its own number, so layers 0 and 10 give 1 + 1024 = 1025.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Gate"}).value, (1u << 0) | (1u << 10));
    EXPECT_TRUE(LayerMask::Of(10).Contains(10));
    EXPECT_FALSE(LayerMask::Of(10).Contains(9));
    LogCapture capture;
    // An unknown name adds no bit but is logged. Layer 40 below is out of range and gives the
    // second line.
    EXPECT_EQ(LayerMask::GetMask({"Missing"}).value, 0u);
    LayerMask::SetLayerName(40, "X");
    EXPECT_EQ(capture.Lines().size(), 2u);
}

TEST(LayerMask, NamesResetWhenTheWorldEnds) {
    {
        World world;
        // Layer names are reached without a World, so one left behind would leak into later tests
        // if the World's end did not reset them.
        LayerMask::SetLayerName(12, "Collectable");
    }
    EXPECT_EQ(LayerMask::NameToLayer("Collectable"), -1);
}

}  // namespace

namespace {

TEST_F(Contacts, ContactsBeginWithinTheContactOffset) {
    // Two unit spheres (radius 0.5) whose surfaces are 0.03 apart.
    Make("Gate", {0, 0, 0}, true);
    Make("Runner", {1.03f, 0, 0}, false);
    PhysicsWorld& physics = world.Get<PhysicsWorld>();
    physics.defaultContactOffset = 0.01f;
    world.Step(kFrame);
    EXPECT_TRUE(Take().empty());
    // Nothing moves; only the limit now exceeds the 0.03 gap, and the next Step applies it to
    // spheres that do not overlap.
    physics.defaultContactOffset = 0.05f;
    world.Step(kFrame);
    EXPECT_EQ(Sorted(Take()), Sorted({"Gate enter Runner", "Runner enter Gate"}));
}

}  // namespace
