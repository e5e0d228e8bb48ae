/*
 * Draws the leaderboard's flags, portraits, badges and medals from data instead of image files.
 * The builder functions turn a description into a list of ArtShape values, PaintShapes rasterises
 * such a list into an image, and MakeArtTexture wraps an image as a texture. Coordinates are
 * fractions of the image with y growing downwards, so one list suits different sizes. List order
 * is paint order: a later shape covers an earlier one, and the builders rely on this throughout.
 */
#include "meta/leaderboard/LeaderboardArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace UI::Leaderboard {
namespace {

// Four samples per pixel on a rotated grid: smooth edges at a quarter of the cost of a 4×4 grid.
constexpr std::array<glm::vec2, 4> kSamples{glm::vec2{0.375f, 0.125f}, glm::vec2{0.875f, 0.375f},
                                            glm::vec2{0.625f, 0.875f}, glm::vec2{0.125f, 0.625f}};

constexpr glm::vec4 kEyes{0.12f, 0.10f, 0.10f, 1.0f};
constexpr glm::vec4 kMouth{0.55f, 0.18f, 0.18f, 1.0f};
// Translucent, so the colour beneath shows through: at full coverage the result is 0.30 of this
// colour and 0.70 of an opaque one below.
constexpr glm::vec4 kBlush{0.95f, 0.45f, 0.45f, 0.30f};
constexpr glm::vec4 kGleam{1.0f, 1.0f, 1.0f, 0.22f};

// `box` holds two opposite corners as x, y, z, w. It may reach outside 0..1; PaintShapes cuts off
// what lies beyond the image.
ArtShape Rect(glm::vec4 box, glm::vec4 color) {
    ArtShape s;
    s.shape = "rect";
    s.box = box;
    s.color = color;
    return s;
}

ArtShape Ellipse(glm::vec4 box, glm::vec4 color) {
    ArtShape s = Rect(box, color);
    s.shape = "ellipse";
    return s;
}

ArtShape Polygon(std::vector<glm::vec2> points, glm::vec4 color) {
    ArtShape s;
    s.shape = "polygon";
    s.points = std::move(points);
    s.color = color;
    return s;
}

ArtShape Star(glm::vec4 box, glm::vec4 color, int count = 5, float inner = 0.45f) {
    ArtShape s = Rect(box, color);
    s.shape = "star";
    s.count = count;
    s.inner = inner;
    return s;
}

// Moves each colour channel the given part of its way to white and keeps alpha: 0.5 with amount
// 0.2 becomes 0.6.
glm::vec4 Lighter(glm::vec4 c, float amount) {
    return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount, c.a};
}

// Walks once round the centre, alternating outer and inner corners, so a five-pointed star has 10
// points 36 degrees apart. The radii follow the box per axis, so a box that isn't square gives a
// stretched star.
std::vector<glm::vec2> StarPoints(const ArtShape& s) {
    // At least two tips means at least four points, so a star always passes the three-point test
    // in PaintShapes.
    const int count = std::max(s.count, 2);
    const glm::vec2 centre{(s.box.x + s.box.z) * 0.5f, (s.box.y + s.box.w) * 0.5f};
    const glm::vec2 radius{std::abs(s.box.z - s.box.x) * 0.5f, std::abs(s.box.w - s.box.y) * 0.5f};
    const float inner = std::clamp(s.inner, 0.05f, 1.0f);
    std::vector<glm::vec2> points;
    points.reserve(static_cast<size_t>(count) * 2);
    for (int i = 0; i < count * 2; ++i) {
        // Starting at minus a quarter turn puts the first tip at the top, because y grows
        // downwards.
        const float angle = -std::numbers::pi_v<float> * 0.5f +
                            static_cast<float>(i) * std::numbers::pi_v<float> / static_cast<float>(count);
        const float r = (i % 2 == 0) ? 1.0f : inner;
        points.push_back(centre + glm::vec2{std::cos(angle), std::sin(angle)} * radius * r);
    }
    return points;
}

