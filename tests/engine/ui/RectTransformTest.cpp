/*
 * Places rectangles by anchors, pivots, offsets and edge insets, then compares their screen boxes
 * and local positions with values worked out by hand. Expected boxes are written in canvas units
 * and multiplied by the canvas scale, because screen rectangles are in pixels with the origin at
 * the bottom-left. Several tests call Canvas::ForceUpdateCanvases after changing the screen or a
 * Transform, so that scale, local positions and anchored positions agree before they are read.
 * Every test, and every screen size in the first one, uses its own World.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestUtil.h"

using namespace Engine;
using namespace Engine::UI;
using UiTest::MakeRect;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    const float eps = 1e-2f;
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
    EXPECT_NEAR(actual.width, expected.width, eps) << what;
    EXPECT_NEAR(actual.height, expected.height, eps) << what;
}

// Turns a box in canvas units into pixels. Position and size scale together because the canvas
// starts at the screen's bottom-left corner.
Rect Scaled(const Rect& r, float s) {
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

TEST(RectTransform, AnchorsAndPivotsPlaceRectsOnTwoScreens) {
    struct Screen {
        glm::ivec2 pixels;
        float match;
        float scale;  // expected pixels per canvas unit
    };
    // Reference 1080 x 1920. Width matching keeps 1080 units across; height matching keeps 1920 up.
    const Screen screens[] = {
        {{1080, 1920}, 0.0f, 1.0f},
        {{720, 1600}, 0.0f, 720.0f / 1080.0f},
        {{720, 1600}, 1.0f, 1600.0f / 1920.0f},
    };
    // The second screen is tried with both matches. Matching width gives a scale of 2/3 and a
    // canvas of 1080 x 2400 units; matching height gives 5/6 and 864 x 1920.
    for (const Screen& screen : screens) {
        World world;
        world.Get<Input>().SetScreenSize(screen.pixels.x, screen.pixels.y);
        Canvas* canvas = UiTest::MakeCanvas(world);
        canvas->matchWidthOrHeight = screen.match;
        Transform* root = canvas->transform;
        // Anchor and pivot are both the top-left corner, so the position (20, -30) is where the
        // box's own corner lies. Its bottom is H - 30 - 100 = H - 130.
        RectTransform* topLeft =
            MakeRect(world, "TopLeft", root, {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}});
        RectTransform* stretch =
            MakeRect(world, "Stretch", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        // Offsets are measured from the anchor corners. With anchors on the full parent, 10 and
        // -30 leave a width of W - 40, while 20 and -40 leave a height of H - 60.
        stretch->SetOffsetMin({10, 20});
        stretch->SetOffsetMax({-30, -40});
        // The centre lies 100 left of and 100 above the bottom-right corner. Half the size is
        // taken off for the box's corner: W - 100 - 50 = W - 150 and 100 - 30 = 70.
        RectTransform* corner =
            MakeRect(world, "Corner", root, {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-100, 100}, {100, 60}});
        // Hangs below its parent: the anchor is the parent's bottom centre (120, H - 130) and the
        // pivot is its own top centre. The box therefore spans 95 to 145 across and H - 190 to H -
        // 140 up.
        RectTransform* nested = MakeRect(world, "Nested", topLeft->transform,
                                         {{0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -10}, {50, 50}});
        Canvas::ForceUpdateCanvases(world);

        const float s = screen.scale;
        const std::string what = std::to_string(screen.pixels.x) + "x" + std::to_string(screen.pixels.y) +
                                 " match " + std::to_string(screen.match);
        EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-5f) << what;
        const float W = screen.pixels.x / s, H = screen.pixels.y / s;  // canvas size in units
        // GetRect is relative to the pivot. The canvas pivot is its centre, so the lower-left
        // corner is at minus half the size.
        ExpectRect(RectTransform::Of(*canvas->gameObject)->GetRect(), {-W / 2, -H / 2, W, H},
                   what + " canvas");
        ExpectRect(RectTransformUtility::ScreenRectOf(*topLeft), Scaled({20, H - 130, 200, 100}, s),
                   what + " top-left");
        ExpectRect(RectTransformUtility::ScreenRectOf(*stretch), Scaled({10, 20, W - 40, H - 60}, s),
                   what + " stretch");
        ExpectRect(RectTransformUtility::ScreenRectOf(*corner), Scaled({W - 150, 70, 100, 60}, s),
                   what + " corner");
        ExpectRect(RectTransformUtility::ScreenRectOf(*nested), Scaled({95, H - 190, 50, 50}, s),
                   what + " nested");
        ExpectRect(stretch->GetRect(), {-(W - 40) / 2, -(H - 60) / 2, W - 40, H - 60},
                   what + " stretch local");

        // Screen points map back into the rectangle's local units (pivot at the origin).
        glm::vec2 local;
        // The pivot of topLeft is at (20, H - 30), so the point (120, H - 80) is 100 to the right
        // and 50 below it. The assertion is fatal because `local` has no value of its own before
        // the call.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *topLeft, glm::vec2(120, H - 80) * s, local));
        EXPECT_NEAR(local.x, 100.0f, 1e-2f) << what;
        EXPECT_NEAR(local.y, -50.0f, 1e-2f) << what;
        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*nested, glm::vec2(120, H - 150) * s));
        // H - 135 falls in the gap of 10 units between the parent's bottom at H - 130 and the
        // nested top at H - 140.
        EXPECT_FALSE(
            RectTransformUtility::RectangleContainsScreenPoint(*nested, glm::vec2(120, H - 135) * s));
    }
}

TEST(RectTransform, ScaleAndRotationTurnAboutThePivot) {
    World world;
    world.Get<Input>().SetScreenSize(1080, 1920);
    Canvas* canvas = UiTest::MakeCanvas(world);
    RectTransform* r =
        MakeRect(world, "Box", canvas->transform, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
    r->transform->SetLocalScale({2, 2, 1});
    ExpectRect(RectTransformUtility::ScreenRectOf(*r), {100, 100, 400, 200},
               "scaled about bottom-left pivot");
    // The anchored position places the pivot, so moving the pivot moves the box: its centre is now
    // at (100, 100). A quarter turn swaps the sides to 100 x 200, which puts the corner at (100 -
    // 50, 100 - 100).
    r->pivot = {0.5f, 0.5f};
    r->transform->SetLocalScale({1, 1, 1});
    r->transform->SetLocalEulerAngles({0, 0, 90});
    ExpectRect(RectTransformUtility::ScreenRectOf(*r), {50, 0, 100, 200},
               "turned a quarter about its centre");
}

TEST(RectTransform, TransformMovesAndAnchoredPositionAgree) {
    World world;
    // The canvas still measures 1080 x 1920 units here, so local positions are in units while
    // world positions are in pixels.
    world.Get<Input>().SetScreenSize(540, 960);  // scale 0.5
    Canvas* canvas = UiTest::MakeCanvas(world);
    RectTransform* r =
        MakeRect(world, "Icon", canvas->transform, {{0, 1}, {0, 1}, {0.5f, 0.5f}, {100, -100}, {50, 50}});
    Canvas::ForceUpdateCanvases(world);
    // Local position = the anchor point (top-left of a 1080 x 1920 canvas centred on its pivot) + anchored.
    EXPECT_EQ(glm::vec2(r->transform->LocalPosition()), glm::vec2(-540 + 100, 960 - 100));

    // A move of the Transform (what a local-move tween does) becomes a move of the anchored position.
    r->transform->SetLocalPosition(r->transform->LocalPosition() + glm::vec3(30, -20, 0));
    Canvas::ForceUpdateCanvases(world);
    // The comparison is exact, which works because these whole numbers have exact float forms.
    EXPECT_EQ(r->anchoredPosition, glm::vec2(130, -120));

    // Setting the anchored position moves the Transform at once, dropping no pending move twice.
    r->transform->SetLocalPosition(r->transform->LocalPosition() + glm::vec3(5, 0, 0));
    r->SetAnchoredPosition({0, 0});
    Canvas::ForceUpdateCanvases(world);
    EXPECT_EQ(r->anchoredPosition, glm::vec2(0, 0));
    EXPECT_EQ(glm::vec2(r->transform->LocalPosition()), glm::vec2(-540, 960));
    // World positions are screen pixels.
    EXPECT_NEAR(r->transform->Position().x, 0.0f, 1e-3f);
    // The local point (-540, 960) is halved to (-270, 480) and added to the screen centre (270,
    // 480), which gives the top-left pixel (0, 960).
    EXPECT_NEAR(r->transform->Position().y, 960.0f, 1e-3f);

    // The screen grows: the element stays anchored to the top-left corner.
    world.Get<Input>().SetScreenSize(1080, 2400);
    Canvas::ForceUpdateCanvases(world);
    EXPECT_NEAR(r->transform->Position().y, 2400.0f, 1e-3f);
    EXPECT_EQ(r->anchoredPosition, glm::vec2(0, 0));
}

TEST(RectTransform, EdgeInsetsAndSizesFollowTheParent) {
    World world;
    world.Get<Input>().SetScreenSize(1080, 1920);
    Canvas* canvas = UiTest::MakeCanvas(world);
    RectTransform* parent = MakeRect(world, "Parent", canvas->transform,
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}});
    RectTransform* child = MakeRect(world, "Child", parent->transform);
    // One call sets one axis only, so two calls are needed to place the box. From the parent's
    // lower-left corner, x is 400 - 10 - 80 = 310 and y is 300 - 20 - 40 = 240.
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 10, 80);
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 40);
    ExpectRect(RectTransformUtility::ScreenRectOf(*child),
               {RectTransformUtility::ScreenRectOf(*parent).x + 310,
                RectTransformUtility::ScreenRectOf(*parent).y + 240, 80 * canvas->ScaleFactor(),
                40 * canvas->ScaleFactor()},
               "right/top insets");
    child->anchorMin = {0, 0};
    child->anchorMax = {1, 0};
    // The anchors now span the parent's 400 units, and the size delta is what is added to that
    // span: 100 - 400 = -300.
    child->SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
    EXPECT_NEAR(child->Size().x, 100.0f, 1e-4f);
    EXPECT_NEAR(child->sizeDelta.x, -300.0f, 1e-4f);
}

}  // namespace
