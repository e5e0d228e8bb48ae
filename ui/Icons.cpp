/*
 * Paints small square pictures from signed-distance shapes and hands them out as shared textures.
 * Paint picks the shapes for an icon and passes them as distance functions to a Painter, whose
 * Fill turns each distance into pixel coverage and blends it over what is already there, so the
 * order of fills is the order of layers. Get runs Paint once for each icon, keeps the texture in a
 * process-wide cache and registers it by name in the given world's material library. ShowOnGlyph
 * looks a name up with FromName and swaps a badge's text for the picture.
 */
#include "ui/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace UI::Icons {

using glm::vec2;
using glm::vec4;

namespace Shapes {

float Circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}

// The core box is smaller than `half` by `radius` and the result is then grown by the same amount,
// so the outer size stays `half`. With a radius equal to the smaller half-extent, as in the mask's
// eye holes (0.17 by 0.09, radius 0.09), the ends become half circles.
float Box(vec2 p, vec2 c, vec2 half, float radius) {
    const vec2 q = glm::abs(p - c) - half + vec2(radius);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Measures where the ellipse is a unit circle and scales back by the smaller radius, so the result
// never overstates the true distance. The radii are held at 1e-4 or more because they divide.
float Ellipse(vec2 p, vec2 c, vec2 radii) {
    const vec2 r = glm::max(radii, vec2(1e-4f));
    const vec2 q = (p - c) / r;
    return (glm::length(q) - 1.0f) * std::min(r.x, r.y);
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The sign starts as
// outside and flips at each edge that a level ray from p crosses, so an odd number of crossings
// means inside. Vertices may run either way round.
float Polygon(vec2 p, const std::vector<vec2>& v) {
    if (v.size() < 3) return 1.0f;
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // The half-open test, >= at one end and < at the other, makes an outline that passes
        // through a vertex level with p count as one crossing, not as two or none.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

}  // namespace Shapes

// Sizes below 8 are raised to 8. _size is declared before _image in the class, so it already has
// its value when the transparent image is made from it.
Painter::Painter(int size)
    : _size(std::max(8, size)), _image(Engine::Image::Filled(_size, _size, vec4(0.0f))) {}

void Painter::Fill(const Sdf& sdf, vec4 color, vec2 offset) {
    const float pixel = 2.0f / static_cast<float>(_size);
    for (int y = 0; y < _size; ++y) {
        for (int x = 0; x < _size; ++x) {
            const vec2 p((static_cast<float>(x) + 0.5f) * pixel - 1.0f,
                         1.0f - (static_cast<float>(y) + 0.5f) * pixel);
            const float coverage = std::clamp(0.5f - sdf(p - offset) / pixel, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            Blend(x, y, vec4(glm::vec3(color), color.a * coverage));
        }
    }
}

void Painter::Symbol(const Sdf& sdf, vec4 color) {
    Fill([&](vec2 p) { return sdf(p) - 0.03f; }, {0.0f, 0.0f, 0.0f, 0.35f}, vec2(0.0f, -0.06f));
    Fill(sdf, color);
}

// Moves the image out while _size keeps its value, so nothing may be painted with this painter
// after the call.
Engine::Image Painter::Take() {
    return std::move(_image);
}

// Source-over blending with colours stored unmultiplied, which is why the weighted sum is divided
// by the new alpha. White at half coverage over the 0.35 black shadow: alpha is 0.5 + 0.35 * 0.5 =
// 0.675 and the grey is 0.5 / 0.675 = 0.74. Where the new alpha is 0 the division is skipped.
void Painter::Blend(int x, int y, vec4 src) {
    const vec4 dst = _image.PixelColor(x, y);
    const float a = src.a + dst.a * (1.0f - src.a);
    const glm::vec3 rgb =
        a > 0.0f ? (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1.0f - src.a)) / a : glm::vec3(0.0f);
    _image.SetPixel(x, y, vec4(rgb, a));
}
namespace {

constexpr float kPi = 3.14159265f;

using namespace Shapes;

float Segment(vec2 p, vec2 a, vec2 b, float halfWidth) {
    const vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

// Puts points * 2 corners around c, outer and inner in turn, starting straight up and going
// counter-clockwise. With 5 points they are 36 degrees apart, the first at c + (0, outer). `turn`
// is added in radians.
std::vector<vec2> Star(vec2 c, float outer, float inner, int points, float turn = 0.0f) {
    std::vector<vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = kPi / 2.0f + turn + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
    }
    return v;
}

void PaintCoin(Painter& pt) {
    const vec4 rim{0.78f, 0.50f, 0.06f, 1.0f}, face{0.98f, 0.78f, 0.22f, 1.0f},
        inner{0.93f, 0.66f, 0.12f, 1.0f};
    // The coin's edge shows below its face, as a coin seen slightly from above.
    pt.Fill([](vec2 p) { return Circle(p, {0.0f, -0.06f}, 0.88f); }, {0.60f, 0.36f, 0.03f, 1.0f});
    pt.Fill([](vec2 p) { return Circle(p, {0.0f, 0.02f}, 0.88f); }, rim);
    pt.Fill([](vec2 p) { return Circle(p, {0.0f, 0.02f}, 0.76f); }, face);
    // The absolute value turns a disc into a ring: 0.045 to either side of radius 0.58, from 0.535
    // to 0.625.
    pt.Fill([](vec2 p) { return std::abs(Circle(p, {0.0f, 0.02f}, 0.58f)) - 0.045f; }, inner);
    // An embossed star in the middle and a shine across the upper left.
    const std::vector<vec2> star = Star({0.0f, 0.02f}, 0.36f, 0.16f, 5);
    pt.Fill([&](vec2 p) { return Polygon(p, star); }, inner);
    pt.Fill(
        [](vec2 p) {
            // What is left of the face once a circle 0.16 to the right and 0.16 lower is cut away:
            // a crescent about 0.19 wide at the upper left that thins to nothing.
            return Cut(Circle(p, {0.0f, 0.02f}, 0.76f), Circle(p, {0.16f, -0.14f}, 0.80f));
        },
        {1.0f, 0.95f, 0.70f, 0.55f});
}

void PaintGem(Painter& pt) {
    const std::vector<vec2> outline{
        {-0.80f, 0.30f}, {-0.45f, 0.72f}, {0.45f, 0.72f}, {0.80f, 0.30f}, {0.0f, -0.82f}};
    pt.Fill([&](vec2 p) { return Polygon(p, outline); }, {0.10f, 0.45f, 0.85f, 1.0f});
    const std::vector<vec2> top{{-0.62f, 0.30f}, {-0.38f, 0.60f}, {0.38f, 0.60f}, {0.62f, 0.30f}};
    pt.Fill([&](vec2 p) { return Polygon(p, top); }, {0.55f, 0.88f, 1.0f, 1.0f});
    const std::vector<vec2> facet{{-0.62f, 0.30f}, {0.0f, 0.30f}, {0.0f, -0.70f}};
    pt.Fill([&](vec2 p) { return Polygon(p, facet); }, {0.30f, 0.70f, 1.0f, 1.0f});
}

void PaintNote(Painter& pt) {
    pt.Fill([](vec2 p) { return Box(p, {0.0f, 0.0f}, {0.92f, 0.55f}, 0.10f); }, {0.22f, 0.58f, 0.26f, 1.0f});
    pt.Fill([](vec2 p) { return Box(p, {0.0f, 0.0f}, {0.78f, 0.42f}, 0.06f); }, {0.45f, 0.80f, 0.42f, 1.0f});
    pt.Fill([](vec2 p) { return Circle(p, {0.0f, 0.0f}, 0.28f); }, {0.22f, 0.58f, 0.26f, 1.0f});
    pt.Fill([](vec2 p) { return Circle(p, {0.0f, 0.0f}, 0.18f); }, {0.62f, 0.90f, 0.55f, 1.0f});
}

float GearSdf(vec2 p) {
    const float a = std::atan2(p.y, p.x);
    const float r = glm::length(p);
    // Eight square teeth on a disc, with a hole.
    const float tooth = std::cos(a * 8.0f) > 0.2f ? 0.86f : 0.66f;
    // A radial distance to the radius that holds at this angle. The teeth repeat every 45 degrees
    // from the +x axis; cos > 0.2 holds for about 9.8 degrees to either side of a tooth's middle,
    // so teeth are a little narrower than gaps.
    const float body = r - tooth;
    return Cut(body, Circle(p, {0.0f, 0.0f}, 0.28f));
}

float CrossSdf(vec2 p) {
    return Union(Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.15f),
                 Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.15f));
}

float TickSdf(vec2 p) {
    return Union(Segment(p, {-0.60f, 0.02f}, {-0.18f, -0.45f}, 0.15f),
                 Segment(p, {-0.18f, -0.45f}, {0.62f, 0.50f}, 0.15f));
}

// The shaft runs up to y = 0.10, past the head's base at 0.05. The overlap matters: shapes that
// merely touch are both at distance 0 on the joint, and a half-covered seam would show there.
float ArrowUpSdf(vec2 p) {
    const std::vector<vec2> head{{-0.62f, 0.05f}, {0.0f, 0.78f}, {0.62f, 0.05f}};
    return Union(Polygon(p, head), Box(p, {0.0f, -0.35f}, {0.22f, 0.45f}, 0.06f));
}

float MaskSdf(vec2 p) {
    // Two rounded eye pieces joined over the nose, with eye holes and a ribbon end.
    const float left = Box(p, {-0.42f, 0.08f}, {0.40f, 0.30f}, 0.28f);
    const float right = Box(p, {0.42f, 0.08f}, {0.40f, 0.30f}, 0.28f);
    float mask = Union(Union(left, right), Box(p, {0.0f, 0.20f}, {0.30f, 0.16f}, 0.05f));
    mask = Cut(mask, Circle(p, {0.0f, -0.28f}, 0.26f));
    mask = Cut(mask, Box(p, {-0.40f, 0.10f}, {0.17f, 0.09f}, 0.09f));
    mask = Cut(mask, Box(p, {0.40f, 0.10f}, {0.17f, 0.09f}, 0.09f));
    // The ribbon joins after the cuts so that none of them can bite into it.
    return Union(mask, Segment(p, {0.0f, 0.36f}, {0.10f, 0.82f}, 0.06f));
}

float ShopSdf(vec2 p) {
    // The awning's scallops over a shop front with a door.
    float awning = Box(p, {0.0f, 0.48f}, {0.82f, 0.18f}, 0.04f);
    for (int i = 0; i < 4; ++i)
        awning = Union(awning, Circle(p, {-0.62f + 0.41f * static_cast<float>(i), 0.30f}, 0.20f));
    // The second box is wider than the front, 0.82 against 0.70, so the cut runs right across and
    // leaves a clear strip from y = -0.16 to -0.04.
    const float front =
        Cut(Box(p, {0.0f, -0.34f}, {0.70f, 0.50f}, 0.04f), Box(p, {0.0f, -0.10f}, {0.82f, 0.06f}));
    const float door = Box(p, {0.28f, -0.48f}, {0.18f, 0.30f}, 0.05f);
    const float window = Box(p, {-0.30f, -0.40f}, {0.22f, 0.16f}, 0.05f);
    return Union(awning, Cut(Cut(front, door), window));
}

float FlameSdf(vec2 p) {
    // A drop shape pointing up, with a cut-out tongue.
    const float bulb = Circle(p, {0.0f, -0.30f}, 0.52f);
    const std::vector<vec2> tip{{-0.50f, -0.20f}, {0.05f, 0.88f}, {0.50f, -0.20f}};
    const float outer = Union(bulb, Polygon(p, tip));
    const float inner = Union(Circle(p, {0.0f, -0.42f}, 0.24f),
                              Polygon(p, {{-0.22f, -0.36f}, {0.0f, 0.20f}, {0.22f, -0.36f}}));
    return Cut(outer, inner);
}

float BoltSdf(vec2 p) {
    return Polygon(p, {{0.18f, 0.90f},
                       {-0.55f, -0.08f},
                       {-0.05f, -0.08f},
                       {-0.22f, -0.90f},
                       {0.58f, 0.14f},
                       {0.06f, 0.14f}});
}

float TargetSdf(vec2 p) {
    const float rings = Union(std::abs(Circle(p, {0.0f, 0.0f}, 0.70f)) - 0.11f,
                              std::abs(Circle(p, {0.0f, 0.0f}, 0.36f)) - 0.11f);
    return Union(rings, Circle(p, {0.0f, 0.0f}, 0.10f));
}

float PersonSdf(vec2 p) {
    const float head = Circle(p, {-0.12f, 0.30f}, 0.30f);
    const float body = Cut(Circle(p, {-0.12f, -0.70f}, 0.62f), Box(p, {0.0f, -1.10f}, {1.0f, 0.25f}));
    return Union(head, body);
}

float GateSdf(vec2 p) {
    // Two posts and a bar with a plus between them.
    const float posts = Union(Box(p, {-0.66f, -0.10f}, {0.12f, 0.80f}, 0.05f),
                              Box(p, {0.66f, -0.10f}, {0.12f, 0.80f}, 0.05f));
    const float bar = Box(p, {0.0f, 0.62f}, {0.78f, 0.10f}, 0.05f);
    const float plus =
        Union(Box(p, {0.0f, -0.08f}, {0.34f, 0.10f}, 0.03f), Box(p, {0.0f, -0.08f}, {0.10f, 0.34f}, 0.03f));
    return Union(Union(posts, bar), plus);
}

float LockSdf(vec2 p) {
    const float shackle =
        Cut(std::abs(Circle(p, {0.0f, 0.22f}, 0.38f)) - 0.10f, Box(p, {0.0f, -0.10f}, {0.6f, 0.32f}));
    const float body = Box(p, {0.0f, -0.30f}, {0.58f, 0.44f}, 0.10f);
    return Union(shackle, Cut(body, Segment(p, {0.0f, -0.18f}, {0.0f, -0.40f}, 0.08f)));
}

float HomeSdf(vec2 p) {
    const float roof = Polygon(p, {{-0.86f, 0.02f}, {0.0f, 0.80f}, {0.86f, 0.02f}});
    const float body = Box(p, {0.0f, -0.38f}, {0.60f, 0.44f}, 0.06f);
    const float chimney = Box(p, {0.48f, 0.52f}, {0.10f, 0.22f});
    return Cut(Union(Union(roof, body), chimney), Box(p, {0.0f, -0.52f}, {0.17f, 0.30f}, 0.06f));
}

float SkullSdf(vec2 p) {
    float skull = Union(Circle(p, {0.0f, -0.08f}, 0.54f), Box(p, {0.0f, -0.60f}, {0.30f, 0.18f}, 0.06f));
    skull = Cut(skull, Circle(p, {-0.22f, -0.12f}, 0.15f));
    skull = Cut(skull, Circle(p, {0.22f, -0.12f}, 0.15f));
    skull = Cut(skull, Polygon(p, {{-0.07f, -0.40f}, {0.0f, -0.26f}, {0.07f, -0.40f}}));
    return skull;
}

void PaintBoss(Painter& pt) {
    // A red badge with a white skull under a gold crown.
    pt.Fill([](vec2 p) { return Circle(p, {0.0f, -0.04f}, 0.94f); }, {0.45f, 0.05f, 0.08f, 1.0f});
    pt.Fill([](vec2 p) { return Circle(p, {0.0f, -0.04f}, 0.84f); }, {0.88f, 0.16f, 0.18f, 1.0f});
    pt.Symbol(SkullSdf);
    const std::vector<vec2> crown{{-0.44f, 0.38f}, {-0.50f, 0.78f}, {-0.22f, 0.56f}, {0.0f, 0.86f},
                                  {0.22f, 0.56f},  {0.50f, 0.78f},  {0.44f, 0.38f}};
    pt.Fill([&](vec2 p) { return Polygon(p, crown); }, {1.0f, 0.80f, 0.20f, 1.0f});
}

void PaintPointer(Painter& pt) {
    // A tapered gold blade over a dark rim, on a hub whose centre lies at (0, -0.85).
    const std::vector<vec2> blade{{-0.13f, -0.82f}, {0.0f, 0.96f}, {0.13f, -0.82f}};
    // Shared by the rim and the gold, so growing it by 0.035 gives an even rim. A dial that turns
    // this picture has to pivot on the hub, at (-0.85 + 1) / 2 = 0.075 of the height from the
    // bottom.
    const auto shape = [&](vec2 p) { return Union(Polygon(p, blade), Circle(p, {0.0f, -0.85f}, 0.13f)); };
    pt.Fill([&](vec2 p) { return shape(p) - 0.035f; }, {0.36f, 0.20f, 0.02f, 1.0f});
    pt.Fill(shape, {1.0f, 0.80f, 0.22f, 1.0f});
    pt.Fill(
        [](vec2 p) {
            return Polygon(p, {{-0.02f, -0.70f}, {0.0f, 0.80f}, {0.06f, -0.70f}});
        },
        {1.0f, 0.95f, 0.70f, 1.0f});
    pt.Fill([](vec2 p) { return Circle(p, {0.0f, -0.85f}, 0.05f); }, {0.36f, 0.20f, 0.02f, 1.0f});
}

void PaintHappy(Painter& pt) {
    const vec4 ink{0.42f, 0.22f, 0.02f, 1.0f};
    pt.Fill([](vec2 p) { return Circle(p, {0.0f, -0.04f}, 0.92f); }, {0.85f, 0.52f, 0.05f, 1.0f});
    pt.Fill([](vec2 p) { return Circle(p, {0.0f, 0.0f}, 0.88f); }, {1.0f, 0.80f, 0.22f, 1.0f});
    // Star eyes and a wide open smile with a tongue.
    const std::vector<vec2> left = Star({-0.34f, 0.22f}, 0.24f, 0.10f, 5);
    const std::vector<vec2> right = Star({0.34f, 0.22f}, 0.24f, 0.10f, 5);
    pt.Fill([&](vec2 p) { return Union(Polygon(p, left), Polygon(p, right)); }, ink);
    const auto mouth = [](vec2 p) {
        return Cut(Circle(p, {0.0f, -0.12f}, 0.50f), Box(p, {0.0f, 0.30f}, {0.8f, 0.38f}));
    };
    pt.Fill(mouth, ink);
    pt.Fill(
        [&](vec2 p) {
            // The larger of two distances is the overlap of the shapes: the part of the tongue
            // circle that lies inside the mouth, drawn in by 0.02 to keep a dark lip around it.
            return std::max(mouth(p) + 0.02f, Circle(p, {0.0f, -0.66f}, 0.26f));
        },
        {0.95f, 0.40f, 0.45f, 1.0f});
    pt.Fill(
        [](vec2 p) {
            return Cut(Circle(p, {0.0f, 0.0f}, 0.88f), Circle(p, {0.14f, -0.16f}, 0.86f));
        },
        {1.0f, 0.96f, 0.75f, 0.5f});
}

// Garments: white with soft grey folds, so that an image's colour tints them.
void PaintGarment(Painter& pt, const std::vector<vec2>& outline,
                  const std::vector<std::vector<vec2>>& folds) {
    pt.Fill([&](vec2 p) { return Polygon(p, outline) - 0.03f; }, {0.0f, 0.0f, 0.0f, 0.3f},
            vec2(0.0f, -0.05f));
    pt.Fill([&](vec2 p) { return Polygon(p, outline); }, {0.62f, 0.62f, 0.62f, 1.0f});
    // Adding 0.05 shrinks the shape, which leaves a grey band of that width along the edge.
    pt.Fill([&](vec2 p) { return Polygon(p, outline) + 0.05f; }, {1.0f, 1.0f, 1.0f, 1.0f});
    for (const std::vector<vec2>& fold : folds)
        pt.Fill([&](vec2 p) { return Polygon(p, fold); }, {0.80f, 0.80f, 0.80f, 1.0f});
}

float SparkleSdf(vec2 p) {
    const auto sparkle = [](vec2 c, float r) {
        return std::vector<vec2>{{c.x, c.y + r}, {c.x + 0.22f * r, c.y + 0.22f * r},
                                 {c.x + r, c.y}, {c.x + 0.22f * r, c.y - 0.22f * r},
                                 {c.x, c.y - r}, {c.x - 0.22f * r, c.y - 0.22f * r},
                                 {c.x - r, c.y}, {c.x - 0.22f * r, c.y + 0.22f * r}};
    };
    return Union(Polygon(p, sparkle({-0.12f, -0.08f}, 0.78f)), Polygon(p, sparkle({0.58f, 0.58f}, 0.30f)));
}

float FeatherSdf(vec2 p) {
    // A leaf-like vane along the diagonal with a quill below it.
    const vec2 axis = glm::normalize(vec2(1.0f, 1.0f));
    // Coordinates along and across the diagonal. A rotation keeps lengths, so distances measured
    // in q can be united with the quill's, which are measured in p. The vane runs from -0.60 to
    // 0.84 along the diagonal.
    const vec2 q{glm::dot(p, axis), glm::dot(p, vec2(-axis.y, axis.x))};
    const float vane = Ellipse(q, {0.12f, 0.0f}, {0.72f, 0.30f});
    const float notch = Polygon(q, {{-0.10f, 0.32f}, {0.06f, 0.05f}, {0.18f, 0.32f}});
    return Union(Cut(vane, notch), Segment(p, {-0.74f, -0.74f}, {0.30f, 0.30f}, 0.05f));
}

float HeartSdf(vec2 p) {
    return Union(Union(Circle(p, {-0.33f, 0.22f}, 0.40f), Circle(p, {0.33f, 0.22f}, 0.40f)),
                 Polygon(p, {{-0.71f, 0.10f}, {0.0f, -0.80f}, {0.71f, 0.10f}, {0.0f, 0.30f}}));
}

float BowSdf(vec2 p) {
    const float wings = Union(Polygon(p, {{-0.86f, 0.50f}, {-0.86f, -0.50f}, {-0.05f, 0.0f}}),
                              Polygon(p, {{0.86f, 0.50f}, {0.86f, -0.50f}, {0.05f, 0.0f}}));
    const float tails = Union(Polygon(p, {{-0.10f, -0.05f}, {-0.45f, -0.85f}, {-0.22f, -0.85f}}),
                              Polygon(p, {{0.10f, -0.05f}, {0.45f, -0.85f}, {0.22f, -0.85f}}));
    return Union(Union(wings, tails), Circle(p, {0.0f, 0.0f}, 0.18f));
}

float SequinsSdf(vec2 p) {
    float d = 1.0f;
    for (vec2 c : {vec2(-0.36f, -0.22f), vec2(0.36f, -0.22f), vec2(0.0f, 0.38f)})
        d = Union(d, Cut(Circle(p, c, 0.40f), Circle(p, c, 0.10f)));
    return d;
}

float PearlsSdf(vec2 p) {
    float d = Segment(p, {-0.80f, 0.55f}, {-0.80f, 0.55f}, 0.02f);
    for (int i = 0; i < 6; ++i) {
        // Six pearls on the lower arc of a circle, from 189 to 351 degrees in steps of 32.4.
        // Neighbouring centres are about 0.346 apart, just over a pearl's width of 0.34, so the
        // pearls stay separate.
        const float a = 3.14159265f * (1.05f + 0.9f * static_cast<float>(i) / 5.0f);
        d = Union(d, Circle(p, vec2(std::cos(a), std::sin(a)) * 0.62f + vec2(0.0f, 0.30f), 0.17f));
    }
    return d;
}

float LaceSdf(vec2 p) {
    float d = Cut(Circle(p, {0.0f, 0.0f}, 0.46f), Circle(p, {0.0f, 0.0f}, 0.26f));
    for (int i = 0; i < 10; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 10.0f;
        const vec2 c = vec2(std::cos(a), std::sin(a)) * 0.66f;
        d = Union(d, Cut(Circle(p, c, 0.17f), Circle(p, c, 0.07f)));
    }
    return d;
}

void PaintStartValue(Painter& pt) {
    const vec4 gold{0.98f, 0.78f, 0.22f, 1.0f}, edge{0.72f, 0.46f, 0.05f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        // Bars stand at y = -0.62, -0.32 and -0.02. Each is 0.26 high, so 0.04 stays clear between
        // them; the gold is raised by 0.04 to let a darker edge of 0.08 show below it.
        const float y = -0.62f + 0.30f * static_cast<float>(i);
        pt.Fill([y](vec2 p) { return Box(p, {-0.28f, y}, {0.46f, 0.13f}, 0.12f); }, edge);
        pt.Fill([y](vec2 p) { return Box(p, {-0.28f, y + 0.04f}, {0.42f, 0.09f}, 0.09f); }, gold);
    }
    // Dividing the point by 0.6 shrinks the arrow; multiplying the result by 0.6 turns it back
    // into picture units. Without that, distances would be 1.67 times too large and the shadow
    // would grow by 0.018 instead of 0.03.
    pt.Symbol([](vec2 p) { return ArrowUpSdf((p - vec2(0.52f, 0.20f)) / 0.6f) * 0.6f; });
}

}  // namespace