// Even-odd test: counts the edges crossed by a ray going right from `p`, and an odd count means
// inside. In the unit square, (0.5, 0.5) crosses only the right side, so it is inside. An empty
// polygon skips the loop and gives false.
bool InsidePolygon(const std::vector<glm::vec2>& poly, glm::vec2 p) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[i], b = poly[j];
        // An edge counts only when its ends lie on different sides of the ray's height. That
        // leaves out horizontal edges, so the division never has a zero divisor, and a corner
        // shared by two edges is not counted twice.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Straight-alpha "over": the shape's colour at `coverage` over what is painted already.
void Blend(glm::vec4& dst, const glm::vec4& color, float coverage) {
    const float a = color.a * coverage;
    // Also keeps the division below from being 0 / 0 when the pixel is still fully clear.
    if (a <= 0.0f) return;
    const float outA = a + dst.a * (1.0f - a);
    // Each colour is weighted by its share of the alpha and the sum divided by the total.
    // Half-transparent red over a clear pixel therefore stays full red with alpha 0.5 instead of
    // turning dark.
    const glm::vec3 rgb = (glm::vec3(color) * a + glm::vec3(dst) * dst.a * (1.0f - a)) / outA;
    dst = glm::vec4(rgb, outA);
}

}  // namespace

// Shapes are blended one after another on a float canvas, which is copied to the image at the end.
// A shape that can't be drawn is skipped and the rest are still painted.
Engine::Image PaintShapes(const std::vector<ArtShape>& shapes, int width, int height, std::string_view name) {
    // A size below 1 is raised to 1, so the canvas is never empty and the divisions by width and
    // height are defined.
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<glm::vec4> canvas(static_cast<size_t>(width) * static_cast<size_t>(height), glm::vec4(0.0f));
    for (size_t index = 0; index < shapes.size(); ++index) {
        const ArtShape& s = shapes[index];
        // Sorting the corners lets a box be given with its ends swapped.
        glm::vec2 lo{std::min(s.box.x, s.box.z), std::min(s.box.y, s.box.w)};
        glm::vec2 hi{std::max(s.box.x, s.box.z), std::max(s.box.y, s.box.w)};
        std::vector<glm::vec2> poly;
        std::function<bool(glm::vec2)> inside;
        if (s.shape == "rect") {
            // The right and bottom edges are excluded, so two rectangles that share an edge don't
            // both claim a sample lying on it.
            inside = [lo, hi](glm::vec2 p) { return p.x >= lo.x && p.x < hi.x && p.y >= lo.y && p.y < hi.y; };
        } else if (s.shape == "ellipse") {
            const glm::vec2 c = (lo + hi) * 0.5f, r = (hi - lo) * 0.5f;
            // A flat ellipse covers nothing, and the test below would divide by its zero radius.
            if (r.x <= 0.0f || r.y <= 0.0f) continue;
            inside = [c, r](glm::vec2 p) {
                const glm::vec2 d = (p - c) / r;
                return glm::dot(d, d) <= 1.0f;
            };
        } else if (s.shape == "polygon" || s.shape == "star") {
            poly = s.shape == "star" ? StarPoints(s) : s.points;
            if (poly.size() < 3) {
                Engine::Log::Error("Leaderboard art '", name, "': shape ", index, " is a polygon with ",
                                   poly.size(), " points (needs 3); skipped");
                continue;
            }
            // A polygon has no use for `box`; its bounds come from its points, and without them
            // the pixel window below would be wrong.
            lo = hi = poly.front();
            for (const glm::vec2& p : poly) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            // Capturing `poly` by reference is valid because both it and `inside` live for just
            // this pass of the loop.
            inside = [&poly](glm::vec2 p) { return InsidePolygon(poly, p); };
        } else {
            Engine::Log::Error("Leaderboard art '", name, "': shape ", index, " has unknown kind '", s.shape,
                               "' (rect, ellipse, star or polygon); skipped");
            continue;
        }
        // Limits the work to pixels the shape may touch. Rounding outwards keeps partly covered
        // edge pixels: at width 64, x from 0.14 to 0.86 spans 8.96 to 55.04, so columns 8 to 55
        // are tested. Clamping keeps the canvas index in range.
        const int x0 = std::clamp(static_cast<int>(std::floor(lo.x * width)), 0, width);
        const int x1 = std::clamp(static_cast<int>(std::ceil(hi.x * width)), 0, width);
        const int y0 = std::clamp(static_cast<int>(std::floor(lo.y * height)), 0, height);
        const int y1 = std::clamp(static_cast<int>(std::ceil(hi.y * height)), 0, height);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                int hits = 0;
                // The share of samples inside becomes the coverage, so three hits of four paint
                // the pixel at 0.75 of the colour's alpha.
                for (const glm::vec2& sample : kSamples)
                    if (inside({(static_cast<float>(x) + sample.x) / static_cast<float>(width),
                                (static_cast<float>(y) + sample.y) / static_cast<float>(height)}))
                        ++hits;
                if (hits > 0)
                    Blend(
                        canvas[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)],
                        s.color, static_cast<float>(hits) / static_cast<float>(kSamples.size()));
            }
    }
    Engine::Image image = Engine::Image::Filled(width, height, glm::vec4(0.0f));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(
                x, y, canvas[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]);
    return image;
}

