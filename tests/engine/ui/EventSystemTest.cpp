#include <gtest/gtest.h>

#include <map>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestUtil.h"

using namespace Engine;
using namespace Engine::UI;
using UiTest::Finger;
using UiTest::MakeButton;
using UiTest::MakeCanvas;
using UiTest::MakeRect;

namespace {

// A 1080 x 1920 screen (one canvas unit per pixel), canvas units centred on the screen.
struct UiFixture : ::testing::Test {
    World world;
    Finger finger{world};
    std::map<std::string, int> clicks;

    UiFixture() { world.Get<Input>().SetScreenSize(1080, 1920); }

    Button* Counted(Button* b) {
        const std::string name = b->gameObject->Name();
        b->onClick.Subscribe([this, name] { ++clicks[name]; });
        return b;
    }
    // Screen point of a canvas point given relative to the screen centre.
    static glm::vec2 At(float x, float y) { return {540.0f + x, 960.0f + y}; }
    EventSystem& Events() { return world.Get<EventSystem>(); }
};

using HitTesting = UiFixture;

TEST_F(HitTesting, TopmostGraphicTakesTheTouchAndGroupsDecideWhatBlocks) {
    Canvas* main = MakeCanvas(world, "Main", 0);
    Button* a = Counted(MakeButton(world, "A", main->transform, {0, 0}));
    Button* b = Counted(MakeButton(world, "B", main->transform, {100, 0}));  // later sibling: drawn on top
    finger.Tap(At(60, 0));                                                   // inside both
    finger.Tap(At(-80, 0));                                                  // inside A only
    EXPECT_EQ(clicks["A"], 1);
    EXPECT_EQ(clicks["B"], 1);

    // A canvas sorted higher is hit first even though it was made later... and one made earlier too.
    Canvas* overlay = MakeCanvas(world, "Overlay", 5);
    GameObject* panel = MakeRect(world, "Panel", overlay->transform)->gameObject;
    panel->GetComponent<RectTransform>()->StretchToParent();
    auto* group = panel->AddComponent<CanvasGroup>();
    Counted(MakeButton(world, "C", panel->transform, {60, 0}, {40, 40}));
    finger.Tap(At(60, 0));
    EXPECT_EQ(clicks["C"], 1);
    EXPECT_EQ(clicks["B"], 1);

    // A group that does not block raycasts lets touches through to what is below.
    group->blocksRaycasts = false;
    finger.Tap(At(60, 0));
    EXPECT_EQ(clicks["C"], 1);
    EXPECT_EQ(clicks["B"], 2);

    // An invisible full-screen cover that blocks (a fade in progress) takes every touch.
    group->blocksRaycasts = true;
    group->alpha = 0.0f;
    RectTransform* cover = MakeRect(world, "Cover", panel->transform);
    cover->StretchToParent();
    cover->gameObject->AddComponent<Image>()->color = glm::vec4(0.0f);
    finger.Down(At(-80, 0));
    EXPECT_TRUE(Events().IsPointerOverGameObject());
    EXPECT_EQ(Events().Pointer().pointerCurrentRaycast.gameObject, cover->gameObject);
    finger.Up(At(-80, 0));
    EXPECT_EQ(clicks["A"], 1);

    // A non-interactable group still blocks, but its buttons do nothing.
    cover->gameObject->SetActive(false);
    group->interactable = false;
    finger.Tap(At(60, 0));
    EXPECT_EQ(clicks["C"], 1);
    EXPECT_EQ(clicks["B"], 2);
    EXPECT_FALSE(world.Find("Overlay/Panel/C")->GetComponent<Button>()->IsInteractable());
    EXPECT_TRUE(a->IsInteractable());
    EXPECT_TRUE(b->IsInteractable());

    // Everything below, topmost first.
    const std::vector<RaycastResult> all = Events().RaycastAll(At(60, 0));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject->Name(), "C");
    EXPECT_EQ(all[1].gameObject->Name(), "B");
    EXPECT_EQ(all[2].gameObject->Name(), "A");
}

