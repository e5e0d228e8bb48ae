#pragma once
// Building blocks for the game's screens made in code: rectangles, images, texts and buttons in the
// game's flat look (rounded shapes, bold titles; warm gold, deep teal and white), and the shapes two
// screens share (a pop-up card, a countdown box). Sizes are reference units of the 1080 × 1920 portrait
// canvas; every control is placed from an edge or the centre of its parent (a Placement) or by a layout
// group, and each screen's panels keep to the safe area, so a screen lays itself out at any shape
// (the layout walk in tests/app checks 540 × 960, 540 × 1170 and 960 × 720).

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Icons.h"

namespace Engine::UI {
class Button;
class RectTransform;
class ScrollRect;
}  // namespace Engine::UI

namespace UI::Style {

inline constexpr glm::vec4 Gold{0.96f, 0.72f, 0.18f, 1.0f};
inline constexpr glm::vec4 GoldDark{0.80f, 0.55f, 0.08f, 1.0f};
inline constexpr glm::vec4 Teal{0.06f, 0.36f, 0.42f, 1.0f};
inline constexpr glm::vec4 DeepTeal{0.03f, 0.20f, 0.25f, 1.0f};
inline constexpr glm::vec4 LightTeal{0.55f, 0.82f, 0.84f, 1.0f};
inline constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 Ink{0.10f, 0.16f, 0.18f, 1.0f};
inline constexpr glm::vec4 Dim{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr glm::vec4 Clear{1.0f, 1.0f, 1.0f, 0.0f};

inline constexpr float TitleSize = 110.0f;
inline constexpr float HeadingSize = 80.0f;
inline constexpr float BodySize = 48.0f;
inline constexpr float ButtonLabelSize = 64.0f;
inline constexpr float ButtonRadius = 48.0f;
/// Room between a button's edges and its label: left and right, bottom and top.
inline constexpr glm::vec2 ButtonPadding{24.0f, 10.0f};

}  // namespace UI::Style

namespace UI::Factory {

/// Where a rectangle sits in its parent.
struct Placement {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};

    /// Centred in the parent at `position`, `size` big.
    static Placement Centered(glm::vec2 position, glm::vec2 size) {
        return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
    }
    /// Filling the parent.
    static Placement Stretch() {
        return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    }
    /// The same placement moved `dx` to the right (a row of equal controls from one placement).
    Placement ShiftedX(float dx) const {
        Placement p = *this;
        p.position.x += dx;
        return p;
    }
    /// Filling the parent less `padding` on each side (x: left and right, y: bottom and top).
    static Placement Inset(glm::vec2 padding) {
        return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, -2.0f * padding};
    }
    /// Hanging from the top edge, `fromTop` below it (centre of the rectangle), `size` big.
    static Placement Top(float fromTop, glm::vec2 size) {
        return {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -fromTop}, size};
    }
    /// Standing on the bottom edge, `fromBottom` above it (centre of the rectangle), `size` big.
    static Placement Bottom(float fromBottom, glm::vec2 size) {
        return {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, fromBottom}, size};
    }
};

/// How a text looks.
struct TextLook {
    float fontSize = Style::BodySize;
    glm::vec4 color = Style::White;
    bool bold = false;
    Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter;
    float outlineWidth = 0.0f;
    glm::vec4 outlineColor = Style::DeepTeal;
};

/// A new object with a rect transform placed by `placement` under `parent`.
Engine::GameObject* MakeRect(Engine::World& world, std::string name, Engine::Transform* parent,
                             const Placement& placement);
/// Places an existing rect transform by `placement`.
void Place(Engine::UI::RectTransform& rect, const Placement& placement);
/// A coloured image; rounded when `cornerRadius` > 0. Images made here take no touches unless asked.
Engine::UI::Image* MakeImage(Engine::World& world, std::string name, Engine::Transform* parent,
                             const Placement& placement, glm::vec4 color, float cornerRadius = 0.0f,
                             bool raycastTarget = false);
