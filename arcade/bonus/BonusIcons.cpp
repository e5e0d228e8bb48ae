/*
 * Paints the bonus pictures from distance functions and keeps each finished one as a texture.
 * BonusIcon turns a name into an index, paints that picture the first time it is asked for, and
 * makes sure the asking World's material library knows the texture. The index ties everything
 * together: it is the position in BonusIconNames, the case in Paint and the slot in the cache, so
 * the three must stay in step. Within a picture, shapes are filled back to front, and a later fill
 * covers an earlier one.
 */
#include "arcade/bonus/BonusIcons.h"

#include <array>
#include <string>

#include "engine/core/World.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Texture.h"
#include "ui/Icons.h"

namespace ArcadeIdle::Scripts::BonusItems {

namespace {

using glm::vec2;
using glm::vec4;
namespace S = UI::Icons::Shapes;

constexpr vec4 kShadow{0.0f, 0.0f, 0.0f, 0.30f};
constexpr vec2 kShadowOffset{0.0f, -0.06f};

// Paints `sdf` over its drop shadow.
void Layer(UI::Icons::Painter& pt, const UI::Icons::Painter::Sdf& sdf, vec4 color) {
    // Subtracting 0.02 from the distance moves the edge outwards by that much, so the shadow is
    // slightly larger than the shape. It has to be filled first, or it would darken the shape
    // itself.
    pt.Fill([&](vec2 p) { return sdf(p) - 0.02f; }, kShadow, kShadowOffset);
    pt.Fill(sdf, color);
}

// A work glove: fingers, a thumb and a cuff.
void Glove(UI::Icons::Painter& pt) {
    const vec4 leather{0.96f, 0.66f, 0.18f, 1.0f};
    const vec4 seam{0.78f, 0.46f, 0.08f, 1.0f};
    const auto hand = [](vec2 p) {
        float d = S::Box(p, {0.0f, -0.05f}, {0.42f, 0.40f}, 0.22f);
        // Four fingers centred at x = -0.30, -0.10, 0.10 and 0.30. Each is 0.17 wide, which leaves
        // gaps of 0.03, and they start at y = 0.10, inside the palm, so the union has no seam.
        for (int i = 0; i < 4; ++i)
            d = S::Union(d,
                         S::Box(p, {-0.30f + 0.2f * static_cast<float>(i), 0.40f}, {0.085f, 0.30f}, 0.085f));
        return S::Union(d, S::Box(p, {-0.55f, -0.02f}, {0.09f, 0.24f}, 0.09f));
    };
    const auto cuff = [](vec2 p) { return S::Box(p, {0.0f, -0.62f}, {0.46f, 0.16f}, 0.06f); };
    const auto stitch = [](vec2 p) { return S::Box(p, {0.0f, -0.62f}, {0.40f, 0.035f}); };
    Layer(pt, hand, leather);
    pt.Fill(cuff, seam);
    pt.Fill(stitch, leather);
}

// A roller skate: boot, laces, sole and two wheels.
void Skate(UI::Icons::Painter& pt) {
    const vec4 boot{0.93f, 0.27f, 0.40f, 1.0f};
    const vec4 sole{0.25f, 0.27f, 0.32f, 1.0f};
    const vec4 wheel{0.98f, 0.85f, 0.25f, 1.0f};
    const auto shape = [](vec2 p) {
        return S::Union(S::Box(p, {-0.22f, 0.22f}, {0.30f, 0.48f}, 0.12f),
                        S::Box(p, {0.12f, -0.12f}, {0.62f, 0.16f}, 0.14f));
    };
    const auto plate = [](vec2 p) { return S::Box(p, {0.0f, -0.36f}, {0.76f, 0.07f}, 0.05f); };
    Layer(pt, shape, boot);
    pt.Fill(plate, sole);
    for (float x : {-0.45f, 0.45f}) {
        // The dark disc of radius 0.2 goes first; the yellow one of radius 0.12 on top leaves a
        // tyre 0.08 wide.
        pt.Fill([x](vec2 p) { return S::Circle(p, {x, -0.62f}, 0.2f); }, sole);
        pt.Fill([x](vec2 p) { return S::Circle(p, {x, -0.62f}, 0.12f); }, wheel);
    }
    for (float y : {0.42f, 0.22f})
        pt.Fill([y](vec2 p) { return S::Box(p, {-0.22f, y}, {0.22f, 0.035f}); }, vec4(1.0f));
}

// A brown case with a handle, a band of green notes and a gold clasp.
void MoneyCase(UI::Icons::Painter& pt) {
    const vec4 hide{0.55f, 0.33f, 0.17f, 1.0f};
    const vec4 dark{0.38f, 0.22f, 0.10f, 1.0f};
    const vec4 note{0.33f, 0.72f, 0.38f, 1.0f};
    const vec4 gold{0.99f, 0.80f, 0.22f, 1.0f};
    const auto handle = [](vec2 p) {
        // The hole reaches down to y = 0.36 while the case's top edge is at 0.38. The body,
        // painted afterwards, therefore hides the lower bar and the handle shows as an arch.
        return S::Cut(S::Box(p, {0.0f, 0.50f}, {0.28f, 0.2f}, 0.1f),
                      S::Box(p, {0.0f, 0.46f}, {0.16f, 0.1f}, 0.04f));
    };
    const auto body = [](vec2 p) { return S::Box(p, {0.0f, -0.12f}, {0.78f, 0.50f}, 0.12f); };
    const auto band = [](vec2 p) { return S::Box(p, {0.0f, -0.12f}, {0.78f, 0.10f}); };
    const auto clasp = [](vec2 p) { return S::Box(p, {0.0f, -0.12f}, {0.12f, 0.14f}, 0.03f); };
    Layer(pt, handle, dark);
    Layer(pt, body, hide);
    pt.Fill(band, note);
    pt.Fill(clasp, gold);
}

// A porter's badge: a person in a red cap carrying a crate.
void Carrier(UI::Icons::Painter& pt) {
    const vec4 shirt{0.20f, 0.55f, 0.85f, 1.0f};
    const vec4 skin{0.98f, 0.80f, 0.64f, 1.0f};
    const vec4 cap{0.91f, 0.29f, 0.24f, 1.0f};
    const vec4 wood{0.80f, 0.56f, 0.30f, 1.0f};
    const vec4 plank{0.62f, 0.40f, 0.18f, 1.0f};
    const auto head = [](vec2 p) { return S::Circle(p, {0.0f, 0.58f}, 0.24f); };
    const auto crown = [](vec2 p) {
        // Cuts away y = 0.36 to 0.64, wider than the circle, whose lowest point is 0.37. Just the
        // dome above 0.64 remains, and the peak covers its straight edge.
        return S::Cut(S::Circle(p, {0.0f, 0.62f}, 0.25f), S::Box(p, {0.0f, 0.5f}, {0.3f, 0.14f}));
    };
    const auto peak = [](vec2 p) { return S::Box(p, {0.12f, 0.66f}, {0.22f, 0.04f}, 0.03f); };
    const auto body = [](vec2 p) { return S::Box(p, {0.0f, -0.30f}, {0.46f, 0.52f}, 0.24f); };
    const auto crate = [](vec2 p) { return S::Box(p, {0.0f, -0.22f}, {0.40f, 0.30f}, 0.04f); };
    const auto across = [](vec2 p) { return S::Box(p, {0.0f, -0.22f}, {0.40f, 0.05f}); };
    const auto down = [](vec2 p) { return S::Box(p, {0.0f, -0.22f}, {0.05f, 0.30f}); };
    Layer(pt, head, skin);
    pt.Fill(crown, cap);
    pt.Fill(peak, cap);
    Layer(pt, body, shirt);
    Layer(pt, crate, wood);
    pt.Fill(across, plank);
    pt.Fill(down, plank);
}

// The cases follow the order of BonusIconNames. Index 3 is served by the default, so a name added
// to the list needs its own case here or it gets the carrier's picture.
void Paint(UI::Icons::Painter& pt, size_t index) {
    switch (index) {
        case 0:
            return Glove(pt);
        case 1:
            return Skate(pt);
        case 2:
            return MoneyCase(pt);
        default:
            return Carrier(pt);
    }
}

// Sizes the cache and also serves as the "not found" result of IndexOf.
constexpr size_t kCount = std::size(BonusIconNames);

size_t IndexOf(std::string_view name) {
    for (size_t i = 0; i < kCount; ++i)
        if (BonusIconNames[i] == name) return i;
    return kCount;
}

}  // namespace

bool IsBonusIcon(std::string_view name) {
    return IndexOf(name) < kCount;
}

std::shared_ptr<Engine::Texture> BonusIcon(Engine::World& world, std::string_view name) {
    // Pictures never change, so every World of the process shares them.
    static std::array<std::shared_ptr<Engine::Texture>, kCount> cache;
    const size_t i = IndexOf(name);
    // Has to come before the cache is touched: kCount is one past its last slot.
    if (i >= kCount) return nullptr;
    if (!cache[i]) {
        UI::Icons::Painter painter(128);
        Paint(painter, i);
        cache[i] = std::make_shared<Engine::Texture>(painter.Take(), Engine::TextureFilter::Linear,
                                                     Engine::TextureWrap::Clamp);
        cache[i]->name = "icon:Bonus" + std::string(name);
    }
    Engine::MaterialLibrary& library = world.Get<Engine::MaterialLibrary>();
    // The cache outlives a single World, but the library belongs to one, so this check runs on
    // every call and not just after painting. A texture painted for an earlier World still gets
    // defined in a new one.
    if (library.TextureName(cache[i].get()).empty()) library.DefineTexture(cache[i]->name, cache[i]);
    return cache[i];
}

}  // namespace ArcadeIdle::Scripts::BonusItems
