/*
 * Builds the objects of code-made screens in layers: MakeRect creates and places an object,
 * MakeImage and MakeText put a graphic on it, and the buttons, pop-up, countdown, emblem and
 * scroll list are assembled from those. Nothing is remembered between calls; objects are created
 * in the given world under the given parent, and the caller gets raw pointers to the parts it
 * needs to wire up. Order inside a builder matters: a rectangle is sized before components that
 * read its size, and backgrounds are made before what lies over them. LocalizeLabel and
 * KeepPanelsInSafeArea instead work on objects that already exist.
 */
#include "ui/UiFactory.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "ui/audio/ExtensionMethod.h"
#include "ui/components/ButtonAnimator.h"
#include "ui/components/LocalizedText.h"

namespace UI::Factory {

void Place(Engine::UI::RectTransform& rect, const Placement& placement) {
    rect.anchorMin = placement.anchorMin;
    rect.anchorMax = placement.anchorMax;
    rect.pivot = placement.pivot;
    // The size is relative to the anchors: between equal anchors it is the size itself, between
    // stretched ones it is added to the parent's. That is why Stretch passes 0 and Inset a
    // negative size.
    rect.sizeDelta = placement.size;
    rect.SetAnchoredPosition(placement.position);
}

Engine::GameObject* MakeRect(Engine::World& world, std::string name, Engine::Transform* parent,
                             const Placement& placement) {
    Engine::GameObject* go = world.CreateGameObject(std::move(name), parent);
    Place(*Engine::UI::RectTransform::Of(*go), placement);
    return go;
}

Engine::UI::Image* MakeImage(Engine::World& world, std::string name, Engine::Transform* parent,
                             const Placement& placement, glm::vec4 color, float cornerRadius,
                             bool raycastTarget) {
    Engine::GameObject* go = MakeRect(world, std::move(name), parent, placement);
    auto* image = go->AddComponent<Engine::UI::Image>();
    image->color = color;
    image->raycastTarget = raycastTarget;
    // At 0 or below, the image keeps its default shape and the radius is not written.
    if (cornerRadius > 0.0f) {
        image->shape = Engine::UI::Image::Shape::RoundedRectangle;
        image->cornerRadius = cornerRadius;
    }
    return image;
}

Engine::UI::Image* MakeCircle(Engine::World& world, std::string name, Engine::Transform* parent,
                              const Placement& placement, glm::vec4 color) {
    Engine::UI::Image* image = MakeImage(world, std::move(name), parent, placement, color);
    // An unequal width and height give an ellipse, which the eyes of MakeEmblem use.
    image->shape = Engine::UI::Image::Shape::Circle;
    return image;
}

Engine::UI::Text* MakeText(Engine::World& world, std::string name, Engine::Transform* parent,
                           const Placement& placement, std::string text, const TextLook& look) {
    Engine::GameObject* go = MakeRect(world, std::move(name), parent, placement);
    auto* label = go->AddComponent<Engine::UI::Text>();
    label->text = std::move(text);
    label->fontSize = look.fontSize;
    label->color = look.color;
    label->bold = look.bold;
    label->alignment = look.alignment;
    label->outlineWidth = look.outlineWidth;
    label->outlineColor = look.outlineColor;
    label->bestFit = true;
    // A text of size 48 may shrink to 24, a button label of 64 to 32.
    label->minFontSize = look.fontSize * 0.5f;
    // Keeps a label from taking the touches meant for the button face under it.
    label->raycastTarget = false;
    return label;
}

Engine::UI::Text* MakeLocalizedText(Engine::World& world, std::string name, Engine::Transform* parent,
                                    const Placement& placement, std::string term, std::string fallback,
                                    const TextLook& look) {
    // `fallback` is copied here because the next line still needs it; moving it at this point
    // would hand Localize an emptied string.
    Engine::UI::Text* text = MakeText(world, std::move(name), parent, placement, fallback, look);
    Localize(*text, std::move(term), std::move(fallback));
    return text;
}

Engine::UI::Text* LocalizeLabel(Engine::UI::Button& button, std::string term, std::string fallback) {
    // Relies on the child name MakeButton gives its label, so the two must change together.
    // Without such a child, or without a text on it, nothing is localized and null is returned.
    Engine::Transform* label = button.transform->Find("Label");
    Engine::UI::Text* text = label ? label->gameObject->GetComponent<Engine::UI::Text>() : nullptr;
    if (text) Localize(*text, std::move(term), std::move(fallback));
    return text;
}

Engine::UI::Button* MakeButton(Engine::World& world, std::string name, Engine::Transform* parent,
                               const Placement& placement, std::string label, glm::vec4 color,
                               glm::vec4 labelColor) {
    // The face is the button's touch target, so it asks for touches, which MakeImage leaves off by
    // default.
    Engine::UI::Image* face =
        MakeImage(world, std::move(name), parent, placement, color, Style::ButtonRadius, true);
    Engine::GameObject* go = face->gameObject;
    auto* button = go->AddComponent<Engine::UI::Button>();
    button->targetGraphic = face;
    // The label follows the button's size: with padding 24 and 10, a 300 × 120 button leaves it
    // 252 × 100.
    MakeText(world, "Label", go->transform, Placement::Inset(Style::ButtonPadding), std::move(label),
             {.fontSize = Style::ButtonLabelSize, .color = labelColor, .bold = true});
    // After the rectangle is sized: the animator keeps that size as the touch area.
    go->AddComponent<ButtonAnimator>();
    ExtensionMethod::PlayButtonClickSound(button);
    return button;
}

Engine::UI::Image* MakeIcon(Engine::World& world, std::string name, Engine::Transform* parent,
                            const Placement& placement, Icons::Icon icon, glm::vec4 color) {
    Engine::UI::Image* image = MakeImage(world, std::move(name), parent, placement, color);
    image->sprite = Icons::Get(world, icon);
    image->preserveAspect = true;
    return image;
}

Engine::UI::Button* MakeCloseButton(Engine::World& world, Engine::Transform* card) {
    constexpr float kSize = 110.0f, kInset = 36.0f;
    // Anchored to the card's top-right corner with its centre 36 in from both edges. Half the
    // button is 55, so it overhangs the card by 19 on each side.
    Engine::UI::Button* close = MakeButton(
        world, "CloseButton", card,
        {{1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-kInset, -kInset}, {kSize, kSize}}, "", Style::Teal);
    // The one close icon of every panel: a painted cross filling most of the round button.
    MakeIcon(world, "Icon", close->transform,
             Placement::Centered({0.0f, 0.0f}, {kSize * 0.62f, kSize * 0.62f}), Icons::Icon::Close);
    return close;
}

PopUp MakePopUp(Engine::World& world, std::string name, Engine::Transform* parent, glm::vec2 cardSize,
                float cardY, std::string titleTerm, std::string fallback, float titleFromTop) {
    PopUp p;
    p.root = MakeRect(world, std::move(name), parent, Placement::Stretch());
    // Switched off before any child is added, so the pop-up is never active half built.
    p.root->SetActive(false);
    // UIPanel::GetCanvasGroup finds this group on the root instead of adding its own.
    p.root->AddComponent<Engine::UI::CanvasGroup>();
    Engine::Transform* r = p.root->transform;
    MakeImage(world, "Background", r, Placement::Stretch(), Style::Dim, 0.0f, true);
    p.card =
        MakeImage(world, "Card", r, Placement::Centered({0.0f, cardY}, cardSize), Style::White, 64.0f, true);
    // The heading keeps clear of the close button in the corner.
    p.title = MakeLocalizedText(world, "Title", p.card->transform,
                                Placement::Top(titleFromTop, {cardSize.x - 2.0f * 150.0f, 110.0f}),
                                std::move(titleTerm), std::move(fallback),
                                {.fontSize = Style::HeadingSize, .color = Style::Teal, .bold = true});
    // The button reaches 36 + 55 = 91 into the card, while the heading stays 150 away from each
    // side, which leaves 59 between them.
    p.close = MakeCloseButton(world, p.card->transform);
    return p;
}

Countdown MakeCountdown(Engine::World& world, std::string name, Engine::Transform* parent,
                        const Placement& placement, std::string captionTerm, std::string fallback,
                        float captionSize, float timeSize) {
    Countdown c;
    c.box = MakeImage(world, std::move(name), parent, placement, Style::LightTeal, 48.0f);
    // Leaves 20 free at each side. It reads the placement's size as the real width, so the box
    // needs a fixed size: a stretched placement (size 0) would give -40.
    const float width = placement.size.x - 40.0f;
    // Spans 0.4 to 1.6 caption sizes below the top edge: 16 to 64 for size 40.
    MakeLocalizedText(world, "Caption", c.box->transform,
                      Placement::Top(captionSize, {width, captionSize * 1.2f}), std::move(captionTerm),
                      std::move(fallback), {.fontSize = captionSize, .color = Style::Teal, .bold = true});
    // Spans 0.2 to 1.3 time sizes above the bottom edge: 20 to 130 for size 100. With a caption of
    // 40 the box must be at least 64 + 130 = 194 high, or the two rectangles overlap.
    c.time = MakeText(world, "Time", c.box->transform,
                      Placement::Bottom(0.75f * timeSize, {width, 1.1f * timeSize}), "",
                      {.fontSize = timeSize, .color = Style::DeepTeal, .bold = true});
    return c;
}

void KeepPanelsInSafeArea(Engine::Transform& canvas) {
    for (const auto& child : canvas.Children()) {
        auto* rect = child->GetComponent<Engine::UI::RectTransform>();
        // The exact comparison suits Placement::Stretch, which writes exactly 0 and 1. A panel
        // moved aside by UIPanel::MovePanel has shifted anchors and is skipped, as are children
        // anchored to a point.
        if (!rect || rect->anchorMin != glm::vec2(0.0f) || rect->anchorMax != glm::vec2(1.0f)) continue;
        // The check makes repeated calls harmless, for instance after more panels were added to
        // the canvas.
        if (!child->GetComponent<Engine::UI::SafeArea>()) child->AddComponent<Engine::UI::SafeArea>();
    }
}

Engine::GameObject* MakeEmblem(Engine::World& world, Engine::Transform* parent, glm::vec2 position,
                               float width) {
    // Every measure is a fraction of the width, so the emblem scales as a whole. At 400 the band
    // is 400 × 184 and the eyes are 100 × 60, 88 to either side of the centre.
    const float w = width;
    Engine::GameObject* emblem =
        MakeRect(world, "Emblem", parent, Placement::Centered(position, {w, 0.62f * w}));
    Engine::Transform* root = emblem->transform;
    MakeImage(world, "Band", root, Placement::Centered({0.0f, 0.0f}, {w, 0.46f * w}), Style::Gold, 0.2f * w);
    MakeCircle(world, "LeftEye", root, Placement::Centered({-0.22f * w, 0.02f * w}, {0.25f * w, 0.15f * w}),
               Style::DeepTeal);
    MakeCircle(world, "RightEye", root, Placement::Centered({0.22f * w, 0.02f * w}, {0.25f * w, 0.15f * w}),
               Style::DeepTeal);
    // Straddles the band's upper edge: the gem spans 0.185 to 0.315 of the width above the centre,
    // and the band ends at 0.23.
    MakeCircle(world, "Gem", root, Placement::Centered({0.0f, 0.25f * w}, {0.13f * w, 0.13f * w}),
               Style::LightTeal);
    MakeImage(world, "Gleam", root, Placement::Centered({-0.3f * w, 0.14f * w}, {0.16f * w, 0.035f * w}),
              {1.0f, 1.0f, 1.0f, 0.55f}, 0.02f * w);
    return emblem;
}

Engine::UI::ScrollRect* MakeScrollList(Engine::World& world, Engine::Transform* area, float top, float bottom,
                                       float spacing) {
    Engine::GameObject* list = MakeRect(world, "List", area, Placement::Stretch());
    Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(*list);
    rect->SetOffsetMin({40.0f, bottom});
    // The upper offset counts inward as negative, hence the signs: `top` = 200 ends the list 200
    // below the area's top.
    rect->SetOffsetMax({-40.0f, -top});
    list->AddComponent<Engine::UI::RectMask2D>();
    // Belongs to the list, not to the content, so it stays put while rows scroll, and it is made
    // first so the rows lie over it.
    MakeImage(world, "Hit", list->transform, Placement::Stretch(), Style::Clear, 0.0f, true);
    // Anchored across the top edge with its pivot there: the width follows the list, and added
    // rows extend the column downwards while its top stays in place.
    Engine::GameObject* content =
        MakeRect(world, "Content", list->transform,
                 {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}});
    auto* layout = content->AddComponent<Engine::UI::VerticalLayoutGroup>();
    layout->spacing = spacing;
    // Rows are stretched to the full width but keep their own preferred height, so a row without
    // one would collapse.
    layout->childControlWidth = layout->childControlHeight = true;
    layout->childForceExpandWidth = true;
    layout->childForceExpandHeight = false;
    // Sets the column height from the rows and gaps: three rows of 100 spaced 20 apart give 340.
    content->AddComponent<Engine::UI::ContentSizeFitter>()->verticalFit =
        Engine::UI::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = list->AddComponent<Engine::UI::ScrollRect>();
    scroll->content = Engine::UI::RectTransform::Of(*content);
    scroll->horizontal = false;
    scroll->movementType = Engine::UI::ScrollRect::MovementType::Clamped;
    return scroll;
}

}  // namespace UI::Factory