// The value is the index, so the list has to follow the order of the enum. A list that is too
// short still compiles and leaves empty names at its end. Values outside the list, Count included,
// give "Unknown".
std::string_view Name(Icon icon) {
    static constexpr std::array<std::string_view, static_cast<size_t>(Icon::Count)> names{
        "Coin",      "Gem",        "Note",           "Shop",  "Inventory", "Play",
        "Upgrade",   "Event",      "Settings",       "Close", "Check",     "Boss",
        "GateValue", "StartValue", "BetterCustomer", "Speed", "Power",     "Range",
        "Lock",      "Home",       "Pointer",        "Happy", "Top",       "Skirt",
        "Shoe",      "Sparkle",    "Feather",        "Heart", "Bow",       "Sequins",
        "Pearls",    "Lace"};
    const auto i = static_cast<size_t>(icon);
    return i < names.size() ? names[i] : "Unknown";
}

// Compares exactly, case included. "Unknown" finds no icon, as the loop stops before Count.
Icon FromName(std::string_view name) {
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i)
        if (Name(static_cast<Icon>(i)) == name) return static_cast<Icon>(i);
    return Icon::Count;
}

// The shapes are in picture units, so `size` changes the sharpness and not the layout. Count draws
// nothing and gives a transparent picture.
Engine::Image Paint(Icon icon, int size) {
    Painter pt(std::max(8, size));
    switch (icon) {
        case Icon::Coin:
            PaintCoin(pt);
            break;
        case Icon::Gem:
            PaintGem(pt);
            break;
        case Icon::Note:
            PaintNote(pt);
            break;
        case Icon::Shop:
            pt.Symbol(ShopSdf);
            break;
        case Icon::Inventory:
            pt.Symbol(MaskSdf);
            break;
        case Icon::Play:
            pt.Symbol([](vec2 p) {
                return Polygon(p, {{-0.42f, 0.66f}, {-0.42f, -0.66f}, {0.66f, 0.0f}}) - 0.06f;
            });
            break;
        case Icon::Upgrade:
            pt.Symbol(ArrowUpSdf);
            break;
        case Icon::Event: {
            const std::vector<vec2> star = Star({0.0f, -0.04f}, 0.88f, 0.40f, 5);
            pt.Symbol([&](vec2 p) { return Polygon(p, star) - 0.04f; });
            break;
        }
        case Icon::Settings:
            pt.Symbol(GearSdf);
            break;
        case Icon::Close:
            pt.Symbol(CrossSdf);
            break;
        case Icon::Check:
            pt.Symbol(TickSdf);
            break;
        case Icon::Boss:
            PaintBoss(pt);
            break;
        case Icon::GateValue:
            pt.Symbol(GateSdf);
            break;
        case Icon::StartValue:
            PaintStartValue(pt);
            break;
        case Icon::BetterCustomer: {
            const std::vector<vec2> star = Star({0.52f, 0.48f}, 0.36f, 0.16f, 5);
            pt.Symbol(PersonSdf);
            pt.Symbol([&](vec2 p) { return Polygon(p, star); }, {1.0f, 0.82f, 0.25f, 1.0f});
            break;
        }
        case Icon::Speed:
            pt.Symbol(BoltSdf);
            break;
        case Icon::Power:
            pt.Symbol(FlameSdf);
            break;
        case Icon::Range:
            pt.Symbol(TargetSdf);
            break;
        case Icon::Lock:
            pt.Symbol(LockSdf);
            break;
        case Icon::Home:
            pt.Symbol(HomeSdf);
            break;
        case Icon::Pointer:
            PaintPointer(pt);
            break;
        case Icon::Happy:
            PaintHappy(pt);
            break;
        case Icon::Top:
            PaintGarment(pt,
                         {{-0.30f, 0.78f},
                          {-0.86f, 0.45f},
                          {-0.66f, 0.05f},
                          {-0.44f, 0.18f},
                          {-0.44f, -0.80f},
                          {0.44f, -0.80f},
                          {0.44f, 0.18f},
                          {0.66f, 0.05f},
                          {0.86f, 0.45f},
                          {0.30f, 0.78f},
                          {0.0f, 0.52f}},
                         {{{-0.06f, 0.40f}, {0.06f, 0.40f}, {0.04f, -0.70f}, {-0.04f, -0.70f}}});
            break;
        case Icon::Skirt:
            PaintGarment(pt, {{-0.40f, 0.62f}, {0.40f, 0.62f}, {0.86f, -0.70f}, {-0.86f, -0.70f}},
                         {{{-0.40f, 0.62f}, {0.40f, 0.62f}, {0.42f, 0.44f}, {-0.42f, 0.44f}},
                          {{-0.10f, 0.40f}, {-0.02f, 0.40f}, {-0.34f, -0.66f}, {-0.46f, -0.66f}},
                          {{0.10f, 0.40f}, {0.02f, 0.40f}, {0.34f, -0.66f}, {0.46f, -0.66f}}});
            break;
        case Icon::Shoe:
            PaintGarment(pt,
                         {{-0.86f, 0.30f},
                          {-0.62f, 0.42f},
                          {-0.20f, -0.05f},
                          {0.30f, -0.12f},
                          {0.86f, -0.32f},
                          {0.82f, -0.52f},
                          {0.10f, -0.52f},
                          {-0.55f, -0.05f},
                          {-0.62f, -0.70f},
                          {-0.76f, -0.70f}},
                         {{{-0.20f, -0.05f}, {0.30f, -0.12f}, {0.26f, -0.22f}, {-0.22f, -0.16f}}});
            break;
        case Icon::Sparkle:
            pt.Symbol(SparkleSdf);
            break;
        case Icon::Feather:
            pt.Symbol(FeatherSdf);
            break;
        case Icon::Heart:
            pt.Symbol(HeartSdf);
            break;
        case Icon::Bow:
            pt.Symbol(BowSdf);
            break;
        case Icon::Sequins:
            pt.Symbol(SequinsSdf);
            break;
        case Icon::Pearls:
            pt.Symbol(PearlsSdf);
            break;
        case Icon::Lace:
            pt.Symbol(LaceSdf);
            break;
        case Icon::Count:
            break;
    }
    return pt.Take();
}

