/*
 * Checks the list of draw items that the UI hands to the renderer: their order, colours, clipping,
 * text style and geometry. Each test builds a small canvas tree, calls Items to extract it into a
 * new frame, and compares the result with numbers worked out by hand. The world is never stepped,
 * so a changed property has to show in the very next extraction. Rects and vertices are in a
 * graphic's local units, while ScreenBox and clip rectangles are in pixels, which are half as
 * large in number on this screen. The area and centroid helpers judge triangle shapes without
 * depending on how they were cut up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestUtil.h"

using namespace Engine;
using namespace Engine::UI;
using UiTest::MakeCanvas;
using UiTest::MakeRect;

namespace {

// At 540 x 960 the screen centre is (270, 480) and each canvas unit covers half a pixel. A scale
// other than 1 exposes any mix-up between local units and pixels.
struct DrawFixture : ::testing::Test {
    World world;
    DrawFixture() { world.Get<Input>().SetScreenSize(540, 960); }  // half the reference: scale 0.5

    // Places the image by its centre, relative to the parent's centre. The default white leaves a
    // colour check showing nothing but the effect of groups.
    Image* MakeImage(const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
                     glm::vec4 color = glm::vec4(1.0f)) {
        RectTransform* rt =
            MakeRect(world, name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size});
        auto* image = rt->gameObject->AddComponent<Image>();
        image->color = color;
        return image;
    }
    // Extracts the current state afresh on each call, so a test can change a field and call it
    // again without stale items remaining.
    std::vector<UiItem> Items() {
        RenderFrame frame;
        BuildUiItems(world, frame);
        return frame.ui;
    }
};

// Screen box of an item's rect under its transform.
Rect ScreenBox(const UiItem& item) {
    return RectTransformUtility::Bounds(item.transform,
                                        {item.rect.x, item.rect.y, item.rect.width, item.rect.height});
}

// Reads the vertices as a triangle list, three per triangle, and adds half the absolute cross
// product of two edges. The absolute value makes winding irrelevant, but overlapping triangles
// would be counted twice.
float TriangleArea(const std::vector<UiVertex>& v) {
    float area = 0.0f;
    // Adding 2 to i, rather than subtracting 2 from the size, keeps an empty list from wrapping
    // around the unsigned size. An incomplete last triangle is ignored.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
}

// Averages the vertices, not the area, so a corner shared by several triangles weighs more. That
// is enough to tell which side a shape lies on, and an empty list gives the origin instead of
// dividing by zero.
glm::vec2 Centroid(const std::vector<UiVertex>& v) {
    glm::vec2 sum(0.0f);
    for (const UiVertex& x : v)
        sum += x.position;
    return v.empty() ? sum : sum / static_cast<float>(v.size());
}

using Extraction = DrawFixture;

// Creation order and sorting order disagree on purpose, so a list built merely in creation order
// would fail.
TEST_F(Extraction, CanvasesDrawInSortOrderAndChildrenOverParents) {
    Canvas* top = MakeCanvas(world, "Top", 1);  // made first, sorted later
    Canvas* base = MakeCanvas(world, "Base", 0);
    MakeImage("TopImage", top->transform, {0, 0}, {100, 100}, {0, 0, 1, 1});
    Image* parent = MakeImage("Parent", base->transform, {0, 0}, {400, 400}, {1, 0, 0, 1});
    MakeImage("Child", parent->transform, {0, 0}, {100, 100}, {0, 1, 0, 1});
    // A nested canvas with its own order draws above both.
    Image* popup = MakeImage("Popup", base->transform, {0, 0}, {50, 50}, {1, 1, 0, 1});
    // A canvas on the popup itself, with overrideSorting set, lifts it out of Base's order.
    // AfterPopup, a later sibling, is therefore drawn before it.
    auto* popupCanvas = popup->gameObject->AddComponent<Canvas>();
    popupCanvas->overrideSorting = true;
    popupCanvas->sortingOrder = 10;
    MakeImage("AfterPopup", base->transform, {0, 0}, {10, 10}, {1, 1, 1, 1});

    const std::vector<UiItem> items = Items();
    ASSERT_EQ(items.size(), 5u);
    // The colours identify the images: Parent, Child and AfterPopup from Base at 0, TopImage at 1,
    // then Popup at 10.
    const glm::vec4 expected[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(items[i].color, expected[i]) << i;

    // Items are in local units mapped onto screen pixels: the parent covers 200 x 200 pixels in the middle.
    const Rect box = ScreenBox(items[0]);
    // 400 units at half scale are 200 pixels, so the left edge is 270 - 100 = 170 and the lower
    // edge 480 - 100 = 380.
    EXPECT_NEAR(box.x, 170.0f, 1e-3f);
    EXPECT_NEAR(box.y, 380.0f, 1e-3f);
    EXPECT_NEAR(box.width, 200.0f, 1e-3f);
    EXPECT_EQ(items[0].kind, UiItemKind::Quad);
}

// Nests two half-transparent groups around a masked view, so that inherited alpha and clipping are
// checked on the same items.
TEST_F(Extraction, GroupAlphaMultipliesAndMasksClipAndCull) {
    Canvas* canvas = MakeCanvas(world);
    RectTransform* outer =
        MakeRect(world, "Outer", canvas->transform, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    outer->gameObject->AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform* inner =
        MakeRect(world, "Inner", outer->transform, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    inner->gameObject->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* view = MakeImage("View", inner->transform, {0, 0}, {200, 200}, {1, 1, 1, 0.8f});
    view->gameObject->AddComponent<RectMask2D>();
    // Shown covers y 40 to 140 and the view ends at 100, so part of it remains. Gone starts at
    // 350, entirely outside, and yields no item at all.
    MakeImage("Shown", view->transform, {0, 90}, {100, 100});
    MakeImage("Gone", view->transform, {0, 400}, {100, 100});

    const std::vector<UiItem> items = Items();
    ASSERT_EQ(items.size(), 2u);  // the mask's own image and the overlapping child; the other is culled
    // The groups give 0.5 * 0.5 = 0.25, which multiplies the image's own 0.8 to 0.2. The white
    // child below ends at exactly 0.25.
    EXPECT_NEAR(items[0].color.a, 0.8f * 0.25f, 1e-6f);
    EXPECT_FALSE(items[0].clipped);  // a mask does not clip its own graphic
    EXPECT_TRUE(items[1].clipped);
    // The clip rectangle is the view in pixels: 200 units become 100, centred on (270, 480), hence
    // 220 and 430.
    EXPECT_NEAR(items[1].clipRect.x, 220.0f, 1e-3f);
    EXPECT_NEAR(items[1].clipRect.y, 430.0f, 1e-3f);
    EXPECT_NEAR(items[1].clipRect.width, 100.0f, 1e-3f);
    EXPECT_NEAR(items[1].color.a, 0.25f, 1e-6f);

    // A fully transparent group draws nothing.
    outer->GetComponent<CanvasGroup>()->alpha = 0.0f;
    // One zero in the chain of groups removes the whole subtree, not just the group's own object.
    EXPECT_TRUE(Items().empty());
}

// An outlined text becomes five items: four copies in the outline colour first, then the text
// itself, so that the real glyphs lie on top.
TEST_F(Extraction, TextCarriesItsStyleAndOutlineCopies) {
    Canvas* canvas = MakeCanvas(world);
    RectTransform* rt = MakeRect(world, "Title", canvas->transform,
                                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100}});
    auto* text = rt->gameObject->AddComponent<Text>();
    text->text = "$1.5K";
    text->fontSize = 60;
    text->bold = true;
    text->alignment = TextAnchor::LowerRight;
    text->bestFit = true;
    text->minFontSize = 20;
    text->outlineWidth = 3;
    text->outlineColor = {0, 0, 0, 1};
    const std::vector<UiItem> items = Items();
    ASSERT_EQ(items.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(items[i].color, glm::vec4(0, 0, 0, 1));
    const UiItem& main = items[4];
    EXPECT_EQ(main.kind, UiItemKind::Text);
    EXPECT_EQ(main.text, "$1.5K");
    // Font sizes stay in local units and best fit is passed on as a request. The half scale
    // appears only through the item's transform.
    EXPECT_EQ(main.fontSize, 60.0f);
    EXPECT_TRUE(main.bold && main.bestFit);
    EXPECT_EQ(main.minFontSize, 20.0f);
    // The single anchor value LowerRight is split into a horizontal and a vertical alignment.
    EXPECT_EQ(main.alignment, HorizontalAlignment::Right);
    EXPECT_EQ(main.verticalAlignment, VerticalAlignment::Bottom);
    // The copies are shifted by the outline width in local units, before scaling.
    EXPECT_NEAR(std::abs(items[0].rect.x - main.rect.x), 3.0f, 1e-5f);
    EXPECT_NEAR(ScreenBox(main).width, 300.0f, 1e-3f);  // 600 units at half scale
}

// Goes from straight fills, which stay quads with a cut rect, to radial fills and shapes, which
// become triangles.
TEST_F(Extraction, FilledImagesShowTheirPart) {
    Canvas* canvas = MakeCanvas(world);
    Image* bar = MakeImage("Bar", canvas->transform, {0, 0}, {400, 100});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0.25f;
    // The rectangle holds minimum and maximum UVs, so u runs from 0.5 to 1. A quarter of the bar
    // must take a quarter of that span: 0.5 + 0.25 * 0.5 = 0.625.
    bar->uvRect = {0.5f, 0.0f, 1.0f, 1.0f};
    std::vector<UiItem> items = Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, UiItemKind::Quad);
    EXPECT_NEAR(items[0].rect.x, -200.0f, 1e-4f);
    EXPECT_NEAR(items[0].rect.width, 100.0f, 1e-4f);
    EXPECT_NEAR(items[0].uvRect.z, 0.625f, 1e-6f);
    bar->fillOrigin = 1;  // from the right
    items = Items();
    // Filling from the right keeps x 100 to 200, and u then starts at 1 - 0.125 = 0.875.
    EXPECT_NEAR(items[0].rect.x, 100.0f, 1e-4f);
    EXPECT_NEAR(items[0].uvRect.x, 0.875f, 1e-6f);
    bar->fillAmount = 0.0f;
    // An empty fill gives no item rather than a quad of zero width.
    EXPECT_TRUE(Items().empty());

    // Radial fills of a square: the covered area follows the amount at these symmetric stops.
    struct Case {
        Image::FillMethod method;
        float amount;
        float part;
    };
    // A sweep's angle is not proportional to area in a square, so these amounts are chosen where
    // symmetry makes the two agree. Radial90 at 0.5, for example, cuts along the diagonal and
    // leaves exactly half.
    const Case cases[] = {
        {Image::FillMethod::Radial360, 0.25f, 0.25f}, {Image::FillMethod::Radial360, 0.5f, 0.5f},
        {Image::FillMethod::Radial360, 0.75f, 0.75f}, {Image::FillMethod::Radial90, 0.5f, 0.5f},
        {Image::FillMethod::Radial180, 0.5f, 0.5f},   {Image::FillMethod::Vertical, 0.3f, 0.3f}};
    const Rect square{-100, -100, 200, 200};
    const std::vector<glm::vec2> outline = Image::ShapeOutline(Image::Shape::Rectangle, square, 0);
    for (const Case& c : cases) {
        const std::vector<glm::vec2> tris =
            Image::FillTriangles(outline, square, c.method, 0, c.amount, true);
        std::vector<UiVertex> v;
        for (const glm::vec2& p : tris)
            v.push_back({p, {}, glm::vec4(1)});
        // The full square is 200 * 200 = 40000, so the 0.75 case expects 30000.
        EXPECT_NEAR(TriangleArea(v), c.part * 40000.0f, 1.0f)
            << static_cast<int>(c.method) << " " << c.amount;
    }

    // A clockwise sweep from the bottom covers the left side first; counter-clockwise the right.
    Image* ring = MakeImage("Ring", canvas->transform, {0, 0}, {200, 200});
    bar->gameObject->SetActive(false);
    // Neither fill method nor origin is set on the ring, so these checks also depend on the
    // defaults of Image.
    ring->type = Image::Type::Filled;
    ring->fillAmount = 0.25f;
    items = Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, UiItemKind::Triangles);
    EXPECT_LT(Centroid(items[0].vertices).x, -10.0f);
    ring->fillClockwise = false;
    EXPECT_GT(Centroid(Items()[0].vertices).x, 10.0f);

    // Shapes: a circle and a rounded rectangle, with UVs across the rectangle.
    ring->type = Image::Type::Simple;
    ring->shape = Image::Shape::Circle;
    items = Items();
    // The circle is made of flat triangles and only approximates the true area of about 31416,
    // hence the tolerance of 1 %. The type is Simple again, so the fill amount of 0.25 no longer
    // cuts it.
    EXPECT_NEAR(TriangleArea(items[0].vertices), std::numbers::pi_v<float> * 100 * 100, 0.01f * 31416);
    ring->shape = Image::Shape::RoundedRectangle;
    ring->cornerRadius = 40;
    items = Items();
    // Each rounded corner loses a square of side 40 minus a quarter circle. Four of them lose (4 -
    // pi) * 1600, about 1373, leaving roughly 38627.
    EXPECT_NEAR(TriangleArea(items[0].vertices), 40000.0f - (4 - std::numbers::pi_v<float>)*1600, 40.0f);
    for (const UiVertex& v : items[0].vertices) {
        // UVs follow the position within the rectangle, from 0 at -100 to 1 at 100, so a texture
        // is cropped by the rounded shape and not bent to fit it.
        EXPECT_NEAR(v.uv.x, (v.position.x + 100) / 200, 1e-5f);
        EXPECT_NEAR(v.uv.y, (v.position.y + 100) / 200, 1e-5f);
    }
}

}  // namespace
