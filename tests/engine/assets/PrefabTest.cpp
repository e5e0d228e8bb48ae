// Prefab instantiation: the object tree, components, fields, references, activation order, nested
// instances with overrides, error reports, copies of live objects.

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "tests/engine/assets/AssetsTestTypes.h"

using namespace Engine;
using namespace AssetsTest;

namespace {

// Compares component by component and needs each difference to be under 1e-4, because positions
// that pass through rotations and parent transforms carry float rounding.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// Yields null both when the path names no object and when that object has no TestGateChild. The
// root must be non-null, which is why tests assert on the instantiated object before calling this.
// Paths are relative to the root and leave out its own name.
TestGateChild* ChildAt(GameObject* root, const char* path) {
    Transform* t = root->transform->Find(path);
    return t ? t->gameObject->GetComponent<TestGateChild>() : nullptr;
}

}  // namespace

// The log capture opens before the prefab is built, so a clean build is proved by an empty log as
// well as by the resulting tree.
TEST_F(AssetsFixture, BuildsTreeWithComponentsFieldsAndReferences) {
    LogCapture log;
    GameObject* gate = Instantiate(world, "Stages/Gate");
    ASSERT_NE(gate, nullptr);
    // The streamed operand is evaluated only when the expectation fails, so Lines()[0] is never
    // read from an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];

    EXPECT_EQ(gate->Name(), "Gate");
    EXPECT_EQ(gate->Tag(), "Gate");
    EXPECT_EQ(gate->Layer(), 10);
    EXPECT_EQ(gate->GetScene(), world.ActiveScene());
    EXPECT_TRUE(Near(gate->transform->Position(), {0, 0, 5}));
    ASSERT_EQ(gate->transform->ChildCount(), 3);
    Transform* right = gate->transform->Find("Right");
    ASSERT_NE(right, nullptr);
    // Position is in world space: the z of 5 comes from the root, so this also checks that the
    // parent's transform is applied to the child. The angles and scale below are local.
    EXPECT_TRUE(Near(right->Position(), {2, 0, 5}));
    EXPECT_TRUE(Near(right->LocalEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(right->LocalScale(), {2, 2, 2}));
    Transform* mask = gate->transform->Find("Body/Mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(Near(mask->LocalScale(), {1, 2, 3}));

    auto* g = gate->GetComponent<TestGate>();
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->speed, 2.5f);
    EXPECT_EQ(g->label, "pair");
    EXPECT_EQ(g->left.Get(), ChildAt(gate, "Left"));
    // The field right is compared directly as a pointer, while left, mask and self are read
    // through Get(), so both ways of holding a reference are covered.
    EXPECT_EQ(g->right, ChildAt(gate, "Right"));
    EXPECT_EQ(g->mask.Get(), mask);
    EXPECT_EQ(g->self.Get(), gate);
    ASSERT_EQ(g->sides.size(), 3u);
    EXPECT_EQ(g->sides[0].Get(), ChildAt(gate, "Left"));
    EXPECT_EQ(g->sides[1].Get(), ChildAt(gate, "Right"));
    // An entry that refers to nothing still takes its slot: the list keeps three elements with a
    // null last one, and nothing was logged for it.
    EXPECT_EQ(g->sides[2].Get(), nullptr);
    EXPECT_EQ(ChildAt(gate, "Left")->value, 3);
    // Root and child refer to each other here, so neither order of filling them one after the
    // other would do unless both objects exist before references are resolved.
    EXPECT_EQ(ChildAt(gate, "Left")->gate.Get(), g);
    EXPECT_EQ(ChildAt(gate, "Right")->value, -4);
}

// The components record what they saw while waking, so these checks cover the order of work: build
// the tree, fill fields and references, then wake.
TEST_F(AssetsFixture, AwakeSeesFieldsAndReferencesAndAuthoredActiveFlagsHold) {
    GameObject* gate = Instantiate(world, "Stages/Gate");
    ASSERT_NE(gate, nullptr);
    auto* g = gate->GetComponent<TestGate>();
    EXPECT_EQ(g->awakeCount, 1);
    EXPECT_FLOAT_EQ(g->speedAtAwake, 2.5f);
    EXPECT_EQ(g->leftValueAtAwake, 3);  // the referenced child's field was set before either woke
    EXPECT_TRUE(g->maskAtEnable);
    TestGateChild* left = ChildAt(gate, "Left");
    EXPECT_EQ(left->awakeCount, 1);
    EXPECT_EQ(left->valueAtAwake, 3);
    EXPECT_TRUE(left->gateAtAwake);

    EXPECT_TRUE(gate->ActiveSelf());
    EXPECT_TRUE(gate->ActiveInHierarchy());
    // Find has to reach objects whose own active flag is off, since Hidden is looked up here
    // before it is activated.
    GameObject* hidden = gate->transform->Find("Body/Hidden")->gameObject;
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_EQ(hidden->GetComponent<TestGateChild>()->awakeCount, 0);  // inactive: not woken yet
    // Activation wakes the component inside SetActive, with no world step in between. The 9 seen
    // at that moment shows that the fields were filled at instantiation, even though the object
    // was asleep.
    hidden->SetActive(true);
    EXPECT_EQ(hidden->GetComponent<TestGateChild>()->valueAtAwake, 9);
}

TEST_F(AssetsFixture, PlacesUnderParentAtRequestedPose) {
    GameObject* level = world.CreateGameObject("Level");
    level->transform->SetPosition({10, 0, 0});
    GameObject* local = Instantiate(world, "Stages/Gate", {.parent = level->transform});
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->transform->Parent(), level->transform);
    EXPECT_TRUE(Near(local->transform->Position(), {10, 0, 5}));  // authored position is local

    const glm::quat turned = EulerToQuat({0, 90, 0});
    // The requested position and rotation are in world space. If (1, 2, 3) were taken as local to
    // the parent at x = 10, the instance would end up at x = 11.
    GameObject* placed =
        Instantiate(world, "Stages/Gate",
                    {.parent = level->transform, .position = glm::vec3(1, 2, 3), .rotation = turned});
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(Near(placed->transform->Position(), {1, 2, 3}));
    EXPECT_TRUE(Near(placed->transform->Find("Left")->Position(), {1, 2, 5}));  // -2 on x turned onto +z

    // An inactive parent keeps the instance asleep until it is activated.
    level->SetActive(false);
    // ActiveSelf reports the object's own flag and stays true under an inactive parent. Waking
    // depends on the whole chain of parents, so awakeCount goes from 0 to 1 as soon as the parent
    // is switched on.
    GameObject* asleep = Instantiate(world, "Stages/Gate", {.parent = level->transform});
    EXPECT_EQ(asleep->GetComponent<TestGate>()->awakeCount, 0);
    EXPECT_TRUE(asleep->ActiveSelf());
    level->SetActive(true);
    EXPECT_EQ(asleep->GetComponent<TestGate>()->awakeCount, 1);
}

