#pragma once
// Text measuring for layout (preferred sizes of texts, caret positions). With a rasterizer installed
// (the windowed game installs the one that draws the text) sizes are the real ones; without one (a
// headless World has no fonts loaded) a fixed per-character table that approximates the game's font is
// used, so layouts are the same on every machine.

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/World.h"

namespace Engine {
class TextRasterizer;
}

namespace Engine::UI {

class TextMeasure : public Service {
public:
    TextMeasure();
    ~TextMeasure() override;

    /// Measures with `rasterizer` from now on; null returns to the approximation.
    void SetRasterizer(std::shared_ptr<TextRasterizer> rasterizer);
    bool HasRasterizer() const { return _rasterizer != nullptr; }

    /// Size of `text` at `fontSize`: the widest line by the number of lines × line height. Lines break
    /// at '\n' and, when `wrapWidth` > 0, between words to stay within it.
    glm::vec2 Measure(std::string_view text, float fontSize, bool bold, float wrapWidth = 0.0f);
    /// Distance between two baselines.
    float LineHeight(float fontSize, bool bold);

    /// The approximation alone (deterministic).
    static glm::vec2 Approximate(std::string_view text, float fontSize, bool bold, float wrapWidth = 0.0f);
    /// Advance of one line of text in the approximation.
    static float ApproximateWidth(std::string_view line, float fontSize, bool bold);
    /// Line height in the approximation.
    static float ApproximateLineHeight(float fontSize) { return fontSize * 1.17f; }

    /// The World's text measure.
    static TextMeasure& Of(World& world) { return world.Get<TextMeasure>(); }

private:
    std::shared_ptr<TextRasterizer> _rasterizer;
    std::unordered_map<std::string, glm::vec2> _cache;
};

/// Number of code points of UTF-8 `text`.
size_t Utf8Length(std::string_view text);
/// Byte offset of code point `index` (the text's size when past the end).
size_t Utf8Offset(std::string_view text, size_t index);

}  // namespace Engine::UI
