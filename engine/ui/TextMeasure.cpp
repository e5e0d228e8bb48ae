/*
 * Measures UTF-8 text through an installed rasterizer or, without one, from the character table
 * below. `Measure` picks the path: rasterizer results are cached by size, weight, wrap width and
 * text, while the approximation is worked out afresh on each call. The approximation splits the
 * text into lines, decodes them into code points and adds up their advances. The UTF-8 helpers
 * share that decoder, so counts, offsets and approximate widths agree on what one character is.
 */
#include "engine/ui/TextMeasure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/TextRasterizer.h"

namespace Engine::UI {
namespace {

// Decodes one code point at `i` (advancing it); malformed bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    // Needs `i` < s.size(). Each path moves `i` on by at least one byte, so loops that decode to
    // the end finish even on malformed text.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    ++i;
    for (int k = 0; k < extra; ++k) {
        // A broken sequence ends before the byte that breaks it, and that byte is read afresh by
        // the next call. For the bytes E2 41, the first call returns U+FFFD with `i` at 1 and the
        // second returns 'A'.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        ++i;
    }
    return cp;
}

// Advance of one character in ems, after the widths of DejaVu Sans.
float Advance(char32_t c) {
    if (c == ' ') return 0.318f;
    if (c >= '0' && c <= '9') return 0.636f;
    if (c == 'i' || c == 'j' || c == 'l') return 0.278f;
    if (c == 'f' || c == 't' || c == 'r') return 0.39f;
    if (c == 'm' || c == 'w') return 0.92f;
    if (c == 'M' || c == 'W') return 0.92f;
    if (c == 'I' || c == 'J') return 0.3f;
    // The ranges come after the narrow and wide letters, which would otherwise get the general
    // width.
    if (c >= 'a' && c <= 'z') return 0.6f;
    if (c >= 'A' && c <= 'Z') return 0.7f;
    if (c == '.' || c == ',' || c == ':' || c == ';' || c == '!' || c == '\'' || c == '|') return 0.32f;
    if (c == '(' || c == ')' || c == '[' || c == ']' || c == '-') return 0.39f;
    if (c < 0x80) return 0.6f;
    return 0.7f;
}

// The pieces are views into `text`, which must outlive them. The loop runs one step past the end
// to push the last piece, so "a\n" gives "a" and an empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return lines;
}

}  // namespace

size_t Utf8Length(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size();) {
        NextCodePoint(text, i);
        ++n;
    }
    return n;
}

size_t Utf8Offset(std::string_view text, size_t index) {
    size_t i = 0;
    for (size_t n = 0; n < index && i < text.size(); ++n)
        NextCodePoint(text, i);
    return i;
}

TextMeasure::TextMeasure() = default;
TextMeasure::~TextMeasure() = default;

void TextMeasure::SetRasterizer(std::shared_ptr<TextRasterizer> rasterizer) {
    _rasterizer = std::move(rasterizer);
    // The key doesn't say which rasterizer measured an entry, so old sizes must go when it
    // changes.
    _cache.clear();
}

float TextMeasure::ApproximateWidth(std::string_view line, float fontSize, bool bold) {
    float ems = 0.0f;
    for (size_t i = 0; i < line.size();)
        ems += Advance(NextCodePoint(line, i));
    return ems * fontSize * (bold ? 1.1f : 1.0f);
}

glm::vec2 TextMeasure::Approximate(std::string_view text, float fontSize, bool bold, float wrapWidth) {
    if (text.empty() || !(fontSize > 0.0f)) return glm::vec2(0.0f);
    float widest = 0.0f;
    int lines = 0;
    const float space = ApproximateWidth(" ", fontSize, bold);
    for (std::string_view paragraph : SplitLines(text)) {
        if (wrapWidth <= 0.0f) {
            widest = std::max(widest, ApproximateWidth(paragraph, fontSize, bold));
            ++lines;
            continue;
        }
        // Greedy word wrap; a word wider than the line stands alone on its line.
        float current = -1.0f;
        // A negative `current` means no word is on the line yet. For "aa bb" at size 10, regular,
        // wrapped at 20: each word is 12 wide and 12 + 3.18 + 12 exceeds 20, so the result is two
        // lines, 12 wide and 23.4 high.
        size_t start = 0;
        for (size_t i = 0; i <= paragraph.size(); ++i) {
            if (i < paragraph.size() && paragraph[i] != ' ') continue;
            // Leading, trailing and repeated spaces form no word, so they add no width here,
            // unlike in unwrapped text.
            if (i > start) {
                const float word = ApproximateWidth(paragraph.substr(start, i - start), fontSize, bold);
                if (current < 0.0f) {
                    current = word;
                } else if (current + space + word <= wrapWidth) {
                    current += space + word;
                } else {
                    widest = std::max(widest, current);
                    ++lines;
                    current = word;
                }
            }
            start = i + 1;
        }
        // The last line is still open here. An empty paragraph leaves `current` at -1: it counts
        // as a line of width 0.
        widest = std::max(widest, std::max(current, 0.0f));
        ++lines;
    }
    return {widest, static_cast<float>(lines) * ApproximateLineHeight(fontSize)};
}

glm::vec2 TextMeasure::Measure(std::string_view text, float fontSize, bool bold, float wrapWidth) {
    if (text.empty() || !(fontSize > 0.0f)) return glm::vec2(0.0f);
    if (!_rasterizer) return Approximate(text, fontSize, bold, wrapWidth);
    std::string key;
    key.reserve(text.size() + 32);
    key.append(std::to_string(fontSize))
        .append(bold ? "b" : "r")
        .append(std::to_string(wrapWidth))
        .append("|");
    // The text goes last, after the separator, so its own characters can't be mistaken for the
    // numbers.
    key.append(text);
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;
    // Fonts come in whole pixel sizes: measure at the nearest and scale to the asked size.
    const int pixels = std::max(1, static_cast<int>(std::lround(fontSize)));
    // At size 8.25 the font is 8 pixels and `k` is 1.03125: a wrap width of 66 becomes 64, and a
    // measured width of 32 is returned as 33.
    const float k = fontSize / static_cast<float>(pixels);
    TextStyle style;
    style.pixelSize = pixels;
    style.bold = bold;
    // Clamped to 1 because 0 stands for unwrapped.
    style.wrapWidth = wrapWidth > 0.0f ? std::max(1, static_cast<int>(wrapWidth / k)) : 0;
    const glm::ivec2 size = _rasterizer->Measure(std::string(text), style);
    const glm::vec2 result = glm::vec2(size) * k;
    // Bounds the memory by dropping the whole cache, not single entries.
    if (_cache.size() > 4096) _cache.clear();
    _cache.emplace(std::move(key), result);
    return result;
}

float TextMeasure::LineHeight(float fontSize, bool bold) {
    if (!_rasterizer || !(fontSize > 0.0f)) return ApproximateLineHeight(fontSize);
    const int pixels = std::max(1, static_cast<int>(std::lround(fontSize)));
    return static_cast<float>(_rasterizer->LineHeight(pixels, bold)) * fontSize / static_cast<float>(pixels);
}

}  // namespace Engine::UI
