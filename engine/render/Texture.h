#pragma once
// Textures as CPU pictures plus sampling settings. The GPU copy is made and refreshed by the backend
// whenever `Version()` changes; procedural generators make the game's patterns without image files.

#include <atomic>
#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace Engine {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Repeat, Clamp };

class Texture {
public:
    /// A texture showing `image` (row 0 is the top of the picture, at v = 1).
    explicit Texture(Image image, TextureFilter filter = TextureFilter::Linear,
                     TextureWrap wrap = TextureWrap::Repeat);

    /// Unique for the life of the process: GPU caches key on it, never on the address.
    uint64_t Id() const { return _id; }
    /// Changes whenever the picture or the sampling settings change.
    uint64_t Version() const { return _version; }
    const Image& GetImage() const { return _image; }
    int Width() const { return _image.width; }
    int Height() const { return _image.height; }
    TextureFilter Filter() const { return _filter; }
    TextureWrap Wrap() const { return _wrap; }
    /// A name for messages ("checker", a file path, …).
    std::string name;

    /// Replaces the picture.
    void SetImage(Image image);
    void SetFilter(TextureFilter filter);
    void SetWrap(TextureWrap wrap);

    /// One colour.
    static std::shared_ptr<Texture> Solid(const glm::vec4& color);
    /// `cells` × `cells` squares alternating `a` and `b`, `size` pixels square.
    static std::shared_ptr<Texture> Checker(int size, int cells, const glm::vec4& a, const glm::vec4& b);
    /// Equal bands of `colors` in order, across U (vertical bands) or across V.
    static std::shared_ptr<Texture> Stripes(const std::vector<glm::vec4>& colors, int size = 64,
                                            bool alongU = true);
    /// A linear blend from `from` to `to` along U or V.
    static std::shared_ptr<Texture> Gradient(const glm::vec4& from, const glm::vec4& to, int size = 64,
                                             bool alongU = true);
    /// A full hue cycle along U that tiles seamlessly (scroll its offset for a moving rainbow).
    static std::shared_ptr<Texture> Rainbow(int size = 128);
    /// A white disc fading to transparent at its rim (`softness` 0 hard .. 1 fully soft); particles use it.
    static std::shared_ptr<Texture> SoftDot(int size = 32, float softness = 0.6f);
    /// Light on water: thin bright wavy crests (up to 1) crossing a base of 0.85, tiling seamlessly;
    /// multiplied with a water colour and scrolled, the crests drift.
    static std::shared_ptr<Texture> Ripples(int size = 256);
    /// Loads an image file; nothing (and one logged line) on failure.
    static std::shared_ptr<Texture> Load(const std::string& path);

private:
    static uint64_t NextId();

    uint64_t _id;
    uint64_t _version = 1;
    Image _image;
    TextureFilter _filter;
    TextureWrap _wrap;
};

}  // namespace Engine