/// A circle.
Engine::UI::Image* MakeCircle(Engine::World& world, std::string name, Engine::Transform* parent,
                              const Placement& placement, glm::vec4 color);
/// A text that takes no touches; it shrinks (down to half its size) to fit its rectangle.
Engine::UI::Text* MakeText(Engine::World& world, std::string name, Engine::Transform* parent,
                           const Placement& placement, std::string text, const TextLook& look = {});
/// A text like MakeText's that shows `term` in the current language and follows language changes
/// (`fallback` while the term has no translation; see UI::LocalizedText).
Engine::UI::Text* MakeLocalizedText(Engine::World& world, std::string name, Engine::Transform* parent,
                                    const Placement& placement, std::string term, std::string fallback,
                                    const TextLook& look = {});
/// Makes the label of a button made by MakeButton show `term` in the current language, following
/// language changes; the label's text, or null when the button has none.
Engine::UI::Text* LocalizeLabel(Engine::UI::Button& button, std::string term, std::string fallback);
/// A rounded button with a bold label, the press feedback and the click sound.
Engine::UI::Button* MakeButton(Engine::World& world, std::string name, Engine::Transform* parent,
                               const Placement& placement, std::string label, glm::vec4 color = Style::Gold,
                               glm::vec4 labelColor = Style::White);
/// The one close button of the game's pop-ups: a round teal "✕" in the top-right corner of `card`.
Engine::UI::Button* MakeCloseButton(Engine::World& world, Engine::Transform* card);

/// What MakePopUp builds.
struct PopUp {
    Engine::GameObject* root = nullptr;  ///< stretched over the screen, inactive, with a canvas group
    Engine::UI::Image* card = nullptr;   ///< the white card the content goes on (takes touches)
    Engine::UI::Text* title = nullptr;   ///< at the card's top, in the current language
    Engine::UI::Button* close = nullptr;
};
/// A pop-up over its screen under `parent`: a dimmed backdrop that takes the touches behind it, a card
/// of `cardSize` whose centre is `cardY` above the screen's, a heading `titleTerm` (`fallback` until it
/// is translated) `titleFromTop` below the card's top, and the close button. The root is left inactive
/// for the caller's panel component.
PopUp MakePopUp(Engine::World& world, std::string name, Engine::Transform* parent, glm::vec2 cardSize,
                float cardY, std::string titleTerm, std::string fallback, float titleFromTop = 100.0f);

/// What MakeCountdown builds.
struct Countdown {
    Engine::UI::Image* box = nullptr;
    Engine::UI::Text* time = nullptr;  ///< empty until the feature writes the time left
};
/// A pale rounded box with a caption (`captionTerm`, `fallback`) over a big time left.
Countdown MakeCountdown(Engine::World& world, std::string name, Engine::Transform* parent,
                        const Placement& placement, std::string captionTerm, std::string fallback,
                        float captionSize, float timeSize);

/// Keeps every panel of a screen canvas (each child stretched over it) on the screen's safe area, so
/// what the panels place from their edges stays clear of cut-outs and banners.
void KeepPanelsInSafeArea(Engine::Transform& canvas);
/// A painted icon (see UI::Icons), tinted by `color`, keeping its square shape inside `placement`.
Engine::UI::Image* MakeIcon(Engine::World& world, std::string name, Engine::Transform* parent,
                            const Placement& placement, Icons::Icon icon, glm::vec4 color = Style::White);
/// The game's emblem (a gold carnival mask) of width `width`, centred at `position`.
Engine::GameObject* MakeEmblem(Engine::World& world, Engine::Transform* parent, glm::vec2 position,
                               float width);
/// A vertical scroll list named "List" filling `area` less 40 px at the sides, `top` and `bottom`: a mask,
/// a clear hit area so a drag anywhere scrolls it, and a "Content" column whose height follows its rows
/// (spaced `spacing` apart, each as wide as the list). Rows go under the returned list's content.
Engine::UI::ScrollRect* MakeScrollList(Engine::World& world, Engine::Transform* area, float top, float bottom,
                                       float spacing);

}  // namespace UI::Factory
