// Cost of the UI on a busy screen (about 300 elements): a scrolling shop list of 60 rows (row image,
// icon, label, price button with its text), a grid of 24 cells and a HUD of texts and bars, over a second
// canvas. Measures the per-frame event pass (refresh, layout, ray-cast, drag) and the draw extraction.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace Engine::UI;

// Adds a child object with a RectTransform of the given position and size. Anchors and pivot keep
// their defaults, so a caller that needs others sets them on the returned pointer, which belongs
// to the created object and is not to be deleted.
RectTransform* Rect(Engine::World& world, const std::string& name, Engine::Transform* parent, glm::vec2 pos,
                    glm::vec2 size) {
    Engine::GameObject* go = world.CreateGameObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// The zero position and size are placeholders: StretchToParent then fits the label to its parent,
// so its size follows whatever the parent's layout decides.
Text* Label(Engine::World& world, Engine::Transform* parent, const std::string& text) {
    RectTransform* rt = Rect(world, "Label", parent, {0, 0}, {0, 0});
    rt->StretchToParent();
    auto* t = rt->gameObject->AddComponent<Text>();
    t->text = text;
    t->outlineWidth = 2;
    return t;
}

// Builds the screen; returns the number of UI objects.
int BuildBusyScreen(Engine::World& world) {
    int count = 0;
    auto* canvas = world.CreateGameObject("Canvas")->AddComponent<Canvas>();
    RectTransform* panel = Rect(world, "Shop", canvas->transform, {0, 0}, {0, 0});
    panel->StretchToParent();
    panel->gameObject->AddComponent<CanvasGroup>();
    panel->gameObject->AddComponent<Image>()->color = {0.1f, 0.1f, 0.2f, 1};
    count += 2;

    RectTransform* view = Rect(world, "List", panel->transform, {0, -200}, {900, 1200});
    view->gameObject->AddComponent<Image>();
    view->gameObject->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform* content = Rect(world, "Content", view->transform, {0, 0}, {0, 0});
    // The content spans the view's width and hangs from its top edge. With the pivot at the top as
    // well, a growing height extends downwards and the first row stays in place.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    auto* column = content->gameObject->AddComponent<VerticalLayoutGroup>();
    column->spacing = 10;
    column->childForceExpandHeight = false;
    // The height comes from the rows: 60 rows of 140 with 59 gaps of 10 make 8,990, far more than
    // the 1,200 of the view, so the drag has a long list to scroll.
    content->gameObject->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    count += 2;
    for (int i = 0; i < 60; ++i) {
        RectTransform* row = Rect(world, "Row" + std::to_string(i), content->transform, {0, 0}, {0, 0});
        row->gameObject->AddComponent<Image>()->shape = Image::Shape::RoundedRectangle;
        row->gameObject->AddComponent<LayoutElement>()->preferredHeight = 140;
        RectTransform* icon = Rect(world, "Icon", row->transform, {-350, 0}, {110, 110});
        // Pointer hits pass through the icon, leaving the row and the price button as targets.
        icon->gameObject->AddComponent<Image>()->raycastTarget = false;
        Label(world, row->transform, "Item " + std::to_string(i));
        RectTransform* price = Rect(world, "Buy", row->transform, {300, 0}, {220, 100});
        price->gameObject->AddComponent<Image>();
        price->gameObject->AddComponent<Button>();
        Label(world, price->transform, std::to_string(100 * (i + 1)));
        count += 5;
    }

    Canvas* hud = world.CreateGameObject("Hud")->AddComponent<Canvas>();
    hud->sortingOrder = 1;
    RectTransform* grid = Rect(world, "Grid", hud->transform, {0, 700}, {1000, 380});
    auto* layout = grid->gameObject->AddComponent<GridLayoutGroup>();
    layout->cellSize = {150, 110};
    layout->spacing = {10, 10};
    ++count;
    for (int i = 0; i < 24; ++i) {
        RectTransform* cell = Rect(world, "Cell" + std::to_string(i), grid->transform, {0, 0}, {0, 0});
        auto* img = cell->gameObject->AddComponent<Image>();
        img->type = Image::Type::Filled;
        // The cells cover the range of partial fills: cell 0 is empty, cell 12 is half full and
        // cell 23 reaches about 0.96.
        img->fillAmount = static_cast<float>(i) / 24.0f;
        cell->gameObject->AddComponent<Button>();
        Label(world, cell->transform, "x" + std::to_string(i));
        count += 2;
    }
    for (int i = 0; i < 8; ++i) {
        Label(world,
              Rect(world, "Stat" + std::to_string(i), hud->transform, {-400 + 110.0f * i, 900}, {100, 60})
                  ->transform,
              "$1.5K");
        count += 2;
    }
    // The sum is 2 + 2 + 60 * 5 + 1 + 24 * 2 + 8 * 2 = 369, so a change to the screen must also
    // change the matching increment, or the per-element figures shift.
    return count;
}

// Times whole world steps while a held pointer keeps dragging over the shop list.
void BM_UiFrameWithDrag(benchmark::State& state) {
    Engine::World world;
    Engine::Input& input = world.Get<Engine::Input>();
    input.SetScreenSize(1080, 1920);
    const int elements = BuildBusyScreen(world);
    // The first step lays the screen out before the press, and the second handles the press before
    // the first move. Both stay outside the timed loop.
    world.Step(1.0f / 60);
    input.PointerDown({540, 700});
    world.Step(1.0f / 60);
    float y = 700;
    for (auto _ : state) {
        // The pointer climbs from 700 to 1300 in 50 moves of 12 and then jumps back, so it has
        // moved in every timed frame.
        y = y >= 1300 ? 700 : y + 12;
        input.PointerMove({540, y});
        world.Step(1.0f / 60);
    }
    state.counters["elements"] = elements;
    // Rate and invert together give time divided by (iterations * elements), in seconds. A frame
    // of 100 µs with 369 elements gives about 271 ns, printed with an "n" suffix.
    state.counters["ns_per_element"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * elements,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UiFrameWithDrag);

// Calls the event pass directly on a screen that was stepped once, without pointer movement or the
// rest of the frame.
void BM_UiEventPass(benchmark::State& state) {
    Engine::World world;
    world.Get<Engine::Input>().SetScreenSize(1080, 1920);
    const int elements = BuildBusyScreen(world);
    world.Step(1.0f / 60);
    EventSystem& events = world.Get<EventSystem>();
    for (auto _ : state)
        events.Process();
    state.counters["elements"] = elements;
}
BENCHMARK(BM_UiEventPass);

void BM_UiBuildItems(benchmark::State& state) {
    Engine::World world;
    world.Get<Engine::Input>().SetScreenSize(1080, 1920);
    const int elements = BuildBusyScreen(world);
    world.Step(1.0f / 60);
    Engine::RenderFrame frame;
    size_t items = 0;
    for (auto _ : state) {
        // Without clearing, the items of each iteration would pile up in the frame, and both the
        // time and the item count would grow.
        frame.ClearItems();
        BuildUiItems(world, frame);
        items = frame.ui.size();
    }
    state.counters["elements"] = elements;
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_UiBuildItems);

void BM_UiRaycast(benchmark::State& state) {
    Engine::World world;
    world.Get<Engine::Input>().SetScreenSize(1080, 1920);
    BuildBusyScreen(world);
    world.Step(1.0f / 60);
    EventSystem& events = world.Get<EventSystem>();
    float x = 0;
    int hits = 0;
    for (auto _ : state) {
        // The ray moves by 37 to 1110 and then restarts at 0, while y runs from 960 to 1515, so
        // the hits fall on different elements.
        x = x > 1080 ? 0 : x + 37;
        hits += events.Raycast({x, 960 + x * 0.5f}).IsValid() ? 1 : 0;
    }
    // Using the sum keeps the compiler from dropping the ray-cast results as unused.
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_UiRaycast);

}  // namespace

BENCHMARK_MAIN();
