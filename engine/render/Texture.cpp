/*
 * Holds a CPU picture with its sampling settings and builds procedural patterns pixel by pixel.
 * Each texture gets a process-wide id once, and the setters raise its version so that a cached
 * copy can be seen to be out of date. The generators first force their sizes into a usable range,
 * then fill an Image, wrap it in a Texture with the filter and wrap mode that suit the pattern,
 * and name it.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Log.h"

namespace Engine {

// The atomic counter gives different ids to textures made on different threads at once. It starts
// at 1.
uint64_t Texture::NextId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

// An empty picture is replaced by a white pixel, so a texture starts with something to sample.
Texture::Texture(Image image, TextureFilter filter, TextureWrap wrap)
    : _id(NextId()), _image(std::move(image)), _filter(filter), _wrap(wrap) {
    if (_image.Empty()) {
        Log::Error("Texture: empty image; using one white pixel");
        _image = Image::Filled(1, 1, glm::vec4(1.0f));
    }
}

// A refused picture leaves the version alone, so no needless refresh follows. The id stays the
// same in either case.
void Texture::SetImage(Image image) {
    if (image.Empty()) {
        Log::Error("Texture::SetImage: empty image for '", name, "'; kept the previous picture");
        return;
    }
    _image = std::move(image);
    ++_version;
}

// Raises the version even when the value is the same as before.
void Texture::SetFilter(TextureFilter filter) {
    _filter = filter;
    ++_version;
}

void Texture::SetWrap(TextureWrap wrap) {
    _wrap = wrap;
    ++_version;
}

std::shared_ptr<Texture> Texture::Solid(const glm::vec4& color) {
    auto texture = std::make_shared<Texture>(Image::Filled(1, 1, color), TextureFilter::Nearest);
    texture->name = "solid";
    return texture;
}

std::shared_ptr<Texture> Texture::Checker(int size, int cells, const glm::vec4& a, const glm::vec4& b) {
    size = std::max(1, size);
    // At most one cell per pixel, so no cell vanishes. Integer division spreads uneven sizes: 5
    // pixels in 2 cells give widths of 3 and 2.
    cells = std::clamp(cells, 1, size);
    Image image = Image::Filled(size, size, a);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (((x * cells / size) + (y * cells / size)) % 2 == 1) image.SetPixel(x, y, b);
    auto texture = std::make_shared<Texture>(std::move(image), TextureFilter::Nearest);
    texture->name = "checker";
    return texture;
}

std::shared_ptr<Texture> Texture::Ripples(int size) {
    size = std::max(16, size);
    constexpr float kTau = 6.2831853f;
    Image image = Image::Filled(size, size, glm::vec4(1.0f));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Dividing by size, not size - 1, leaves out u = 1, which equals u = 0 of the next
            // tile; otherwise the seam would show a doubled column.
            const float u = static_cast<float>(x) / static_cast<float>(size);
            const float v = static_cast<float>(y) / static_cast<float>(size);
            // Whole-number frequencies keep both directions seamless.
            const float a = std::sin(kTau * (3.0f * v + 0.35f * std::sin(kTau * 2.0f * u)));
            const float b = std::sin(kTau * (2.0f * u + 5.0f * v + 0.25f * std::sin(kTau * 3.0f * v)));
            // High powers keep just the peaks of the waves: 0.9 to the 18th is about 0.15, so the
            // crests turn into thin lines.
            const float crest =
                std::pow(std::max(0.0f, a), 18.0f) + 0.6f * std::pow(std::max(0.0f, b), 24.0f);
            const float c = 0.85f + 0.15f * std::min(1.0f, crest);
            image.SetPixel(x, y, glm::vec4(c, c, c, 1.0f));
        }
    }
    auto texture = std::make_shared<Texture>(std::move(image));
    texture->name = "ripples";
    return texture;
}

std::shared_ptr<Texture> Texture::Stripes(const std::vector<glm::vec4>& colors, int size, bool alongU) {
    if (colors.empty()) {
        Log::Error("Texture::Stripes: no colours; using white");
        return Solid(glm::vec4(1.0f));
    }
    // Gives every colour at least one pixel.
    size = std::max(static_cast<int>(colors.size()), size);
    Image image = Image::Filled(alongU ? size : 1, alongU ? 1 : size, colors.front());
    for (int i = 0; i < size; ++i) {
        // Scales the pixel index to a colour index. Three colours over 64 pixels get bands of 22,
        // 21 and 21.
        const glm::vec4& c = colors[static_cast<size_t>(i) * colors.size() / static_cast<size_t>(size)];
        if (alongU)
            image.SetPixel(i, 0, c);
        else
            image.SetPixel(0, size - 1 - i, c);  // band 0 at v = 0, the bottom
    }
    auto texture = std::make_shared<Texture>(std::move(image), TextureFilter::Nearest);
    texture->name = "stripes";
    return texture;
}

std::shared_ptr<Texture> Texture::Gradient(const glm::vec4& from, const glm::vec4& to, int size,
                                           bool alongU) {
    // Two pixels at least, because the blend divides by size - 1; the first pixel is then exactly
    // `from` and the last exactly `to`.
    size = std::max(2, size);
    Image image = Image::Filled(alongU ? size : 1, alongU ? 1 : size, from);
    for (int i = 0; i < size; ++i) {
        const glm::vec4 c = glm::mix(from, to, static_cast<float>(i) / static_cast<float>(size - 1));
        if (alongU)
            image.SetPixel(i, 0, c);
        else
            image.SetPixel(0, size - 1 - i, c);
    }
    // Clamping keeps linear filtering from mixing the two ends at the border.
    auto texture = std::make_shared<Texture>(std::move(image), TextureFilter::Linear, TextureWrap::Clamp);
    texture->name = "gradient";
    return texture;
}

std::shared_ptr<Texture> Texture::Rainbow(int size) {
    size = std::max(6, size);
    Image image = Image::Filled(size, 1, glm::vec4(1.0f));
    for (int i = 0; i < size; ++i) {
        // h runs from 0 up to but not including 6, one unit per sixth of the hue circle: 0 is red,
        // 1 yellow, 2 green, 4 blue. The red at 6 is left to the first pixel of the next repeat.
        const float h = 6.0f * static_cast<float>(i) / static_cast<float>(size);
        const glm::vec3 rgb = glm::clamp(
            glm::vec3(std::fabs(h - 3.0f) - 1.0f, 2.0f - std::fabs(h - 2.0f), 2.0f - std::fabs(h - 4.0f)),
            0.0f, 1.0f);
        image.SetPixel(i, 0, glm::vec4(rgb, 1.0f));
    }
    auto texture = std::make_shared<Texture>(std::move(image), TextureFilter::Linear, TextureWrap::Repeat);
    texture->name = "rainbow";
    return texture;
}

std::shared_ptr<Texture> Texture::SoftDot(int size, float softness) {
    size = std::max(2, size);
    softness = std::clamp(softness, 0.0f, 1.0f);
    Image image = Image::Filled(size, size, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    const float centre = 0.5f * static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance from the middle to the pixel's centre, scaled so that the rim is at 1.
            const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre) / centre;
            const float inner = 1.0f - softness;
            // With softness 0.6 the solid part ends at 0.4, and d = 0.7 gives 1 - 0.3 / 0.6 = 0.5.
            const float alpha = d >= 1.0f    ? 0.0f
                                : d <= inner ? 1.0f
                                             : 1.0f - (d - inner) / std::max(softness, 1e-4f);
            // The smoothstep curve removes the visible edges of the linear ramp. Transparent
            // pixels stay white, so filtering draws no dark fringe.
            image.SetPixel(x, y, glm::vec4(1.0f, 1.0f, 1.0f, alpha * alpha * (3.0f - 2.0f * alpha)));
        }
    }
    auto texture = std::make_shared<Texture>(std::move(image), TextureFilter::Linear, TextureWrap::Clamp);
    texture->name = "soft dot";
    return texture;
}

// The path becomes the name, so messages can point to the file. Filtering and wrapping are the
// constructor's defaults, Linear and Repeat.
std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    std::optional<Image> image = Image::Load(path);
    if (!image) return nullptr;
    auto texture = std::make_shared<Texture>(std::move(*image));
    texture->name = path;
    return texture;
}

}  // namespace Engine
