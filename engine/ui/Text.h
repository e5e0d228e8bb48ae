#pragma once
// A text in the UI: laid out inside its rectangle at `fontSize` (local units), wrapped at the
// rectangle's width unless `wrap` is off, shrunk down to `minFontSize` to fit when `bestFit` is on, with
// an optional outline drawn as four offset copies behind it.

#include <glm/vec4.hpp>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace Engine::UI {

class Text : public Graphic, public ILayoutElement {
public:
    // Serialised fields.
    std::string text;
    /// Line height in local units (the largest size under best fit).
    float fontSize = 36.0f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Breaks lines at the rectangle's width; off, a line runs past it.
    bool wrap = true;
    /// Shrinks the font (not below `minFontSize`) until the text fits the rectangle.
    bool bestFit = false;
    float minFontSize = 10.0f;
    /// Outline offset in local units (0: none).
    float outlineWidth = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

    /// The size of the text laid out at `fontSize`: unwrapped, or wrapped at `width` (> 0).
    glm::vec2 MeasureText(float width = 0.0f) const;

    void Populate(const GraphicDrawContext& context, std::vector<UiItem>& out) const override;

    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;
    bool HashLayoutInputs(UiStateHash& hash) const override;
};

}  // namespace Engine::UI
