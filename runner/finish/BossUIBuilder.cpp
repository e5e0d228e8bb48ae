/*
 * Creates the strip's objects and links them together. It registers the boss picture under the
 * names that BossUI::UpdateState later looks up, makes the track and the markers with a BossUIItem
 * on each, and then adds the BossUI that holds them in order. The markers start as plain numbers;
 * the real window of levels appears once UpdateState runs.
 */
#include "runner/finish/BossUIBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "runner/finish/BossUI.h"
#include "runner/finish/BossUIItem.h"
#include "ui/UiFactory.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/MenuObjects.h"

namespace Runner {

namespace {

using UI::Factory::Placement;
namespace Style = UI::Style;

// Centre to centre: with markers 120 wide this leaves a gap of 30 between neighbours.
constexpr float kMarkerSpacing = 150.0f;
constexpr float kMarkerSize = 120.0f;
constexpr glm::vec4 kDoneColor{0.27f, 0.72f, 0.38f, 1.0f};

}  // namespace

Game::BossUI* BuildBossUI(Engine::World& world, UI::MenuObjects& menus) {
    // The bonus levels' icons (their `bonusIcon` names): every boss shows the crowned boss badge.
    Engine::MaterialLibrary& library = world.Get<Engine::MaterialLibrary>();
    const std::shared_ptr<Engine::Texture> boss = UI::Icons::Get(world, UI::Icons::Icon::Boss);
    // Done ahead of the check below, so the icon names are defined even when the strip is not
    // built.
    for (const char* name : {"BonusMask101", "BonusMask102", "BonusMask103"})
        library.DefineTexture(name, boss);
    Engine::Transform* parent = menus.progressStripParent;
    // Both are needed: the parent holds the objects and the main menu receives the finished strip.
    // Checking before the first object is made leaves no half-built strip behind.
    if (!parent || !menus.mainMenu) {
        Engine::Log::Error("BuildBossUI: the menus have no progress strip place; strip not built");
        return nullptr;
    }
    Engine::GameObject* stripObject = parent->gameObject;
    // The track the markers sit on.
    UI::Factory::MakeImage(
        world, "Track", parent,
        Placement::Centered({0.0f, 0.0f}, {kMarkerSpacing * (ProgressStripMarkers - 1), 18.0f}),
        {0.0f, 0.0f, 0.0f, 0.35f}, 9.0f);
    std::vector<Engine::Ref<Game::BossUIItem>> items;
    for (int i = 0; i < ProgressStripMarkers; ++i) {
        // Centres the row on the parent: five markers stand at −300, −150, 0, 150 and 300. The
        // track is 150 × 4 = 600 long, so it ends at the centres of the outer markers.
        const float x = (i - (ProgressStripMarkers - 1) * 0.5f) * kMarkerSpacing;
        Engine::GameObject* marker =
            UI::Factory::MakeRect(world, "Marker" + std::to_string(i), parent,
                                  Placement::Centered({x, 0.0f}, {kMarkerSize, kMarkerSize}));
        Engine::Transform* m = marker->transform;
        // Wider than the marker, so (152 − 120) / 2 = 16 units of it reach past the disc on each
        // side.
        Engine::UI::Image* shine =
            UI::Factory::MakeCircle(world, "Shine", m, Placement::Centered({0.0f, 0.0f}, {152.0f, 152.0f}),
                                    {1.0f, 0.93f, 0.55f, 0.55f});
        UI::Factory::MakeCircle(world, "Disc", m, Placement::Stretch(), Style::White);
        Engine::UI::Text* number =
            UI::Factory::MakeText(world, "Number", m, Placement::Stretch(), "",
                                  {.fontSize = 70.0f, .color = Style::Teal, .bold = true});
        Engine::UI::Image* icon =
            UI::Factory::MakeIcon(world, "Icon", m, Placement::Stretch(), UI::Icons::Icon::Boss);
        // The tick is made as a child of this circle, so switching the circle's object on or off
        // takes the tick with it.
        Engine::UI::Image* done = UI::Factory::MakeCircle(world, "Done", m, Placement::Stretch(), kDoneColor);
        UI::Factory::MakeIcon(world, "Check", done->transform,
                              Placement::Centered({0.0f, 0.0f}, {78.0f, 78.0f}), UI::Icons::Icon::Check);
        Engine::UI::Image* diamond = UI::Factory::MakeCircle(
            world, "Diamond", m, Placement::Centered({0.0f, 0.0f}, {80.0f, 80.0f}), Style::LightTeal);
        Engine::UI::Image* label =
            UI::Factory::MakeImage(world, "BossLabel", m, Placement::Bottom(-20.0f, {150.0f, 50.0f}),
                                   {0.80f, 0.16f, 0.20f, 1.0f}, 20.0f);
        UI::Factory::MakeText(world, "Text", label->transform, Placement::Stretch(), "BOSS",
                              {.fontSize = 36.0f, .color = Style::White, .bold = true});
        Engine::UI::Image* pin = UI::Factory::MakeImage(
            world, "Pin", m, Placement::Top(-40.0f, {60.0f, 60.0f}), {0.80f, 0.16f, 0.20f, 1.0f}, 30.0f);
        // The marker stays inactive while its component is added and linked, and becomes active
        // only when all the links are set.
        marker->SetActive(false);
        auto* item = marker->AddComponent<Game::BossUIItem>();
        // This link is to the label's object rather than its image; the "BOSS" text is a child and
        // follows it.
        item->bossText = label->gameObject;
        item->icon = icon;
        item->diamondIcon = diamond;
        item->levelText = number;
        item->pin = pin;
        item->shine = shine;
        item->doneMark = done;
        marker->SetActive(true);
        // Gives the marker a defined look by hiding the shine, icon, label, diamond and pin, which
        // were created above. The done mark is not part of this call; UpdateState sets it.
        item->SetDefaultLevel(i + 1);
        items.push_back(item);
    }
    auto* strip = stripObject->AddComponent<Game::BossUI>();
    // Left-to-right order matters here, since UpdateState hands out rising level numbers in list
    // order.
    strip->bossUIItems = std::move(items);
    menus.mainMenu->bossUI = strip;
    return strip;
}

}  // namespace Runner