// Bands go first and the country's own shapes after them, so emblems lie on top. Vertical bands
// divide the width, the others the height.
std::vector<ArtShape> FlagShapes(const CountryData& country) {
    std::vector<ArtShape> shapes;
    const size_t n = country.bands.size();
    float total = 0.0f;
    // A weight list of the wrong length is ignored as a whole, since it can't be matched to the
    // bands.
    const bool weighted = country.weights.size() == n;
    if (!country.weights.empty() && !weighted)
        Engine::Log::Error("Leaderboard flag '", country.code, "': ", country.weights.size(), " weights for ",
                           n, " bands; the bands are drawn equal");
    for (size_t i = 0; i < n; ++i)
        total += weighted ? std::max(country.weights[i], 0.0f) : 1.0f;
    float at = 0.0f;
    // If the weights add up to zero no band is drawn, which avoids dividing by zero; the extra
    // shapes are still added.
    for (size_t i = 0; i < n && total > 0.0f; ++i) {
        // Weights 1, 2, 1 give sizes 0.25, 0.5 and 0.25, so the bands run 0 to 0.26, 0.25 to 0.76
        // and 0.75 to 1.
        const float size = (weighted ? std::max(country.weights[i], 0.0f) : 1.0f) / total;
        // Each band reaches a little into the next so no seam shows between them.
        const float end = i + 1 == n ? 1.0f : at + size + 0.01f;
        shapes.push_back(
            Rect(country.vertical ? glm::vec4{at, 0.0f, end, 1.0f} : glm::vec4{0.0f, at, 1.0f, end},
                 country.bands[i]));
        // Advances by the true size without the overlap, so the overlaps don't add up and shift
        // later bands.
        at += size;
    }
    shapes.insert(shapes.end(), country.shapes.begin(), country.shapes.end());
    return shapes;
}