TEST_F(HitTesting, MasksAndCircleShapesLimitWhereGraphicsAreHit) {
    Canvas* canvas = MakeCanvas(world);
    RectTransform* view = MakeRect(world, "View", canvas->transform,
                                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
    view->gameObject->AddComponent<RectMask2D>();
    Counted(MakeButton(world, "Inside", view->transform, {0, 50}, {100, 100}));
    Counted(MakeButton(world, "HalfOut", view->transform, {0, -120},
                       {100, 100}));  // y -170..-70, mask ends at -100
    Button* round = Counted(MakeButton(world, "Round", canvas->transform, {0, 500}, {200, 200}));
    round->GetComponent<Image>()->shape = Image::Shape::Circle;

    finger.Tap(At(0, 50));
    finger.Tap(At(0, -90));   // the shown part
    finger.Tap(At(0, -150));  // clipped away
    finger.Tap(At(95, 595));  // inside the box, outside the circle
    finger.Tap(At(0, 590));
    EXPECT_EQ(clicks["Inside"], 1);
    EXPECT_EQ(clicks["HalfOut"], 1);
    EXPECT_EQ(clicks["Round"], 1);
    EXPECT_FALSE(Events().Raycast(At(0, -150)).IsValid());
}

using Clicks = UiFixture;

TEST_F(Clicks, OnlyAReleaseOverThePressedButtonClicks) {
    struct Case {
        const char* name;
        std::vector<std::pair<char, glm::vec2>> path;  // d(own), m(ove), u(p)
        int a, b;
    };
    const glm::vec2 onA = At(-200, 0), onB = At(200, 0), nowhere = At(0, 600);
    const Case cases[] = {
        {"tap", {{'d', onA}, {'u', onA}}, 1, 0},
        {"slide to another button", {{'d', onA}, {'m', onB}, {'u', onB}}, 0, 0},
        {"slide away and back", {{'d', onA}, {'m', onB}, {'m', onA}, {'u', onA}}, 1, 0},
        {"slide off", {{'d', onA}, {'m', nowhere}, {'u', nowhere}}, 0, 0},
        {"press elsewhere, release on it", {{'d', nowhere}, {'m', onA}, {'u', onA}}, 0, 0},
    };
    Canvas* canvas = MakeCanvas(world);
    Counted(MakeButton(world, "A", canvas->transform, {-200, 0}));
    Counted(MakeButton(world, "B", canvas->transform, {200, 0}));
    for (const Case& c : cases) {
        clicks.clear();
        for (const auto& [kind, p] : c.path) {
            if (kind == 'd') finger.Down(p);
            if (kind == 'm') finger.Move(p);
            if (kind == 'u') finger.Up(p);
        }
        EXPECT_EQ(clicks["A"], c.a) << c.name;
        EXPECT_EQ(clicks["B"], c.b) << c.name;
    }
}

TEST_F(Clicks, PressStateTintAndOverUiFollowTheFinger) {
    Canvas* canvas = MakeCanvas(world);
    Button* a = Counted(MakeButton(world, "A", canvas->transform, {0, 0}));
    Image* image = a->GetComponent<Image>();
    world.Step(UiTest::kFrame);
    EXPECT_EQ(image->Tint(), a->colors.normalColor);

    finger.Down(At(0, 0));
    EXPECT_TRUE(a->IsPressed());
    EXPECT_TRUE(Events().PressStartedOverUI());
    EXPECT_EQ(a->CurrentSelectionState(), Selectable::SelectionState::Pressed);
    for (int i = 0; i < 10; ++i)
        world.Step(UiTest::kFrame);  // the tint fades in 0.1 s
    EXPECT_EQ(image->Tint(), a->colors.pressedColor);
    finger.Move(At(0, 300));
    EXPECT_FALSE(a->IsPressed());
    EXPECT_FALSE(Events().IsPointerOverGameObject());
    EXPECT_TRUE(Events().PressStartedOverUI());
    finger.Up(At(0, 300));
    world.Step(UiTest::kFrame);
    EXPECT_FALSE(Events().PressStartedOverUI());

    // A press that begins off the UI is the game's.
    finger.Down(At(0, 300));
    EXPECT_FALSE(Events().PressStartedOverUI());
    finger.Up(At(0, 300));

    // A disabled button neither clicks nor shows pressed; it is drawn with the disabled tint.
    a->interactable = false;
    finger.Down(At(0, 0));
    EXPECT_FALSE(a->IsPressed());
    finger.Up(At(0, 0));
    for (int i = 0; i < 10; ++i)
        world.Step(UiTest::kFrame);
    EXPECT_EQ(clicks["A"], 0);
    EXPECT_EQ(image->Tint(), a->colors.disabledColor);
}

TEST_F(Clicks, AButtonDestroyedOrHiddenMidPressIsForgotten) {
    Canvas* canvas = MakeCanvas(world);
    Button* a = Counted(MakeButton(world, "A", canvas->transform, {0, 0}));
    Counted(MakeButton(world, "B", canvas->transform, {0, 300}));
    finger.Down(At(0, 0));
    world.Destroy(a->gameObject);
    world.Step(UiTest::kFrame);
    finger.Up(At(0, 0));
    EXPECT_EQ(world.Find("Canvas/A"), nullptr);
    EXPECT_FALSE(Events().Pointer().pointerPress);

    GameObject* b = world.Find("Canvas/B");
    finger.Down(At(0, 300));
    b->SetActive(false);
    finger.Up(At(0, 300));
    b->SetActive(true);
    finger.Tap(At(0, 300));
    EXPECT_EQ(clicks["A"], 0);
    EXPECT_EQ(clicks["B"], 1);
}

// ---------------------------------------------------------------- scroll views

struct ScrollFixture : UiFixture {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;

    // A 400 x 400 view over content 1000 high, scrolling vertically.
    void Build(ScrollRect::MovementType type, float contentHeight = 1000.0f) {
        Canvas* canvas = MakeCanvas(world);
        RectTransform* view = MakeRect(world, "Scroll", canvas->transform,
                                       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
        view->gameObject->AddComponent<Image>();
        view->gameObject->AddComponent<RectMask2D>();
        scroll = view->gameObject->AddComponent<ScrollRect>();
        content = MakeRect(world, "Content", view->transform,
                           {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, contentHeight}});
        scroll->content = content;
        scroll->horizontal = false;
        scroll->movementType = type;
        world.Step(UiTest::kFrame);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(UiTest::kFrame);
    }
};

using ScrollRectTest = ScrollFixture;

TEST_F(ScrollRectTest, NormalizedPositionMapsOntoTheHiddenLength) {
    Build(ScrollRect::MovementType::Elastic);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);  // top shown
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 600.0f, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->anchoredPosition.y, 450.0f, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-4f);
    // Horizontal scrolling is off: the content never moves sideways.
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_EQ(content->anchoredPosition.x, 0.0f);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEnds) {
    Build(ScrollRect::MovementType::Clamped);
    finger.Down(At(0, 0));
    for (int i = 1; i <= 10; ++i)
        finger.Move(At(0, 100.0f * i));  // 1000 px up: more than the 600 hidden
    EXPECT_NEAR(content->anchoredPosition.y, 600.0f, 1e-3f);
    finger.Up(At(0, 1000));
    Steps(60);
    EXPECT_NEAR(content->anchoredPosition.y, 600.0f, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);

    finger.Down(At(0, 0));
    for (int i = 1; i <= 10; ++i)
        finger.Move(At(0, -100.0f * i));
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 1e-3f);
    finger.Up(At(0, -1000));
}

