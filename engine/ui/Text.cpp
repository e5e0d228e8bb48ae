/*
 * Measures a text for the layout pass and turns it into draw items. Both preferred sizes go
 * through MeasureText at the authored font size, so best fit and the context's text scale affect
 * only drawing. Populate fills one item, copies it for the outline, then appends the text itself
 * last.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasure.h"

MM_REFLECT(Engine::UI::Text, "Text") {
    using T = Engine::UI::Text;
    type.Base<Engine::UI::Graphic>()
        .Field("text", &T::text)
        .Field("fontSize", &T::fontSize)
        .Field("bold", &T::bold)
        .Field("alignment", &T::alignment)
        .Field("wrap", &T::wrap)
        .Field("bestFit", &T::bestFit)
        .Field("minFontSize", &T::minFontSize)
        .Field("outlineWidth", &T::outlineWidth)
        .Field("outlineColor", &T::outlineColor);
}

namespace Engine::UI {

glm::vec2 Text::MeasureText(float width) const {
    return TextMeasure::Of(GetWorld()).Measure(text, fontSize, bold, width);
}

float Text::PreferredWidth() const {
    return MeasureText(0.0f).x;
}

// A wrapped height depends on the rectangle's current width, so the width must be settled before
// this is asked. Width 0 means unwrapped.
float Text::PreferredHeight() const {
    float width = 0.0f;
    if (wrap)
        if (const RectTransform* rt = GetRectTransform()) width = rt->GetRect().width;
    return MeasureText(width).y;
}

void Text::Populate(const GraphicDrawContext& context, std::vector<UiItem>& out) const {
    // Written as a negated comparison so that a NaN size is rejected too.
    if (text.empty() || !(fontSize > 0.0f)) return;
    const glm::vec4 c = DrawColor(context.alpha);
    // Fully transparent text also drops its outline.
    if (c.a <= 0.0f) return;
    UiItem item;
    item.kind = UiItemKind::Text;
    context.Apply(item);
    item.rect = context.rect.ToScreen();
    item.text = text;
    item.fontSize = fontSize;
    item.bold = bold;
    const float column = AnchorFractionX(alignment), row = AnchorFractionFromTop(alignment);
    // Exact float comparison works here because the fractions are exactly 0, 0.5 or 1.
    item.alignment = column == 0.0f   ? HorizontalAlignment::Left
                     : column == 1.0f ? HorizontalAlignment::Right
                                      : HorizontalAlignment::Center;
    item.verticalAlignment = row == 0.0f   ? VerticalAlignment::Top
                             : row == 1.0f ? VerticalAlignment::Bottom
                                           : VerticalAlignment::Middle;
    item.wrap = wrap;
    item.bestFit = bestFit;
    // Keeps the lower limit from exceeding the authored size.
    item.minFontSize = std::min(minFontSize, fontSize);
    if (context.textScale > 1.0f) {
        // Larger, but shrunk back (down to the authored size, or below it as authored) to fit the box.
        item.fontSize = fontSize * context.textScale;
        // With size 36 and scale 1.5 the text starts at 54 and shrinks no further than 36; with
        // best fit on, minFontSize stays the limit.
        if (!bestFit) item.minFontSize = fontSize;
        item.bestFit = true;
    }
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        // Four copies offset diagonally behind the text make the outline.
        glm::vec4 oc = outlineColor * Tint();
        oc.a *= context.alpha;
        const float d = outlineWidth;
        const glm::vec2 offsets[4] = {{d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (const glm::vec2& o : offsets) {
            UiItem copy = item;
            copy.color = oc;
            copy.rect.x += o.x;
            copy.rect.y += o.y;
            out.push_back(std::move(copy));
        }
    }
    item.color = c;
    out.push_back(std::move(item));
}

// The outline colour is left out because it affects only drawing, not size.
bool Text::HashLayoutInputs(UiStateHash& hash) const {
    hash.Add(std::string_view(text));
    hash.Add(fontSize);
    hash.Add(bold);
    hash.Add(alignment);
    hash.Add(wrap);
    hash.Add(bestFit);
    hash.Add(minFontSize);
    hash.Add(outlineWidth);
    return true;
}

}  // namespace Engine::UI
