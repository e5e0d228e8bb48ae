#pragma once
// A CPU-side RGBA8 picture: what textures are made of and what screenshots read back.

#include <cstdint>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// RGBA8 pixels, rows from the top of the picture down, `width * height * 4` bytes.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    /// An image of `width` × `height` filled with `color` (components 0..1).
    static Image Filled(int width, int height, const glm::vec4& color);
    /// Reads a PNG, JPEG or other file stb_image knows; nothing (and one logged line) on failure.
    static std::optional<Image> Load(const std::string& path);

    bool Empty() const { return width <= 0 || height <= 0; }
    /// The pixel at column `x`, row `y` from the top, as 0..255 components; zero outside the image.
    glm::u8vec4 Pixel(int x, int y) const;
    /// The pixel as 0..1 components.
    glm::vec4 PixelColor(int x, int y) const;
    /// Sets a pixel (0..1 components, clamped); outside the image nothing happens.
    void SetPixel(int x, int y, const glm::vec4& color);
    /// Writes the image as PNG, creating no folders; false (and one logged line) on failure.
    bool WritePng(const std::string& path) const;
};

}  // namespace Engine