TEST_F(ScrollRectTest, ElasticContentStretchesAndSpringsBack) {
    Build(ScrollRect::MovementType::Elastic);
    finger.Down(At(0, 100));
    for (int i = 1; i <= 6; ++i)
        finger.Move(At(0, 100.0f - 50.0f * i));  // 300 px down past the top
    const float pulled = content->anchoredPosition.y;
    EXPECT_LT(pulled, 0.0f);     // follows the finger past the end...
    EXPECT_GT(pulled, -300.0f);  // ...but less than the finger moved
    finger.Up(At(0, -200));
    Steps(5);
    EXPECT_GT(content->anchoredPosition.y, pulled);  // springing back
    Steps(120);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, AFlickKeepsMovingThenSlowsToAStop) {
    Build(ScrollRect::MovementType::Clamped);
    finger.Down(At(0, -150));
    for (int i = 1; i <= 5; ++i)
        finger.Move(At(0, -150.0f + 20.0f * i));
    finger.Up(At(0, -50));
    const float released = content->anchoredPosition.y;
    EXPECT_GT(scroll->Velocity().y, 100.0f);
    Steps(30);
    const float later = content->anchoredPosition.y;
    EXPECT_GT(later, released + 10.0f);
    Steps(600);
    EXPECT_EQ(scroll->Velocity().y, 0.0f);
    EXPECT_LE(content->anchoredPosition.y, 600.0f + 1e-3f);
}

TEST_F(ScrollRectTest, DraggingTheListCancelsTheButtonUnderTheFinger) {
    Build(ScrollRect::MovementType::Elastic);
    // The content's centre is 500 below its top; the item sits in the middle of the view.
    Counted(MakeButton(world, "Item", content->transform, {0, 300}, {300, 100}));
    // A wobble under the drag threshold is still a tap.
    finger.Down(At(0, 0));
    finger.Move(At(4, 3));
    finger.Up(At(4, 3));
    EXPECT_EQ(clicks["Item"], 1);
    // A drag scrolls and is no click, even when it ends back over the button.
    finger.Down(At(0, 0));
    finger.Move(At(0, 60));
    EXPECT_TRUE(scroll->IsDragging());
    finger.Move(At(0, 0));
    finger.Up(At(0, 0));
    EXPECT_EQ(clicks["Item"], 1);
}

}  // namespace
