/*
 * Splits a card into three stacked bands by fractions of its height: title from 0.80 up, body from
 * buttonsHeight to 0.80, buttons below that. MakeDialog returns the parts, and AddDialogButton
 * then appends to the button column, where the layout group decides place and size. buttonsHeight
 * has to stay under 0.80, or the body's band turns upside down.
 */
#include "ui/panels/DialogCard.h"

#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace UI::Panels {

namespace {

using Factory::Placement;

constexpr float kButtonHeight = 150.0f;

// The negative size shrinks the band from its anchors: an inset of {40, 16} makes it 80 units
// narrower and 32 shorter, split evenly around the centre pivot.
Placement Band(float bottom, float top, glm::vec2 inset) {
    return {{0.0f, bottom}, {1.0f, top}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f * inset.x, -2.0f * inset.y}};
}

}  // namespace

DialogParts MakeDialog(Engine::World& world, Engine::Transform* root, std::string title,
                       const DialogPlacement& placement) {
    DialogParts parts;
    // Made before the card so that it lies beneath it.
    Factory::MakeImage(world, "Backdrop", root, Placement::Stretch(), Style::Dim, 0.0f, true);
    Engine::UI::Image* card = Factory::MakeImage(
        world, "Card", root,
        {placement.anchorMin, placement.anchorMax, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}}, Style::White,
        64.0f, true);
    parts.card = card->transform;
    const float titleBottom = 0.80f;
    parts.title = Factory::MakeText(world, "Title", parts.card, Band(titleBottom, 1.0f, {40.0f, 16.0f}),
                                    std::move(title),
                                    {.fontSize = Style::HeadingSize, .color = Style::Teal, .bold = true});
    parts.body = Factory::MakeRect(world, "Body", parts.card,
                                   Band(placement.buttonsHeight, titleBottom, {40.0f, 8.0f}))
                     ->transform;
    Engine::GameObject* column =
        Factory::MakeRect(world, "Buttons", parts.card, Band(0.0f, placement.buttonsHeight, {60.0f, 0.0f}));
    auto* layout = column->AddComponent<Engine::UI::VerticalLayoutGroup>();
    layout->spacing = 28.0f;
    layout->padding.top = 10;
    layout->padding.bottom = 50;
    layout->childAlignment = Engine::UI::TextAnchor::LowerCenter;
    layout->childControlWidth = true;
    layout->childControlHeight = true;
    layout->childForceExpandWidth = true;
    layout->childForceExpandHeight = false;
    parts.buttons = column->transform;
    return parts;
}

Engine::UI::Button* AddDialogButton(Engine::World& world, const DialogParts& dialog, std::string name,
                                    std::string label, glm::vec4 color) {
    Engine::UI::Button* button = Factory::MakeButton(
        world, std::move(name), dialog.buttons, Placement::Centered({0.0f, 0.0f}, {600.0f, kButtonHeight}),
        std::move(label), color);
    auto* element = button->gameObject->AddComponent<Engine::UI::LayoutElement>();
    // Three buttons ask for 3 × 150 + 2 × 28 + 60 of padding = 566 units; in a shorter column they
    // can shrink to 100 each, 416 in all. Zero flexible height keeps them from stretching in a
    // taller one.
    element->preferredHeight = kButtonHeight;
    element->minHeight = 100.0f;
    element->flexibleHeight = 0.0f;
    return button;
}

}  // namespace UI::Panels
