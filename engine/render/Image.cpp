/*
 * Holds the pixel work behind Image: creating, decoding, reading, changing and encoding 8-bit RGBA
 * pictures. Float colours enter through ToByte and come back through PixelColor, while Load and
 * WritePng go through stb_image and stb_image_write. The methods share one layout, four bytes per
 * pixel in rows of width * 4 bytes, so width, height and pixels have to be changed together.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <glm/common.hpp>
#include <string>

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_WARNINGS
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

namespace Engine {
namespace {

uint8_t ToByte(float value) {
    // The cast truncates, so adding 0.5 first rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The
    // clamp keeps the sum at or below 255.5, which still fits a byte.
    return static_cast<uint8_t>(glm::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

Image Image::Filled(int width, int height, const glm::vec4& color) {
    Image image;
    image.width = std::max(0, width);
    image.height = std::max(0, height);
    // Widening to size_t before multiplying keeps a large image from overflowing int. A negative
    // side became 0 above, so the buffer is then empty.
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    const uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (size_t i = 0; i < image.pixels.size(); i += 4)
        std::memcpy(&image.pixels[i], rgba, 4);
    return image;
}

std::optional<Image> Image::Load(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file stores, which is why the copy
    // below can count four bytes per pixel and ignore channels.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("Image::Load: cannot read '", path, "': ", stbi_failure_reason());
        return std::nullopt;
    }
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

glm::u8vec4 Image::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    // With width 10, the pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. The bounds test looks
    // only at width and height, so pixels must really have that size.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

glm::vec4 Image::PixelColor(int x, int y) const {
    return glm::vec4(Pixel(x, y)) / 255.0f;
}

void Image::SetPixel(int x, int y, const glm::vec4& color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

bool Image::WritePng(const std::string& path) const {
    // The encoder gets a bare pointer and reads width * height * 4 bytes from it, so a shorter
    // buffer would be read past its end.
    if (Empty() || pixels.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("Image::WritePng: '", path,
                   "': the image is empty or its pixel buffer has the wrong size");
        return false;
    }
    // Encoded in memory, then written and closed with every step checked: a full disk (or /dev/full)
    // fails the write or the close, and the caller hears of it.
    std::string encoded;
    // The lambda captures nothing so that it converts to the C callback stb expects; the string
    // travels through context and grows with each call.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &encoded, width, height, 4, pixels.data(), width * 4)) {
        Log::Error("Image::WritePng: cannot encode '", path, "'");
        return false;
    }
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file && std::fwrite(encoded.data(), 1, encoded.size(), file) == encoded.size();
    // Flushing brings out errors of buffered bytes while errno can still be saved; fclose below
    // may overwrite it.
    ok = file && std::fflush(file) == 0 && ok;
    const int savedErrno = errno;
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) {
        const int why = savedErrno ? savedErrno : errno;
        Log::Error("Image::WritePng: cannot write '", path, "'",
                   why ? std::string(": ") + std::strerror(why) : "");
        return false;
    }
    return true;
}

}  // namespace Engine