// Builds the figure from back to front: background, shirt, skin, hair, then the details of the
// face. Moving a push changes what hides what.
std::vector<ArtShape> PortraitShapes(const PortraitData& p, std::string_view name) {
    std::vector<ArtShape> s;
    s.push_back(Rect({0.0f, 0.0f, 1.0f, 1.0f}, p.background));
    s.push_back(Ellipse({0.0f, 0.55f, 1.0f, 1.25f}, Lighter(p.background, 0.18f)));
    // Long hair needs a piece behind the shirt and head, so it is added before them; the part on
    // top comes from the switch below.
    if (p.hairStyle == 1) s.push_back(Ellipse({0.21f, 0.14f, 0.79f, 0.86f}, p.hair));
    s.push_back(Ellipse({0.12f, 0.74f, 0.88f, 1.40f}, p.shirt));
    // Bridges the gap between the head, which ends at 0.68, and the shirt, which starts at 0.74.
    s.push_back(Rect({0.43f, 0.58f, 0.57f, 0.80f}, p.skin));
    s.push_back(Ellipse({0.40f, 0.72f, 0.60f, 0.84f}, p.skin));
    s.push_back(Ellipse({0.25f, 0.39f, 0.33f, 0.52f}, p.skin));
    s.push_back(Ellipse({0.67f, 0.39f, 0.75f, 0.52f}, p.skin));
    s.push_back(Ellipse({0.29f, 0.19f, 0.71f, 0.68f}, p.skin));
    // Comes after the head so that the hair lies over it. An unknown style is logged and gets the
    // same top as style 0.
    switch (p.hairStyle) {
        case 0:
        case 1:
            s.push_back(Ellipse({0.28f, 0.14f, 0.72f, 0.35f}, p.hair));
            break;
        case 2:
            s.push_back(Ellipse({0.40f, 0.04f, 0.60f, 0.21f}, p.hair));
            s.push_back(Ellipse({0.28f, 0.15f, 0.72f, 0.34f}, p.hair));
            break;
        case 3:
            s.push_back(Ellipse({0.27f, 0.30f, 0.33f, 0.44f}, p.hair));
            s.push_back(Ellipse({0.67f, 0.30f, 0.73f, 0.44f}, p.hair));
            break;
        case 4:
            s.push_back(Ellipse({0.27f, 0.11f, 0.73f, 0.38f}, p.accent));
            s.push_back(Polygon({{0.30f, 0.27f}, {0.86f, 0.28f}, {0.84f, 0.33f}, {0.30f, 0.33f}}, p.accent));
            s.push_back(Ellipse({0.47f, 0.10f, 0.53f, 0.15f}, Lighter(p.accent, 0.4f)));
            break;
        case 5:
            // Five ellipses 0.16 wide with centres 0.10 apart, so neighbours overlap by 0.06 and
            // read as one mass. The outer two sit lower, following the head.
            for (int i = 0; i < 5; ++i) {
                const float x = 0.30f + 0.10f * static_cast<float>(i);
                const float y = (i == 0 || i == 4) ? 0.24f : 0.17f;
                s.push_back(Ellipse({x - 0.08f, y - 0.07f, x + 0.08f, y + 0.09f}, p.hair));
            }
            break;
        default:
            Engine::Log::Error("Leaderboard portrait '", name, "': hairStyle ", p.hairStyle,
                               " is not 0..5; drawn short");
            s.push_back(Ellipse({0.28f, 0.14f, 0.72f, 0.35f}, p.hair));
            break;
    }
    s.push_back(Ellipse({0.32f, 0.51f, 0.40f, 0.57f}, kBlush));
    s.push_back(Ellipse({0.60f, 0.51f, 0.68f, 0.57f}, kBlush));
    // The mask lies over hair and cheeks but comes before the eyes, which would otherwise be
    // hidden by it.
    if (p.style == "mask") {
        s.push_back(Ellipse({0.62f, 0.14f, 0.72f, 0.42f}, Lighter(p.accent, 0.35f)));
        s.push_back(Polygon({{0.28f, 0.40f},
                             {0.41f, 0.36f},
                             {0.50f, 0.40f},
                             {0.59f, 0.36f},
                             {0.72f, 0.40f},
                             {0.70f, 0.50f},
                             {0.57f, 0.53f},
                             {0.50f, 0.49f},
                             {0.43f, 0.53f},
                             {0.30f, 0.50f}},
                            p.accent));
        s.push_back(Ellipse({0.47f, 0.33f, 0.53f, 0.39f}, Lighter(p.accent, 0.6f)));
    } else if (p.style != "face") {
        Engine::Log::Error("Leaderboard portrait '", name, "': style '", p.style,
                           "' is not face or mask; drawn as a face");
    }
    s.push_back(Ellipse({0.38f, 0.42f, 0.45f, 0.49f}, kEyes));
    s.push_back(Ellipse({0.55f, 0.42f, 0.62f, 0.49f}, kEyes));
    s.push_back(Ellipse({0.41f, 0.53f, 0.59f, 0.62f}, kMouth));
    // Covers the upper part of the mouth with skin, leaving a curved smile that reaches from 0.58
    // to 0.62 at its middle. It has to follow the mouth.
    s.push_back(Ellipse({0.40f, 0.51f, 0.60f, 0.58f}, p.skin));
    return s;
}