// A bad entry costs only itself: the prefab still yields a root, the faulty field or component is
// dropped with a report, and its neighbours are applied as usual.
TEST_F(AssetsFixture, BadFieldsReferencesAndTypesAreReportedAndTheRestBuilds) {
    LogCapture log;
    GameObject* gate = Instantiate(world, "Stages/Broken");
    ASSERT_NE(gate, nullptr);
    // Object paths in reports start with the root's name, as in 'Gate/Left', unlike the paths
    // given to Find. The last entry stops after the field name, so the wording of the reason is
    // left open.
    const char* expected[] = {
        "Stages/Broken.json: object 'Gate': field 'right' of TestGate: no object at 'Nowhere/Else'",
        "Stages/Broken.json: object 'Gate': unknown component type 'NoSuchComponent'",
        "Stages/Broken.json: object 'Gate/Left': field 'value' of TestGateChild: expected a number, got "
        "string",
        "Stages/Broken.json: object 'Gate/Right': field 'colour' of TestGateChild: no such field",
        "Stages/Broken.json: object 'Gate/Right': field 'gate' of TestGateChild: ",
    };
    for (const char* line : expected)
        EXPECT_TRUE(log.Contains(line)) << line;
    // Together with the loop above, the count makes the match exact: an extra or repeated report
    // fails the test even when the expected ones are present.
    EXPECT_EQ(log.Lines().size(), std::size(expected));

    auto* g = gate->GetComponent<TestGate>();
    ASSERT_NE(g, nullptr);
    // The unknown type adds no component, and the count of 1 also shows that the Transform is not
    // part of Components().
    EXPECT_EQ(gate->Components().size(), 1u);
    EXPECT_EQ(g->left.Get(), ChildAt(gate, "Left"));
    EXPECT_EQ(g->right, nullptr);
    EXPECT_EQ(g->mask.Get(), gate->transform->Find("Right"));
    // The rejected string leaves value at 0, while label from the same component is still applied.
    EXPECT_EQ(ChildAt(gate, "Left")->value, 0);
    EXPECT_EQ(ChildAt(gate, "Left")->label, "kept");
    EXPECT_EQ(ChildAt(gate, "Right")->value, 4);
    EXPECT_EQ(ChildAt(gate, "Right")->gate.Get(), nullptr);
    EXPECT_TRUE(gate->ActiveInHierarchy());
}

