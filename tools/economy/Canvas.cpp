/*
 * Software drawing on an RGBA image, where each shape works out a coverage per pixel and hands it
 * to Blend, the one place that clips and writes pixels. Text takes a longer path: UTF-8 is decoded
 * to code points, the glyphs are rasterized into a Mask of coverages, and Text or TextUp blends
 * that mask upright or turned. LoadFonts has to succeed before text is measured or drawn; until
 * then the measures are zero and the masks empty, while shapes work without fonts.
 */
#include "tools/economy/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

// The font rasterizer is private to this file; its own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace Economy {

// Each info keeps a raw pointer into the data of its own face, so data must not be changed or
// freed while info is in use, and a copied Face would still point at the buffer of the original.
struct Canvas::Fonts {
    struct Face {
        std::vector<unsigned char> data;
        stbtt_fontinfo info{};
    };
    Face faces[2];  // regular, bold

    const Face& Get(bool bold) const { return faces[bold ? 1 : 0]; }
};

// Coverage of a rendered line of text, 0..1 per pixel, rows from the top.
struct Canvas::Mask {
    int width = 0;
    int height = 0;
    std::vector<float> coverage;
};

namespace {

// The next code point of UTF-8 text; a malformed byte reads as '?'.
uint32_t NextCodePoint(std::string_view text, size_t& i) {
    // The cast avoids sign extension: char may be signed, and a lead byte such as 0xC3 would then
    // fail the range tests below.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    // Needs i < text.size(). The lead byte is consumed here, so each call advances by at least one
    // byte and the loop in CodePoints ends.
    const unsigned char lead = byte(i++);
    int extra = 0;
    uint32_t cp = lead;
    if (lead >= 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else if (lead >= 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0x80) {
        return '?';
    }
    for (int k = 0; k < extra; ++k) {
        // On a missing or wrong continuation byte, i stays where it is and that byte is read
        // afresh as the next lead: C3 41 gives '?' and then 'A'.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return '?';
        // Each continuation byte adds six bits: for "×", stored as C3 97, cp starts as 0x03 and
        // becomes (0x03 << 6) | 0x17 = 0xD7.
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

std::vector<uint32_t> CodePoints(std::string_view text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();)
        out.push_back(NextCodePoint(text, i));
    return out;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Distance from (px, py) to the segment (x0, y0)-(x1, y1).
float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float len2 = dx * dx + dy * dy;
    // t is the position of the nearest point along the segment, 0 at the start and 1 at the end
    // after clamping, which is what rounds the line ends. A zero-length segment keeps t at 0
    // instead of dividing by zero, so it measures the distance to a point.
    float t = len2 > 0.0f ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0.0f;
    t = Clamp01(t);
    const float ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

Canvas::Canvas(int width, int height, const glm::vec4& background)
    : _image(Engine::Image::Filled(width, height, background)) {}

// Defined here because the unique_ptr member needs the complete Fonts type to delete it, and the
// header only declares that type.
Canvas::~Canvas() = default;

bool Canvas::LoadFonts(const std::string& regularPath, const std::string& boldPath) {
    // Both faces are loaded into a local object that replaces _fonts only at the end, so a failure
    // on either file leaves the member as it was.
    auto fonts = std::make_unique<Fonts>();
    const std::string paths[2] = {regularPath, boldPath};
    for (int k = 0; k < 2; ++k) {
        std::ifstream file(paths[k], std::ios::binary);
        Fonts::Face& face = fonts->faces[k];
        face.data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        // A file that cannot be opened leaves data empty; the offset of -1 then skips
        // stbtt_InitFont through the short circuit below. Index 0 picks the first font in the
        // file.
        const int offset = face.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face.data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face.info, face.data.data(), offset)) {
            std::cerr << "economy: cannot read the font '" << paths[k]
                      << "' (install the Debian package fonts-dejavu-core); the charts get no text\n";
            return false;
        }
    }
    // Only the pointer moves. The faces stay at their heap address, so the pointers inside both
    // info objects remain valid.
    _fonts = std::move(fonts);
    return true;
}

void Canvas::Blend(int x, int y, const glm::vec4& color, float coverage) {
    if (x < 0 || y < 0 || x >= _image.width || y >= _image.height) return;
    // Opacity and coverage multiply into one weight: opaque black at coverage 0.5 over a white
    // channel gives 0 * 0.5 + 255 * 0.5 = 127.5, stored as 128.
    const float a = Clamp01(color.a * coverage);
    if (a <= 0.0f) return;
    uint8_t* p = &_image.pixels[(static_cast<size_t>(y) * _image.width + x) * 4];
    for (int c = 0; c < 3; ++c) {
        const float src = Clamp01(color[c]) * 255.0f;
        p[c] = static_cast<uint8_t>(std::lround(src * a + p[c] * (1.0f - a)));
    }
    // Over an opaque pixel the alpha stays 255 whatever the weight, since 255a + 255(1 - a) = 255.
    p[3] = static_cast<uint8_t>(std::lround(255.0f * a + p[3] * (1.0f - a)));
}

void Canvas::FillRect(int x, int y, int w, int h, const glm::vec4& color) {
    // The loops are clipped up front so that an oversized rectangle costs no steps outside the
    // picture. The right and bottom edges are exclusive, and a zero or negative size draws
    // nothing.
    for (int yy = std::max(0, y); yy < std::min(_image.height, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(_image.width, x + w); ++xx)
            Blend(xx, yy, color);
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, const glm::vec4& color) {
    // Widths below one pixel are drawn as one pixel, so thin lines do not fade away.
    const float r = std::max(0.5f, width * 0.5f);
    // The box reaches r + 1 past the end points because coverage only drops to zero at distance r
    // + 0.5; a tighter box would cut off the soft edge.
    const int minX = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - r - 1)));
    const int maxX = std::min(_image.width - 1, static_cast<int>(std::ceil(std::max(x0, x1) + r + 1)));
    const int minY = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - r - 1)));
    const int maxY = std::min(_image.height - 1, static_cast<int>(std::ceil(std::max(y0, y1) + r + 1)));
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            const float d = SegmentDistance(static_cast<float>(x), static_cast<float>(y), x0, y0, x1, y1);
            // The edge fades over one pixel: for width 1, r is 0.5, so a pixel centre on the line
            // gets 1, one at distance 0.5 gets 0.5 and one at distance 1 gets 0.
            const float coverage = Clamp01(r + 0.5f - d);
            if (coverage > 0.0f) Blend(x, y, color, coverage);
        }
}

