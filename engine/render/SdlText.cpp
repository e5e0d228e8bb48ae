/*
 * Lays out UTF-8 text, measures it and draws it with SDL_ttf into straight-alpha RGBA pictures in
 * CPU memory. Measure and Rasterize start the same way: FaceFor picks one face for the whole text,
 * Font opens it or finds it in the cache, Layout cuts the text into lines and LineWidth sizes
 * them. Rasterize then sends each non-empty line through DrawLine and Draw, outline before fill.
 * The methods share the font cache; Create starts SDL_ttf before the object exists, and the
 * destructor stops it after closing the fonts.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/TextRasterizer.h"

namespace Engine {
namespace {

// Upper limit that Font puts on a requested size; the cache key holds the limited size, so 600 and
// 512 share one font.
constexpr int kMaxPixelSize = 512;
// The display face's own space is so narrow that "LEVEL 1" reads as one word; its spaces are widened
// by this share of the pixel size.
constexpr float kDisplayWordGap = 0.2f;

class SdlTextRasterizer final : public TextRasterizer {
public:
    // The order of the paths must match kRegular, kDisplay and kSymbolBold, which index this
    // array.
    SdlTextRasterizer(std::string regular, std::string bold)
        : _paths{std::move(regular), std::move(bold), kFallbackBoldFontPath} {}

    // Fonts have to be closed while SDL_ttf is still running, so TTF_Quit comes last. It balances
    // the TTF_Init in Create, also when Check fails and Create drops the object.
    ~SdlTextRasterizer() override {
        for (auto& [key, font] : _fonts)
            TTF_CloseFont(font);
        TTF_Quit();
    }

    // Opens one font of each face to prove the files are usable; a missing display face falls back to
    // the body family's bold.
    bool Check() {
        // Font does not cache a failed open, so after the path is swapped the next request for the
        // display face tries the fallback file.
        if (!Font(16, kDisplay, 0) && _paths[kDisplay] != kFallbackBoldFontPath) {
            Log::Error("Text: cannot open the display font '", _paths[1], "': ", TTF_GetError(),
                       " (install the Debian package fonts-comfortaa); using DejaVu Sans Bold");
            _paths[kDisplay] = kFallbackBoldFontPath;
        }
        // The loop counter doubles as the index into _paths: 0 is the regular face and 1 the
        // display face, which by now may point at the fallback.
        for (int bold = 0; bold < 2; ++bold) {
            if (!Font(16, bold != 0 ? kDisplay : kRegular, 0)) {
                Log::Error("Text: cannot open the font '", _paths[bold], "': ", TTF_GetError(),
                           " (install the Debian package fonts-dejavu-core)");
                return false;
            }
        }
        return true;
    }

    // Adds up sizes without rendering. The outline adds its thickness on both sides, once around
    // the whole block and not once per line.
    glm::ivec2 Measure(const std::string& text, const TextStyle& style) override {
        const int face = FaceFor(text, style.bold);
        TTF_Font* font = Font(style.pixelSize, face, 0);
        if (!font || text.empty()) return {0, 0};
        const int gap = WordGap(face, style.pixelSize);
        const std::vector<std::string> lines = Layout(font, text, style.wrapWidth, gap);
        int width = 0;
        for (const std::string& line : lines)
            width = std::max(width, LineWidth(font, line, gap));
        const int outline = std::max(0, style.outline);
        return {width + 2 * outline, static_cast<int>(lines.size()) * TTF_FontLineSkip(font) + 2 * outline};
    }

    Image Rasterize(const std::string& text, const TextStyle& style) override {
        // The face is chosen from the whole text, so one missing symbol moves all of its lines to
        // the other bold face and the lines keep a common height.
        const int face = FaceFor(text, style.bold);
        TTF_Font* font = Font(style.pixelSize, face, 0);
        if (!font || text.empty()) return {};
        const int outline = std::max(0, style.outline);
        const int gap = WordGap(face, style.pixelSize);
        const std::vector<std::string> lines = Layout(font, text, style.wrapWidth, gap);
        std::vector<int> widths;
        int width = 0;
        for (const std::string& line : lines) {
            widths.push_back(LineWidth(font, line, gap));
            width = std::max(width, widths.back());
        }
        const int skip = TTF_FontLineSkip(font);
        Image image;
        // Text made only of line breaks has width 0; the lower limit of 1 still gives a picture
        // with a pixel in it.
        image.width = std::max(1, width + 2 * outline);
        image.height = std::max(1, static_cast<int>(lines.size()) * skip + 2 * outline);
        image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
        // If the outlined font cannot be opened, the text is drawn with its fill alone, while the
        // picture keeps the outline's margin.
        TTF_Font* outlineFont = outline > 0 ? Font(style.pixelSize, face, outline) : nullptr;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty()) continue;
            int x = 0;
            if (style.alignment == HorizontalAlignment::Center)
                x = (width - widths[i]) / 2;
            else if (style.alignment == HorizontalAlignment::Right)
                x = width - widths[i];
            const int y = static_cast<int>(i) * skip;
            // The outline goes first so that the fill covers its middle. Outlined glyphs reach out
            // by the outline on each side, so the fill is shifted by that amount to sit in their
            // centre.
            if (outlineFont) DrawLine(image, outlineFont, font, lines[i], style.outlineColor, x, y, gap);
            DrawLine(image, font, font, lines[i], style.color, x + outline, y + outline, gap);
        }
        return image;
    }

    // Bold means the display face here; text that FaceFor sends to kSymbolBold is spaced by that
    // font's own line skip instead.
    int LineHeight(int pixelSize, bool bold) override {
        TTF_Font* font = Font(pixelSize, bold ? kDisplay : kRegular, 0);
        return font ? TTF_FontLineSkip(font) : 0;
    }

private:
    // The faces: the body face, the display face for bold text, and the body family's bold for bold text
    // that holds a character the display face has not (symbols such as stars and ticks).
    static constexpr int kRegular = 0, kDisplay = 1, kSymbolBold = 2;

    // Decodes the text as UTF-8 and asks the display font for each non-ASCII character. The first
    // one it lacks selects kSymbolBold, provided that font opens; otherwise the display face
    // stays. ASCII is not looked up.
    int FaceFor(const std::string& text, bool bold) {
        if (!bold) return kRegular;
        TTF_Font* display = Font(16, kDisplay, 0);
        if (!display) return kDisplay;
        for (size_t i = 0; i < text.size();) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            if (c >= 0x80 && i + static_cast<size_t>(length) <= text.size()) {
                // The mask keeps the payload bits of the lead byte, and each following byte adds
                // six. For E2 98 85: 0xE2 & 0x0F = 2, then 0x98, then 0x2605, a star.
                uint32_t code = c & (0xFF >> (length + 1));
                for (int k = 1; k < length; ++k)
                    code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
                if (!TTF_GlyphIsProvided32(display, code))
                    return Font(16, kSymbolBold, 0) ? kSymbolBold : kDisplay;
            }
            i += static_cast<size_t>(length);
        }
        return kDisplay;
    }

    // Returns a font owned by the cache, so callers must not close it. The outline is a setting of
    // the TTF_Font itself, which is why it is part of the key: outline and fill need two separate
    // fonts. Null means the file could not be opened.
    TTF_Font* Font(int pixelSize, int face, int outline) {
        pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
        const auto key = std::make_tuple(pixelSize, face, outline);
        auto it = _fonts.find(key);
        if (it != _fonts.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(_paths[face].c_str(), pixelSize);
        if (!font) return nullptr;
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(font, outline);
        _fonts.emplace(key, font);
        return font;
    }

    // The pixels added to every space of `face` at `pixelSize`.
    static int WordGap(int face, int pixelSize) {
        // At 32 pixels the display face gets 32 × 0.2 = 6.4, rounded to 6 extra pixels per space.
        // DrawLine and LineWidth must be given the same gap, or words run outside the measured
        // width.
        return face == kDisplay ? static_cast<int>(std::lround(pixelSize * kDisplayWordGap)) : 0;
    }

    static int LineWidth(TTF_Font* font, const std::string& line, int gap) {
        if (line.empty()) return 0;
        int w = 0, h = 0;
        TTF_SizeUTF8(font, line.c_str(), &w, &h);
        return w + gap * static_cast<int>(std::count(line.begin(), line.end(), ' '));
    }

    // Draws a line with `font` word by word so that every space is `gap` pixels wider than the font's
    // own; each word starts where `plain` (the font without outline, so that an outline pass and the
    // fill pass line up) places it, moved right by the gaps before it.
    static void DrawLine(Image& image, TTF_Font* font, TTF_Font* plain, const std::string& line,
                         const glm::vec4& color, int x, int y, int gap) {
        if (gap == 0 || line.find(' ') == std::string::npos) {
            Draw(image, font, line, color, x, y);
            return;
        }
        // Empty words from doubled, leading or trailing spaces draw nothing but still count as
        // gaps. In "A B C" with a gap of 6, C starts at the plain width of "A B " plus 12.
        size_t start = 0;
        int spaces = 0;
        while (start <= line.size()) {
            const size_t end = std::min(line.find(' ', start), line.size());
            if (end > start) {
                int offset = 0, h = 0;
                if (start > 0) TTF_SizeUTF8(plain, line.substr(0, start).c_str(), &offset, &h);
                Draw(image, font, line.substr(start, end - start), color, x + offset + spaces * gap, y);
            }
            if (end == line.size()) break;
            ++spaces;
            start = end + 1;
        }
    }

    // Splits at '\n' and, with a wrap width, greedily between words; a word wider than the width is
    // broken between characters.
    static std::vector<std::string> Layout(TTF_Font* font, const std::string& text, int wrapWidth, int gap) {
        // Every '\n' ends a line, so "a\n" gives "a" and an empty line, which still takes up
        // height. A '\r' before the break is dropped.
        std::vector<std::string> lines;
        size_t start = 0;
        while (true) {
            const size_t end = text.find('\n', start);
            std::string paragraph =
                text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
            if (wrapWidth <= 0)
                lines.push_back(std::move(paragraph));
            else
                Wrap(font, paragraph, wrapWidth, gap, lines);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }

    // Appends at least one line for each paragraph, so blank lines survive wrapping. Words join
    // the current line while the joined text fits: if "aa bb" fits and "aa bb cc" does not, the
    // result is "aa bb" and "cc". Leading spaces vanish, because an empty line takes the next word
    // without a separator.
    static void Wrap(TTF_Font* font, const std::string& paragraph, int wrapWidth, int gap,
                     std::vector<std::string>& lines) {
        std::string line;
        size_t i = 0;
        bool any = false;
        while (i <= paragraph.size()) {
            const size_t space = paragraph.find(' ', i);
            const std::string word =
                paragraph.substr(i, space == std::string::npos ? std::string::npos : space - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (LineWidth(font, candidate, gap) <= wrapWidth || (line.empty() && word.empty())) {
                line = candidate;
            } else {
                if (!line.empty()) {
                    lines.push_back(line);
                    any = true;
                }
                line = word;
                // Break a word that alone is too wide between UTF-8 characters.
                while (LineWidth(font, line, gap) > wrapWidth && line.size() > 1) {
                    // Steps back one whole character at a time, skipping continuation bytes
                    // (10xxxxxx), until the piece fits. A single-byte first character is split off
                    // even if it is too wide, so the loop moves forward.
                    size_t cut = line.size();
                    do {
                        do
                            --cut;
                        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80);
                    } while (cut > 1 && LineWidth(font, line.substr(0, cut), gap) > wrapWidth);
                    // Reached when the first character has several bytes and is too wide alone;
                    // the rest then stays one line, since cutting at 0 would repeat forever.
                    if (cut == 0) break;
                    lines.push_back(line.substr(0, cut));
                    any = true;
                    line = line.substr(cut);
                }
            }
            if (space == std::string::npos) break;
            i = space + 1;
        }
        if (!line.empty() || !any) lines.push_back(line);
    }

    // Composites one rendered line onto the picture with the "over" operator (straight alpha).
    static void Draw(Image& image, TTF_Font* font, const std::string& line, const glm::vec4& color, int x,
                     int y) {
        // Rendering in white leaves the glyph's coverage in the alpha channel; the wanted colour
        // comes in during blending.
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), white);
        if (!rendered) return;
        // RGBA32 means the bytes lie in memory as R, G, B, A on any machine, so alpha is at offset
        // 3. Rows are stepped by pitch because they may be padded.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!surface) return;
        SDL_LockSurface(surface);
        const float cr = std::clamp(color.r, 0.0f, 1.0f), cg = std::clamp(color.g, 0.0f, 1.0f),
                    cb = std::clamp(color.b, 0.0f, 1.0f), ca = std::clamp(color.a, 0.0f, 1.0f);
        for (int row = 0; row < surface->h; ++row) {
            const int ty = y + row;
            if (ty < 0 || ty >= image.height) continue;
            const auto* src =
                static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(row) * surface->pitch;
            for (int col = 0; col < surface->w; ++col) {
                const int tx = x + col;
                if (tx < 0 || tx >= image.width) continue;
                const float sa = src[col * 4 + 3] / 255.0f * ca;
                // Skipping empty pixels also keeps the division by oa below valid, since oa is at
                // least sa.
                if (sa <= 0.0f) continue;
                uint8_t* dst = &image.pixels[(static_cast<size_t>(ty) * image.width + tx) * 4];
                const float da = dst[3] / 255.0f;
                const float oa = sa + da * (1.0f - sa);
                // Weighs both colours by alpha and divides by the resulting alpha. On a
                // transparent pixel the text colour comes out unchanged; white at 0.5 over opaque
                // black gives 0.5 × 255 + 0.5 = 128.
                auto mix = [&](float s, uint8_t d) {
                    return static_cast<uint8_t>(
                        std::clamp((s * sa + d / 255.0f * da * (1.0f - sa)) / oa, 0.0f, 1.0f) * 255.0f +
                        0.5f);
                };
                dst[0] = mix(cr, dst[0]);
                dst[1] = mix(cg, dst[1]);
                dst[2] = mix(cb, dst[2]);
                dst[3] = static_cast<uint8_t>(oa * 255.0f + 0.5f);
            }
        }
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
    }

    // Indexed by face; Check may replace the display entry.
    std::string _paths[3];
    // Owns the open fonts, keyed by limited pixel size, face and outline.
    std::map<std::tuple<int, int, int>, TTF_Font*> _fonts;
};

}  // namespace

std::unique_ptr<TextRasterizer> TextRasterizer::Create(const std::string& regularPath,
                                                       const std::string& boldPath) {
    // SDL_ttf must run before any font is opened. A failed start returns before the rasterizer is
    // made, so its destructor does not call TTF_Quit.
    if (TTF_Init() != 0) {
        Log::Error("Text: SDL_ttf cannot start: ", TTF_GetError());
        return nullptr;
    }
    auto rasterizer = std::make_unique<SdlTextRasterizer>(regularPath, boldPath);
    if (!rasterizer->Check()) return nullptr;
    return rasterizer;
}

}  // namespace Engine