TEST_F(AssetsFixture, MalformedNodesAreReportedByPath) {
    // Each node mixes faulty and usable entries, so one pass shows both that every fault gets its
    // own report and that a fault does not stop the reading of the entries after it.
    const nlohmann::json doc = nlohmann::json::parse(R"({
        "name": "Root", "layer": 40, "colour": "red", "position": [1, 2],
        "components": [{"type": "Component"}, {"type": "StageInfo"}, {"fields": {}}, {"type": "TestGate", "speed": 2}],
        "children": [3, {"name": "Kid", "overrides": {}}, {"name": "Twin", "prefab": "Stages/Nope"}]
    })");
    LogCapture log;
    // This overload takes an already parsed document, and the last argument is the name that opens
    // each report in place of a file path.
    GameObject* root = Instantiate(world, doc, "inline.json");
    ASSERT_NE(root, nullptr);
    // List indices in reports count from zero: components[2] is the entry that has "fields" but no
    // "type", and children[0] is the bare number 3.
    const char* expected[] = {
        "inline.json: object 'Root': unknown key \"colour\"",
        "inline.json: object 'Root': \"layer\": expected a whole number from 0 to 31, got 40",
        "inline.json: object 'Root': \"position\": expected 3 numbers for vec3",
        "inline.json: object 'Root': component type 'Component' cannot be added",
        "inline.json: object 'Root': 'StageInfo' is not a component type",
        "inline.json: object 'Root': components[2]: expected an object with a \"type\" name",
        "inline.json: object 'Root': TestGate: unknown key \"speed\" (fields go in \"fields\")",
        "inline.json: object 'Root': children[0]: expected an object, got number",
        "inline.json: object 'Root/Kid': unknown key \"overrides\" (only a prefab instance takes it)",
        "inline.json: object 'Root/Twin': prefab 'Stages/Nope' is left out: no resource 'Stages/Nope'",
    };
    for (const char* line : expected)
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(log.Lines().size(), std::size(expected));
    // The refused layer of 40 leaves the object on layer 0 instead of being clamped to 31.
    EXPECT_EQ(root->Layer(), 0);
    // Of the three listed children only Kid is built: the first is not an object and Twin's prefab
    // does not exist. Kid's unknown key is reported but does not cost it its place.
    EXPECT_EQ(root->transform->ChildCount(), 1);
    // The misplaced "speed" key is reported, yet the component carrying it is still added.
    EXPECT_NE(root->GetComponent<TestGate>(), nullptr);
}