void Canvas::Ring(float cx, float cy, float radius, float width, const glm::vec4& color,
                  const glm::vec4& fill) {
    // The extra pixel makes up for truncating the centre to whole pixels below. With radius 4 and
    // width 1.8, reach is 7, while the rim fades out 5.4 from the centre.
    const int reach = static_cast<int>(std::ceil(radius + width)) + 1;
    for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y)
        for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
            const float d = std::hypot(x - cx, y - cy);
            // The disc goes first so that the rim covers its soft edge. The rim is centred on the
            // radius, half of it inside and half outside.
            Blend(x, y, fill, Clamp01(radius + 0.5f - d));
            Blend(x, y, color, Clamp01(width * 0.5f + 0.5f - std::abs(d - radius)));
        }
}

int Canvas::TextWidth(std::string_view text, float pixelSize, bool bold) const {
    if (!_fonts) return 0;
    const stbtt_fontinfo& font = _fonts->Get(bold).info;
    const float scale = stbtt_ScaleForPixelHeight(&font, pixelSize);
    const std::vector<uint32_t> cps = CodePoints(text);
    // This pen walk must stay the same as the one in RenderMask, which sizes its mask from this
    // result. The pen stays fractional and is rounded up once at the end, so rounding errors do
    // not add up over the glyphs.
    float pen = 0.0f;
    for (size_t k = 0; k < cps.size(); ++k) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&font, static_cast<int>(cps[k]), &advance, &lsb);
        pen += advance * scale;
        if (k + 1 < cps.size())
            pen += scale * stbtt_GetCodepointKernAdvance(&font, static_cast<int>(cps[k]),
                                                         static_cast<int>(cps[k + 1]));
    }
    return static_cast<int>(std::ceil(pen));
}

int Canvas::TextHeight(float pixelSize) const {
    if (!_fonts) return 0;
    const stbtt_fontinfo& font = _fonts->Get(false).info;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    // stb_truetype reports descent as a negative number, so subtracting it adds the part below the
    // baseline. The regular face is measured for bold text too, which gives both the same line
    // height.
    return static_cast<int>(std::ceil((ascent - descent) * stbtt_ScaleForPixelHeight(&font, pixelSize)));
}

