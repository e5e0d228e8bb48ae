/*
 * Builds the dress selection of a points level on the shell's canvas and fills it with the stages
 * from the data table. The root stays inactive until the buttons, content and stages are assigned,
 * and activating it as the last step wakes the panel with everything in place. Without a canvas
 * nothing is built, while an empty table is logged and still yields a panel.
 */
#include "runner/finish/PointsFinishUi.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "runner/finish/DressSelectionButton.h"
#include "runner/finish/DressSelectionPanel.h"
#include "ui/UIPanel.h"
#include "ui/UiFactory.h"

namespace Runner {

using UI::Factory::Placement;
namespace Style = UI::Style;

Game::DressSelectionPanel* BuildPointsFinishUi(Engine::World& world, UI::UiObjects& ui) {
    // Only the parent of this panel is used, so either one will do. BuildFinishUi puts its success
    // panel on the same canvas, so the two builders can run in either order.
    UI::UIPanel* anchor = ui.finishSuccessPanel ? ui.finishSuccessPanel : ui.gameplayPanel;
    Engine::Transform* canvas = anchor ? anchor->transform->Parent() : nullptr;
    if (!canvas) {
        Engine::Log::Error(
            "BuildPointsFinishUi: the UI shell has no screen canvas; no dress selection built");
        return nullptr;
    }
    // The garments' pictures, named "icon:Top", "icon:Skirt" and "icon:Shoe" for the dresses' data.
    for (UI::Icons::Icon garment : {UI::Icons::Icon::Top, UI::Icons::Icon::Skirt, UI::Icons::Icon::Shoe})
        UI::Icons::Get(world, garment);
    Engine::GameObject* root =
        UI::Factory::MakeRect(world, "DressSelectionPanel", canvas, Placement::Stretch());
    // Keeps the panel from waking before its content, buttons and stages are set.
    root->SetActive(false);
    auto* panel = root->AddComponent<Game::DressSelectionPanel>();
    Engine::GameObject* content =
        UI::Factory::MakeRect(world, "Content", root->transform, Placement::Stretch());
    panel->content = content;
    UI::Factory::MakeImage(world, "Tray", content->transform, Placement::Bottom(330.0f, {1000.0f, 420.0f}),
                           Style::DeepTeal, 48.0f);
    UI::Factory::MakeText(world, "Title", content->transform, Placement::Bottom(590.0f, {900.0f, 90.0f}),
                          "PICK A LOOK",
                          {.fontSize = Style::HeadingSize, .bold = true, .outlineWidth = 4.0f});
    // The centres lie at x = -320, 0 and 320; with a width of 280 that leaves 40 between buttons.
    // The spacing is written for three, so a different DressButtonCount needs new offsets.
    for (int i = 0; i < DressButtonCount; ++i) {
        Engine::UI::Button* button = UI::Factory::MakeButton(
            world, "DressButton" + std::to_string(i), content->transform,
            Placement::Bottom(320.0f, {280.0f, 320.0f}).ShiftedX(-320.0f + 320.0f * static_cast<float>(i)),
            "", Style::White);
        Engine::UI::Image* icon =
            UI::Factory::MakeImage(world, "Icon", button->transform,
                                   Placement::Centered({0.0f, 0.0f}, {220.0f, 260.0f}), Style::White, 24.0f);
        auto* dressButton = button->gameObject->AddComponent<Game::DressButton>();
        dressButton->button = button;
        dressButton->icon = icon;
        panel->dressButtons.emplace_back(dressButton);
    }
    Game::DressSelectionData data;
    // A failed load leaves the list empty, so it ends in the same error as a table without stages.
    if (world.Get<Engine::Assets>().LoadData(DressesResource, data)) panel->dresses = std::move(data.dresses);
    if (panel->dresses.empty())
        Engine::Log::Error("BuildPointsFinishUi: '", DressesResource,
                           "' has no stages; a points level's picking ends at once");
    root->SetActive(true);  // wakes the panel, which hides its content and listens from now on
    return panel;
}

}  // namespace Runner