// Row holds two instances of the same gate prefab, First without changes to its pose and Second
// with overrides. Comparing the two shows both that overrides apply and that they stay with their
// own instance.
TEST_F(AssetsFixture, NestedInstancesTakeOverridesAndResolveInTheirOwnScope) {
    LogCapture log;
    GameObject* row = Instantiate(world, "Stages/Row");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
    GameObject* first = row->transform->Find("First")->gameObject;
    GameObject* second = row->transform->Find("Second")->gameObject;
    EXPECT_EQ(first->Tag(), "Gate");  // the nested root keeps what its own file says
    EXPECT_TRUE(Near(first->transform->LocalPosition(), {0, 0, 5}));
    // A position written on the instance replaces the one in the nested file, so z is 20 and not 5
    // + 20 = 25.
    EXPECT_TRUE(Near(second->transform->LocalPosition(), {0, 0, 20}));

    // The instance's component entry edited its existing TestGate rather than adding one.
    ASSERT_EQ(second->GetComponents<TestGate>().size(), 1u);
    auto* g2 = second->GetComponent<TestGate>();
    EXPECT_FLOAT_EQ(g2->speed, 7.0f);
    // Seeing 7 at wake time means the override was applied before Awake, not patched in
    // afterwards. The label, which is not overridden, keeps the nested file's value.
    EXPECT_FLOAT_EQ(g2->speedAtAwake, 7.0f);
    EXPECT_EQ(g2->label, "pair");
    // References in the nested file are relative to the nested root.
    EXPECT_EQ(g2->left.Get(), ChildAt(second, "Left"));
    EXPECT_EQ(first->GetComponent<TestGate>()->left.Get(), ChildAt(first, "Left"));
    // Overrides: a field and a reference (relative to the outer file's root), an active flag, a child.
    ASSERT_EQ(second->transform->Find("Left")->gameObject->GetComponents<TestGateChild>().size(), 1u);
    EXPECT_EQ(ChildAt(second, "Left")->value, 30);
    EXPECT_EQ(ChildAt(second, "Left")->valueAtAwake, 30);
    // This reference leads from one instance into its sibling, so it can only be resolved against
    // the outer tree, once First has its components.
    EXPECT_EQ(ChildAt(second, "Left")->gate.Get(), first->GetComponent<TestGate>());
    EXPECT_TRUE(second->transform->Find("Body/Hidden")->gameObject->ActiveSelf());
    EXPECT_EQ(ChildAt(second, "Body/Hidden")->awakeCount, 1);
    // First's Hidden is still off, so the override on Second did not change anything the two
    // instances share.
    EXPECT_FALSE(first->transform->Find("Body/Hidden")->gameObject->ActiveSelf());
    EXPECT_NE(second->transform->Find("Body/Extra"), nullptr);
    // The outer file's own references reach into both instances.
    auto* outer = row->GetComponent<TestGate>();
    EXPECT_EQ(outer->left.Get(), ChildAt(first, "Left"));
    EXPECT_EQ(outer->right, ChildAt(second, "Right"));
    EXPECT_EQ(outer->mask.Get(), second->transform->Find("Body/Mask"));
}

// Without the cut, building this prefab would recurse without end. The object path in the report
// shows the cut falls at the first repeat, when the instance under Inner names the prefab already
// being built.
TEST_F(AssetsFixture, PrefabContainingItselfIsCut) {
    LogCapture log;
    GameObject* self = Instantiate(world, "Loop/Self");
    ASSERT_NE(self, nullptr);
    EXPECT_TRUE(
        log.Contains("Loop/Self.json: object 'Self/Inner/Self': prefab 'Loop/Self' is left out: it "
                     "contains itself"))
        << (log.Lines().empty() ? "" : log.Lines()[0]);
    // Inner itself stays; only the repeated instance below it is missing.
    EXPECT_EQ(self->transform->Find("Inner")->ChildCount(), 0);
}