std::vector<ArtShape> BadgeShapes(const BadgeData& b, std::string_view name) {
    const std::vector<glm::vec2> shield{{0.14f, 0.08f}, {0.86f, 0.08f}, {0.86f, 0.48f},
                                        {0.80f, 0.64f}, {0.66f, 0.80f}, {0.50f, 0.93f},
                                        {0.34f, 0.80f}, {0.20f, 0.64f}, {0.14f, 0.48f}};
    // Scales the shield about the image centre. With 0.84 the left side moves from 0.14 to about
    // 0.198, leaving the rim visible around the face.
    auto scaled = [&shield](float k) {
        std::vector<glm::vec2> out;
        for (const glm::vec2& p : shield)
            out.push_back(glm::vec2(0.5f) + (p - glm::vec2(0.5f)) * k);
        return out;
    };
    std::vector<ArtShape> s;
    s.push_back(Polygon(shield, b.rim));
    s.push_back(Polygon(scaled(0.84f), b.color));
    // The gleam down the left half of the face.
    std::vector<glm::vec2> left;
    // Points right of the middle are pulled onto the line x = 0.5. They then enclose no area, so
    // only the left half is filled.
    for (const glm::vec2& p : scaled(0.84f))
        left.push_back({std::min(p.x, 0.5f), p.y});
    s.push_back(Polygon(left, kGleam));

    const glm::vec4 box{0.31f, 0.20f, 0.69f, 0.58f};
    if (b.emblem == "star") {
        s.push_back(Star(box, b.accent));
    } else if (b.emblem == "crown") {
        s.push_back(Polygon({{0.30f, 0.56f},
                             {0.30f, 0.30f},
                             {0.40f, 0.43f},
                             {0.50f, 0.24f},
                             {0.60f, 0.43f},
                             {0.70f, 0.30f},
                             {0.70f, 0.56f}},
                            b.accent));
        // The balls are centred 0.01 above the crown's three tips and so cap them.
        for (const glm::vec2& tip :
             {glm::vec2{0.30f, 0.29f}, glm::vec2{0.50f, 0.23f}, glm::vec2{0.70f, 0.29f}})
            s.push_back(Ellipse({tip.x - 0.04f, tip.y - 0.04f, tip.x + 0.04f, tip.y + 0.04f}, b.accent));
        // Painted after the crown, as a band in the rim's colour across its base.
        s.push_back(Rect({0.30f, 0.50f, 0.70f, 0.56f}, b.rim));
    } else if (b.emblem == "gem") {
        s.push_back(Polygon({{0.33f, 0.36f}, {0.42f, 0.26f}, {0.58f, 0.26f}, {0.67f, 0.36f}, {0.50f, 0.60f}},
                            b.accent));
        s.push_back(Polygon({{0.42f, 0.26f}, {0.58f, 0.26f}, {0.54f, 0.36f}, {0.46f, 0.36f}},
                            Lighter(b.accent, 0.5f)));
        s.push_back(Polygon({{0.46f, 0.36f}, {0.54f, 0.36f}, {0.50f, 0.58f}}, Lighter(b.accent, 0.3f)));
    } else if (b.emblem == "laurel") {
        // Four leaves climb each side and lean inwards, the left from (0.33, 0.52) to (0.38,
        // 0.28). The right side uses 1 minus the left x, which keeps the wreath symmetric.
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 4; ++i) {
                const float t = static_cast<float>(i) / 3.0f;
                const float x = side == 0 ? 0.33f + 0.05f * t : 0.67f - 0.05f * t;
                const float y = 0.52f - 0.24f * t;
                s.push_back(Ellipse({x - 0.045f, y - 0.035f, x + 0.045f, y + 0.035f}, b.accent));
            }
        s.push_back(Star({0.41f, 0.28f, 0.59f, 0.46f}, b.accent));
    } else if (b.emblem == "flame") {
        s.push_back(Polygon({{0.50f, 0.20f},
                             {0.60f, 0.34f},
                             {0.66f, 0.46f},
                             {0.62f, 0.56f},
                             {0.50f, 0.60f},
                             {0.38f, 0.56f},
                             {0.34f, 0.46f},
                             {0.42f, 0.38f},
                             {0.44f, 0.46f}},
                            b.accent));
        s.push_back(Ellipse({0.43f, 0.44f, 0.57f, 0.58f}, Lighter(b.accent, 0.55f)));
    } else {
        Engine::Log::Error("Leaderboard badge '", name, "': emblem '", b.emblem,
                           "' is not star, crown, gem, laurel or flame; drawn as a star");
        s.push_back(Star(box, b.accent));
    }
    const int stars = std::clamp(b.stars, 0, 5);
    if (stars != b.stars)
        Engine::Log::Error("Leaderboard badge '", name, "': ", b.stars, " stars (0..5); drawn with ", stars);
    const float width = 0.07f, spacing = 0.08f;
    // Centres the row whatever its length: three stars give 0.42, 0.50 and 0.58. With none the
    // loop doesn't run.
    const float first = 0.5f - spacing * static_cast<float>(stars - 1) * 0.5f;
    for (int i = 0; i < stars; ++i) {
        const float x = first + spacing * static_cast<float>(i);
        s.push_back(Star({x - width * 0.5f, 0.63f, x + width * 0.5f, 0.70f}, b.accent));
    }
    return s;
}

