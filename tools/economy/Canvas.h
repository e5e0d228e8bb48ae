#pragma once
// An RGBA picture to draw charts on: anti-aliased lines, rectangles, ring markers and one-line text in
// DejaVu Sans (regular and bold), rendered on the CPU with stb_truetype so the tool needs neither a
// window system nor GL. Everything is blended over what is already there and clipped to the picture.

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/render/Image.h"

namespace Economy {

enum class Align { Left, Center, Right };

class Canvas {
public:
    /// A `width` × `height` picture filled with `background`.
    Canvas(int width, int height, const glm::vec4& background);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    /// Reads both font files. When one cannot be read, writes one line naming it (and the Debian package
    /// fonts-dejavu-core) to stderr and returns false; text then draws nothing and measures zero.
    bool LoadFonts(const std::string& regularPath, const std::string& boldPath);

    /// The picture drawn so far.
    const Engine::Image& Picture() const { return _image; }
    int Width() const { return _image.width; }
    int Height() const { return _image.height; }

    /// Blends `color` (its alpha times `coverage`) over the pixel; outside the picture nothing happens.
    void Blend(int x, int y, const glm::vec4& color, float coverage = 1.0f);
    /// Fills the rectangle with its top-left corner at (x, y).
    void FillRect(int x, int y, int w, int h, const glm::vec4& color);
    /// A line `width` pixels thick with round ends, through pixel centres at the given coordinates.
    void Line(float x0, float y0, float x1, float y1, float width, const glm::vec4& color);
    /// A circle of `radius` filled with `fill`, its rim `width` pixels thick in `color`.
    void Ring(float cx, float cy, float radius, float width, const glm::vec4& color, const glm::vec4& fill);

    /// Width in pixels of one line of UTF-8 text at `pixelSize`.
    int TextWidth(std::string_view text, float pixelSize, bool bold = false) const;
    /// Height in pixels of a line of text at `pixelSize` (ascent plus descent).
    int TextHeight(float pixelSize) const;
    /// Draws one line of text with the top of its line box at `y`; `x` is its left edge, centre or right
    /// edge as `align` says.
    void Text(int x, int y, std::string_view text, float pixelSize, bool bold, const glm::vec4& color,
              Align align = Align::Left);
    /// Draws one line of text read from bottom to top (a quarter turn counter-clockwise), centred on
    /// (cx, cy).
    void TextUp(int cx, int cy, std::string_view text, float pixelSize, bool bold, const glm::vec4& color);

private:
    struct Fonts;
    struct Mask;
    Mask RenderMask(std::string_view text, float pixelSize, bool bold) const;

    Engine::Image _image;
    std::unique_ptr<Fonts> _fonts;
};

}  // namespace Economy