Canvas::Mask Canvas::RenderMask(std::string_view text, float pixelSize, bool bold) const {
    Mask mask;
    // The default mask is 0 by 0, so the loops in Text and TextUp do nothing with it.
    if (!_fonts || text.empty()) return mask;
    const stbtt_fontinfo& font = _fonts->Get(bold).info;
    const float scale = stbtt_ScaleForPixelHeight(&font, pixelSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    const int baseline = static_cast<int>(std::lround(ascent * scale));
    // The spare columns and row leave room for glyph edges that reach slightly past the advance or
    // the line height.
    mask.width = TextWidth(text, pixelSize, bold) + 2;
    mask.height = TextHeight(pixelSize) + 1;
    mask.coverage.assign(static_cast<size_t>(mask.width) * mask.height, 0.0f);

    const std::vector<uint32_t> cps = CodePoints(text);
    std::vector<unsigned char> glyph;
    float pen = 0.0f;
    for (size_t k = 0; k < cps.size(); ++k) {
        const int cp = static_cast<int>(cps[k]);
        // The fraction of the pen goes to the rasterizer and the whole part to ox: a pen of 12.25
        // gives a shift of 0.25 and column 12. Without it the letter spacing would look uneven.
        const float shift = pen - std::floor(pen);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(&font, cp, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        // A glyph with no outline, such as a space, has an empty box; it draws nothing but still
        // moves the pen below.
        if (gw > 0 && gh > 0) {
            glyph.assign(static_cast<size_t>(gw) * gh, 0);
            stbtt_MakeCodepointBitmapSubpixel(&font, glyph.data(), gw, gh, gw, scale, scale, shift, 0.0f, cp);
            // y0 is counted from the baseline and is negative above it, so adding the baseline
            // gives a row from the top of the mask.
            const int ox = static_cast<int>(std::floor(pen)) + x0, oy = baseline + y0;
            for (int gy = 0; gy < gh; ++gy)
                for (int gx = 0; gx < gw; ++gx) {
                    const int mx = ox + gx, my = oy + gy;
                    // Parts of a glyph outside the mask are dropped, including any overhang to the
                    // left of the first letter.
                    if (mx < 0 || my < 0 || mx >= mask.width || my >= mask.height) continue;
                    float& c = mask.coverage[static_cast<size_t>(my) * mask.width + mx];
                    // Boxes of neighbouring glyphs can overlap; keeping the larger coverage stops
                    // one from erasing the other and holds the value within 0 to 1.
                    c = std::max(c, glyph[static_cast<size_t>(gy) * gw + gx] / 255.0f);
                }
        }
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&font, cp, &advance, &lsb);
        pen += advance * scale;
        if (k + 1 < cps.size())
            pen += scale * stbtt_GetCodepointKernAdvance(&font, cp, static_cast<int>(cps[k + 1]));
    }
    return mask;
}

void Canvas::Text(int x, int y, std::string_view text, float pixelSize, bool bold, const glm::vec4& color,
                  Align align) {
    const Mask mask = RenderMask(text, pixelSize, bold);
    // The mask width includes its two spare columns, so right-aligned ink ends slightly left of x.
    if (align == Align::Center)
        x -= mask.width / 2;
    else if (align == Align::Right)
        x -= mask.width;
    for (int my = 0; my < mask.height; ++my)
        for (int mx = 0; mx < mask.width; ++mx)
            Blend(x + mx, y + my, color, mask.coverage[static_cast<size_t>(my) * mask.width + mx]);
}

void Canvas::TextUp(int cx, int cy, std::string_view text, float pixelSize, bool bold,
                    const glm::vec4& color) {
    const Mask mask = RenderMask(text, pixelSize, bold);
    // Mask column mx lands on picture row (bottom - mx); mask row my on picture column (left + my).
    const int left = cx - mask.height / 2, bottom = cy + mask.width / 2;
    for (int my = 0; my < mask.height; ++my)
        for (int mx = 0; mx < mask.width; ++mx)
            Blend(left + my, bottom - mx, color, mask.coverage[static_cast<size_t>(my) * mask.width + mx]);
}

}  // namespace Economy
