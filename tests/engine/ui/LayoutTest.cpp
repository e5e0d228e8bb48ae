/*
 * Builds a parent with a layout group on a 1080 x 1920 canvas, where one canvas unit is one pixel,
 * and compares the children's boxes with sums worked out by hand. The tests add children with
 * LayoutElement sizes, plain rectangles or texts, run Layout, then read the boxes from the
 * parent's top-left corner. After a group or child is changed, Layout runs again before the next
 * comparison. gtest constructs a new fixture for each test, so no World or canvas is shared
 * between them.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestUtil.h"

using namespace Engine;
using namespace Engine::UI;
using UiTest::MakeCanvas;
using UiTest::MakeRect;

namespace {

struct LayoutFixture : ::testing::Test {
    World world;
    Canvas* canvas;
    LayoutFixture() {
        world.Get<Input>().SetScreenSize(1080, 1920);
        canvas = MakeCanvas(world);
    }
    // Both anchors are the same point, so the size delta given here is the rectangle's real size.
    // With separated anchors it would be added to the distance between them.
    RectTransform* Parent(glm::vec2 size) {
        return MakeRect(world, "Group", canvas->transform,
                        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size});
    }
    // The tests pass -1 for a size they leave unset; it is not a length. The name uses the current
    // child count, so siblings become Item0, Item1 and so on.
    RectTransform* Child(RectTransform* parent, float prefW, float prefH, float flexW = -1, float minW = -1) {
        RectTransform* c =
            MakeRect(world, "Item" + std::to_string(parent->transform->ChildCount()), parent->transform);
        auto* e = c->gameObject->AddComponent<LayoutElement>();
        e->preferredWidth = prefW;
        e->preferredHeight = prefH;
        e->flexibleWidth = flexW;
        e->minWidth = minW;
        return c;
    }
    // The child's box relative to the parent's top-left corner: x from the left, y down from the top.
    static Rect FromTopLeft(RectTransform* parent, RectTransform* child) {
        const Rect p = RectTransformUtility::ScreenRectOf(*parent),
                   c = RectTransformUtility::ScreenRectOf(*child);
        // Screen rectangles start at the bottom-left with y going up, so the distance from the top
        // is the parent's top edge minus the child's. A parent at y 0 with height 100 and a child
        // at y 50 with height 40 give 100 - 90 = 10.
        return {c.x - p.x, (p.y + p.height) - (c.y + c.height), c.width, c.height};
    }
    void Layout() { Canvas::ForceUpdateCanvases(world); }
};

// The tolerance of a hundredth of a pixel absorbs float rounding from the anchor and scale
// arithmetic. The text in `what` tells which box failed, since the reported line is in this
// helper.
void ExpectBox(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 1e-2f) << what;
    EXPECT_NEAR(r.y, y, 1e-2f) << what;
    EXPECT_NEAR(r.width, w, 1e-2f) << what;
    EXPECT_NEAR(r.height, h, 1e-2f) << what;
}

using LayoutGroups = LayoutFixture;

TEST_F(LayoutGroups, VerticalGroupStacksWithPaddingSpacingAndAlignment) {
    RectTransform* parent = Parent({400, 1000});
    auto* group = parent->gameObject->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom. The inner width is therefore 400 - 10 - 20 = 370, and
    // the first child starts 30 below the top.
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    // With height expansion off, the children keep their preferred heights and the spare height
    // stays empty. Width expansion is still on, which is why the boxes below are 370 wide and not
    // 100.
    group->childForceExpandHeight = false;
    RectTransform* a = Child(parent, 100, 100);
    RectTransform* b = Child(parent, 100, 50);
    RectTransform* c = Child(parent, 100, 80);
    Layout();
    ExpectBox(FromTopLeft(parent, a), 10, 30, 370, 100, "a");
    // One child's end plus the spacing gives the next start: 30 + 100 + 5 = 135, then 135 + 50 + 5
    // = 190.
    ExpectBox(FromTopLeft(parent, b), 10, 135, 370, 50, "b");
    ExpectBox(FromTopLeft(parent, c), 10, 190, 370, 80, "c");
    EXPECT_NEAR(group->PreferredHeight(), 30 + 40 + 230 + 10, 1e-3f);

    // Children keep their preferred width, the block sits at the bottom centre.
    group->childForceExpandWidth = false;
    // The block is 230 + 2 * 5 = 240 high and ends at 1000 - 40 = 960, so it starts at 720.
    // Across, the spare 370 - 100 is halved and the left padding added: 10 + 135 = 145.
    group->childAlignment = TextAnchor::LowerCenter;
    Layout();
    ExpectBox(FromTopLeft(parent, a), 145, 720, 100, 100, "a aligned");
    ExpectBox(FromTopLeft(parent, c), 145, 880, 100, 80, "c aligned");

    // An inactive or ignoring child takes no place.
    b->gameObject->SetActive(false);
    c->gameObject->GetComponent<LayoutElement>()->ignoreLayout = true;
    // Only one child is still laid out, so the reversed order must not move it. Its top is 960 -
    // 100 = 860, with no spacing counted for the two that dropped out.
    group->reverseArrangement = true;
    Layout();
    ExpectBox(FromTopLeft(parent, a), 145, 860, 100, 100, "a alone");
}

TEST_F(LayoutGroups, HorizontalGroupSharesSurplusByFlexibleAndShrinksToMinimum) {
    RectTransform* parent = Parent({600, 100});
    auto* group = parent->gameObject->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    // Without forced expansion the surplus goes to flexible children only. Preferred widths and
    // gaps take 300 + 20 of 600, and the remaining 280 is split 1 to 2, so b gains 280/3 and c
    // gains 560/3.
    group->childForceExpandWidth = false;
    RectTransform* a = Child(parent, 100, -1);
    RectTransform* b = Child(parent, 100, -1, 1);
    RectTransform* c = Child(parent, 100, -1, 2);
    Layout();
    ExpectBox(FromTopLeft(parent, a), 0, 0, 100, 100, "fixed");
    ExpectBox(FromTopLeft(parent, b), 110, 0, 100 + 280.0f / 3, 100, "flexible 1");
    ExpectBox(FromTopLeft(parent, c), 220 + 280.0f / 3, 0, 100 + 560.0f / 3, 100, "flexible 2");

    // Too little room: sizes go from preferred toward minimum.
    RectTransform* narrow = Parent({150, 50});
    auto* row = narrow->gameObject->AddComponent<HorizontalLayoutGroup>();
    row->childForceExpandWidth = false;
    // The pair needs 200 at preferred size and 100 at minimum. A width of 150 lies halfway
    // between, so both children end halfway between 50 and 100, at 75.
    RectTransform* x = Child(narrow, 100, -1, -1, 50);
    RectTransform* y = Child(narrow, 100, -1, -1, 50);
    Layout();
    ExpectBox(FromTopLeft(narrow, x), 0, 0, 75, 50, "x");
    ExpectBox(FromTopLeft(narrow, y), 75, 0, 75, 50, "y");
    EXPECT_NEAR(row->MinWidth(), 100.0f, 1e-4f);
    EXPECT_NEAR(row->PreferredWidth(), 200.0f, 1e-4f);
}

TEST_F(LayoutGroups, GridFillsRowsFromItsStartCorner) {
    RectTransform* parent = Parent({350, 400});
    auto* grid = parent->gameObject->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(MakeRect(world, "Cell" + std::to_string(i), parent->transform));
    Layout();
    // Three columns fit in 350.
    ExpectBox(FromTopLeft(parent, cells[0]), 0, 0, 100, 50, "cell 0");
    // Index 4 is row 1, column 1, so it sits one cell plus one gap along both axes: 110 and 60.
    ExpectBox(FromTopLeft(parent, cells[4]), 110, 60, 100, 50, "cell 4");
    ExpectBox(FromTopLeft(parent, cells[6]), 0, 120, 100, 50, "cell 6");
    // The preferred size follows the three columns and three rows in use: 3 * 100 + 2 * 10 = 320
    // and 3 * 50 + 2 * 10 = 170.
    EXPECT_NEAR(grid->PreferredWidth(), 320.0f, 1e-4f);
    EXPECT_NEAR(grid->PreferredHeight(), 170.0f, 1e-4f);

    grid->childAlignment = TextAnchor::UpperCenter;
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    Layout();
    // Two columns (210 wide) centred: 70 from the left; the first cell is in the right column.
    ExpectBox(FromTopLeft(parent, cells[0]), 180, 0, 100, 50, "cell 0 from the right");
    ExpectBox(FromTopLeft(parent, cells[1]), 70, 0, 100, 50, "cell 1");
    // Seven cells in two columns make four rows. Index 6 opens the last one, at 3 * 60 = 180 down,
    // and again in the right column.
    ExpectBox(FromTopLeft(parent, cells[6]), 180, 180, 100, 50, "cell 6");
}

TEST_F(LayoutGroups, ContentSizeFitterGrowsAListWithWrappedTexts) {
    RectTransform* view = Parent({300, 200});
    // Anchored along the whole top edge with the pivot at the top: the width follows the view, and
    // added height extends downward.
    RectTransform* content =
        MakeRect(world, "Content", view->transform, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    auto* column = content->gameObject->AddComponent<VerticalLayoutGroup>();
    column->spacing = 8;
    column->padding = {0, 0, 12, 12};
    column->childForceExpandHeight = false;
    content->gameObject->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    const std::string words = "A longer line of words that cannot fit on one line of three hundred units";
    for (const std::string& s : {std::string("Hello"), words}) {
        RectTransform* line = MakeRect(world, "Line", content->transform);
        auto* text = line->gameObject->AddComponent<Text>();
        text->text = s;
        text->fontSize = 40;
    }
    Layout();
    const float one = TextMeasure::Approximate("Hello", 40, false).y;
    const float wrapped = TextMeasure::Approximate(words, 40, false, 300).y;
    EXPECT_GT(wrapped, 2 * one - 1e-3f);  // it did wrap, at the width the group gave it
    // The texts have no LayoutElement, so their measured heights feed the column. The sum is top
    // padding, both lines, one gap and bottom padding. The long text's height depends on its
    // width, so the width of 300 has to be settled before the heights.
    EXPECT_NEAR(content->Size().y, 12 + one + 8 + wrapped + 12, 1e-2f);
    EXPECT_NEAR(content->Size().x, 300.0f, 1e-3f);
}

}  // namespace