// Can be called again on the same glyph with another name. A null glyph is ignored; a glyph
// without a parent has no place for a picture, so it shows the name even when that is a real icon.
void ShowOnGlyph(Engine::World& world, Engine::UI::Text* glyph, std::string_view icon) {
    if (!glyph) return;
    Engine::Transform* badge = glyph->transform->Parent();
    const Icon picture = FromName(icon);
    Engine::Transform* existing = badge ? badge->Find("Picture") : nullptr;
    if (picture == Icon::Count || !badge) {
        glyph->text = std::string(icon);
        // Hidden, not destroyed, so a later call with a real icon can use it again.
        if (existing) existing->gameObject->SetActive(false);
        return;
    }
    glyph->text.clear();
    Engine::GameObject* holder = existing ? existing->gameObject : nullptr;
    if (!holder) {
        holder = world.CreateGameObject("Picture", badge);
        // Anchors at 15% and 85% with no extra size keep the picture at 70% of the badge: 140
        // units on a badge of 200.
        Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(*holder);
        rect->anchorMin = {0.15f, 0.15f};
        rect->anchorMax = {0.85f, 0.85f};
        rect->sizeDelta = {0.0f, 0.0f};
        auto* image = holder->AddComponent<Engine::UI::Image>();
        image->raycastTarget = false;
        image->preserveAspect = true;
    }
    // Undoes the hiding done by an earlier call with an unknown name.
    holder->SetActive(true);
    if (auto* image = holder->GetComponent<Engine::UI::Image>()) image->sprite = Get(world, picture);
}

// The cache keeps its own reference, so a texture outlives the worlds that used it. Slots are
// filled without a lock, so calls belong on one thread.
std::shared_ptr<Engine::Texture> Get(Engine::World& world, Icon icon) {
    // Pictures never change, so every World of the process shares them.
    static std::array<std::shared_ptr<Engine::Texture>, static_cast<size_t>(Icon::Count)> cache;
    const auto i = static_cast<size_t>(icon);
    // Count, the answer of FromName for an unknown name, ends here with a null texture.
    if (i >= cache.size()) return nullptr;
    if (!cache[i]) {
        cache[i] = std::make_shared<Engine::Texture>(Paint(icon), Engine::TextureFilter::Linear,
                                                     Engine::TextureWrap::Clamp);
        cache[i]->name = "icon:" + std::string(Name(icon));
    }
    Engine::MaterialLibrary& library = world.Get<Engine::MaterialLibrary>();
    // Checked on every call and not just after painting: a second World finds the texture in the
    // cache but has its own library, which may not know it yet.
    if (library.TextureName(cache[i].get()).empty()) library.DefineTexture(cache[i]->name, cache[i]);
    return cache[i];
}

}  // namespace UI::Icons
