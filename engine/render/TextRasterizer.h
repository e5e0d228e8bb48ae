#pragma once
// Turns strings into pictures with the game's two faces, and measures them the same way: the body face
// (DejaVu Sans) for running text, and the display face (Comfortaa Bold, a bold rounded face) for every
// bold text: titles, buttons and numbers. Lines break at '\n' and, when a wrap width is given, between words.
// Implemented with SDL_ttf in the platform library (SdlText.cpp).

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

/// Where the fonts are looked for unless other paths are given.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDefaultBoldFontPath = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
/// The bold face used when the display face cannot be opened.
inline constexpr const char* kFallbackBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// What to draw and how.
struct TextStyle {
    int pixelSize = 32;  ///< the font size in pixels
    bool bold = false;
    HorizontalAlignment alignment = HorizontalAlignment::Center;
    int wrapWidth = 0;  ///< break lines to fit this many pixels (0: only at '\n')
    int outline = 0;    ///< outline thickness in pixels (0 none)
    glm::vec4 color{1.0f};
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

class TextRasterizer {
public:
    /// Opens both fonts. A bold face that cannot be opened is replaced by DejaVu Sans Bold, with one
    /// logged line naming the file (and the Debian package fonts-comfortaa); when the regular face or
    /// the fallback cannot be opened, logs one line naming the file (and fonts-dejavu-core) and returns
    /// null.
    static std::unique_ptr<TextRasterizer> Create(const std::string& regularPath = kDefaultFontPath,
                                                  const std::string& boldPath = kDefaultBoldFontPath);
    virtual ~TextRasterizer() = default;

    /// Size in pixels of the laid-out text (width of the widest line, lines × line height).
    virtual glm::ivec2 Measure(const std::string& text, const TextStyle& style) = 0;
    /// Draws the text into a tightly sized RGBA picture (transparent background). An empty string
    /// gives an empty image.
    virtual Image Rasterize(const std::string& text, const TextStyle& style) = 0;
    /// The distance between two baselines at `pixelSize`.
    virtual int LineHeight(int pixelSize, bool bold) = 0;
};

}  // namespace Engine