// A prefab field is stored in files as a resource path and held at run time as a handle to a
// loaded template, from which further objects can be made.
TEST_F(AssetsFixture, PrefabFieldsLoadByPathAndInstantiate) {
    GameObject* coin = Instantiate(world, "Prefabs/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(Near(coin->transform->LocalScale(), {0.5f, 0.5f, 0.5f}));
    auto* c = coin->GetComponent<TestGateChild>();
    ASSERT_TRUE(c->templatePrefab);
    EXPECT_EQ(c->templatePrefab.Path(), "Stages/Gate");
    ASSERT_NE(c->templatePrefab.Get(), nullptr);
    EXPECT_EQ(c->templatePrefab.Get(), assets().LoadPrefab("Stages/Gate"));  // shared with the cache
    // The template can be inspected before anything is made from it, and its transform holds the
    // authored pose, untouched by the coin's scale of 0.5.
    EXPECT_TRUE(Near(c->templatePrefab.Get()->LocalPosition(), {0, 0, 5}));
    EXPECT_TRUE(Near(c->templatePrefab.Get()->LocalScale(), {1, 1, 1}));
    GameObject* gate = c->templatePrefab.Instantiate(world, {.parent = coin->transform});
    ASSERT_NE(gate, nullptr);
    // The instance keeps the authored name with nothing added, so its path is the names joined
    // from the root down.
    EXPECT_EQ(gate->Path(), "Coin/Gate");

    // These calls go through the reflected field, whose registered name is "template" although the
    // C++ member is templatePrefab. Files must use the registered name.
    const TypeInfo* info = TypeRegistry::Instance().Of<TestGateChild>();
    EXPECT_EQ(info->FindField("template")->get(c), "Stages/Gate");
    std::string error;
    EXPECT_FALSE(info->FindField("template")->set(c, "Stages/Missing", error));
    EXPECT_NE(error.find("no resource 'Stages/Missing'"), std::string::npos) << error;
    EXPECT_EQ(c->templatePrefab.Path(), "Stages/Gate");  // a bad value leaves the field as it was
    // Null is a valid value that clears the handle, in contrast to the missing path above, which
    // is refused with an error text.
    EXPECT_TRUE(info->FindField("template")->set(c, nullptr, error));
    EXPECT_FALSE(c->templatePrefab);
}

// The copy is made from the live object and not from its file, so the test first changes a
// reference, a number and an enabled flag to values that the prefab does not have.
TEST_F(AssetsFixture, CopiesLiveObjectsWithInnerAndOuterReferences) {
    GameObject* gate = Instantiate(world, "Stages/Gate");
    GameObject* outsider = world.CreateGameObject("Outsider");
    auto* outerChild = outsider->AddComponent<TestGateChild>();
    auto* g = gate->GetComponent<TestGate>();
    g->right = outerChild;  // points outside the tree being copied
    g->speed = 9.0f;
    ChildAt(gate, "Left")->SetEnabled(false);

    // Only the position is requested here; the rest of the object's state has to come from the
    // source.
    GameObject* copy = Instantiate(*gate, {.position = glm::vec3(0, 0, 50)});
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, gate);
    EXPECT_TRUE(Near(copy->transform->Position(), {0, 0, 50}));
    auto* cg = copy->GetComponent<TestGate>();
    // The copy saw 9 on waking, not the authored 2.5, so the live values are written into it
    // before its Awake runs.
    EXPECT_FLOAT_EQ(cg->speedAtAwake, 9.0f);
    EXPECT_EQ(cg->left.Get(), ChildAt(copy, "Left"));  // inner references follow the copy
    EXPECT_EQ(cg->self.Get(), copy);
    EXPECT_EQ(cg->mask.Get(), copy->transform->Find("Body/Mask"));
    EXPECT_EQ(cg->right, outerChild);  // outer ones keep their target
    // A component's enabled flag and an object's active flag are separate states, and the copy
    // must carry over both.
    EXPECT_FALSE(ChildAt(copy, "Left")->Enabled());
    EXPECT_FALSE(copy->transform->Find("Body/Hidden")->gameObject->ActiveSelf());
    EXPECT_TRUE(Near(copy->transform->Find("Right")->LocalEulerAngles(), {0, 90, 0}));
    EXPECT_EQ(copy->Layer(), 10);
    EXPECT_EQ(copy->Tag(), "Gate");
}