// Paints two crossing ribbons, then the disc over their lower ends, then the rank's digit. A rank
// outside 1..9 gets a medal without a digit.
std::vector<ArtShape> MedalShapes(const MedalData& m, int rank) {
    // 3 × 5 cells per digit, rows from the top.
    static constexpr std::array<const char*, 10> kDigits{
        "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
        "111100111001111", "111100111101111", "111001010010010", "111101111101111", "111101111001111"};
    std::vector<ArtShape> s;
    const glm::vec4 darker{m.ribbon.r * 0.7f, m.ribbon.g * 0.7f, m.ribbon.b * 0.7f, m.ribbon.a};
    s.push_back(Polygon({{0.28f, 0.0f}, {0.46f, 0.0f}, {0.58f, 0.42f}, {0.40f, 0.42f}}, m.ribbon));
    s.push_back(Polygon({{0.54f, 0.0f}, {0.72f, 0.0f}, {0.60f, 0.42f}, {0.42f, 0.42f}}, darker));
    s.push_back(Ellipse({0.16f, 0.30f, 0.84f, 0.98f}, m.rim));
    // Smaller than the ellipse before it by 0.07 on each side, which leaves that one showing as a
    // rim.
    s.push_back(Ellipse({0.23f, 0.37f, 0.77f, 0.91f}, m.color));
    s.push_back(Ellipse({0.30f, 0.42f, 0.46f, 0.55f}, glm::vec4(1.0f, 1.0f, 1.0f, 0.35f)));
    if (rank >= 1 && rank <= 9) {
        const char* cells = kDigits[static_cast<size_t>(rank)];
        // The digit is 0.21 by 0.33 and starts at (0.395, 0.475), so its middle is (0.5, 0.64),
        // the centre of the disc.
        const float cw = 0.21f / 3.0f, ch = 0.33f / 5.0f, x0 = 0.395f, y0 = 0.475f;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (cells[row * 3 + col] == '1')
                    s.push_back(Rect({x0 + cw * static_cast<float>(col), y0 + ch * static_cast<float>(row),
                                      x0 + cw * static_cast<float>(col + 1) + 0.004f,
                                      y0 + ch * static_cast<float>(row + 1) + 0.004f},
                                     m.rim));
    }
    return s;
}

// Clamping keeps linear filtering at one edge from mixing in colours of the opposite edge.
std::shared_ptr<Engine::Texture> MakeArtTexture(Engine::Image image, std::string name) {
    auto texture = std::make_shared<Engine::Texture>(std::move(image), Engine::TextureFilter::Linear,
                                                     Engine::TextureWrap::Clamp);
    texture->name = std::move(name);
    return texture;
}

}  // namespace UI::Leaderboard
