/*
 * Turns an image's settings into one draw item: the rectangle is fitted to the sprite's aspect
 * ratio, then drawn as a quad or as triangles. An unshaped rectangle, whole or bar-filled, takes
 * the quad path; the rest go through an outline, an optional cut to the filled part, and a
 * triangle fan. The polygon helpers rely on convex, counter-clockwise points with y pointing up,
 * and each cut keeps what lies left of a directed line. Layout sizes come from the sprite drawn
 * now, so swapping it changes them too.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteField.h"

MM_REFLECT(Engine::UI::Image, "Image") {
    using T = Engine::UI::Image;
    type.Base<Engine::UI::Graphic>();
    // The sprite needs its own descriptor, unlike the plain members below. `_overrideSprite` is
    // not listed, so a swapped sprite is runtime state only.
    type.Info().fields.push_back(Engine::UI::Detail::SpriteField<T>("sprite", &T::sprite));
    type.Field("uvRect", &T::uvRect)
        .Field("type", &T::type)
        .Field("fillMethod", &T::fillMethod)
        .Field("fillOrigin", &T::fillOrigin)
        .Field("fillAmount", &T::fillAmount)
        .Field("fillClockwise", &T::fillClockwise)
        .Field("preserveAspect", &T::preserveAspect)
        .Field("shape", &T::shape)
        .Field("cornerRadius", &T::cornerRadius);
}

namespace Engine::UI {
namespace {

using Polygon = std::vector<glm::vec2>;

float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Keeps the part of convex `poly` to the left of the directed line a -> b.
Polygon ClipLeftOf(const Polygon& poly, glm::vec2 a, glm::vec2 b) {
    Polygon out;
    const size_t n = poly.size();
    if (n == 0) return out;
    const glm::vec2 dir = b - a;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 p = poly[i], q = poly[(i + 1) % n];
        // The cross product is positive for a point left of the line, zero on it and negative to
        // the right, so its sign sorts the points and its size gives the distance ratio used
        // below.
        const float dp = Cross(dir, p - a), dq = Cross(dir, q - a);
        if (dp >= 0.0f) out.push_back(p);
        if ((dp >= 0.0f) != (dq >= 0.0f)) {
            // The signs differ here, so dp - dq cannot be zero. With dp = 3 and dq = -1, t is
            // 0.75: the crossing lies three quarters of the way from p to q.
            const float t = dp / (dp - dq);
            out.push_back(p + (q - p) * t);
        }
    }
    return out;
}

// Keeps the part of `poly` inside the counter-clockwise triangle a, b, c.
Polygon ClipToTriangle(Polygon poly, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    poly = ClipLeftOf(poly, a, b);
    poly = ClipLeftOf(poly, b, c);
    return ClipLeftOf(poly, c, a);
}

// Covers a convex polygon of n points with n - 2 triangles that share its first point and keep its
// winding. Writing the test as i + 1 < size also lets an empty polygon through without unsigned
// wrap-around.
void Fan(const Polygon& poly, std::vector<glm::vec2>& out) {
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        out.push_back(poly[0]);
        out.push_back(poly[i]);
        out.push_back(poly[i + 1]);
    }
}

// Unit vector at an angle counter-clockwise from +x: 0 is right, 90 is up, 270 is down.
glm::vec2 Direction(float degrees) {
    const float r = glm::radians(degrees);
    return {std::cos(r), std::sin(r)};
}

}  // namespace

const Texture* Image::ActiveSprite() const {
    return _overrideSprite ? _overrideSprite.get() : sprite.get();
}

// The absolute value keeps the size positive when uvRect is mirrored (u0 above u1). A 256-pixel
// texture shown from u 0.25 to 0.75 prefers 128.
float Image::PreferredWidth() const {
    const Texture* s = ActiveSprite();
    return s ? static_cast<float>(s->Width()) * std::abs(uvRect.z - uvRect.x) : 0.0f;
}

float Image::PreferredHeight() const {
    const Texture* s = ActiveSprite();
    return s ? static_cast<float>(s->Height()) * std::abs(uvRect.w - uvRect.y) : 0.0f;
}

void Image::SetNativeSize() {
    if (!ActiveSprite()) return;
    RectTransform* rt = RectTransform::Of(*gameObject);
    // With both anchors at one point the parent's size no longer stretches the rectangle, so
    // sizeDelta alone is its size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {PreferredWidth(), PreferredHeight()};
}

Rect Image::DrawRect(const Rect& r) const {
    if (!preserveAspect || !ActiveSprite() || r.width <= 0.0f || r.height <= 0.0f) return r;
    const float sw = PreferredWidth(), sh = PreferredHeight();
    if (sw <= 0.0f || sh <= 0.0f) return r;
    const float spriteAspect = sw / sh;
    Rect out = r;
    // A rectangle wider than the sprite loses width, otherwise height. A square sprite in a 200 x
    // 100 rectangle is drawn 100 wide and moved 50 to the right.
    if (r.width / r.height > spriteAspect) {
        out.width = r.height * spriteAspect;
        out.x = r.x + 0.5f * (r.width - out.width);
    } else {
        out.height = r.width / spriteAspect;
        out.y = r.y + 0.5f * (r.height - out.height);
    }
    return out;
}

std::vector<glm::vec2> Image::ShapeOutline(Shape s, const Rect& r, float radius) {
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    Polygon poly;
    if (s == Shape::Circle) {
        const glm::vec2 c = r.Center(), half = 0.5f * r.Size();
        // Roughly one segment per 6 units of the longer side: 300 gives 50, while anything under
        // 150 stays at 24 and very large circles stop at 96.
        const int segments = std::clamp(static_cast<int>(std::max(r.width, r.height) / 6.0f), 24, 96);
        for (int i = 0; i < segments; ++i)
            poly.push_back(c + half * Direction(360.0f * i / segments));
        return poly;
    }
    const float rad = std::min({radius, 0.5f * r.width, 0.5f * r.height});
    if (s == Shape::Rectangle || rad <= 0.0f) return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // A radius of 16 gives 5 steps, hence 6 points per corner, as both ends of the arc are
    // included.
    const int steps = std::clamp(static_cast<int>(rad / 3.0f), 3, 12);
    const glm::vec2 centres[4] = {
        {x1 - rad, y0 + rad}, {x1 - rad, y1 - rad}, {x0 + rad, y1 - rad}, {x0 + rad, y0 + rad}};
    for (int corner = 0; corner < 4; ++corner) {
        // Corners run bottom-right, top-right, top-left, bottom-left, in step with `centres`. Each
        // arc starts where the previous one stopped turning, which keeps the outline
        // counter-clockwise.
        const float from = -90.0f + 90.0f * corner;
        for (int i = 0; i <= steps; ++i)
            poly.push_back(centres[corner] + rad * Direction(from + 90.0f * i / steps));
    }
    return poly;
}

std::vector<glm::vec2> Image::FillTriangles(const std::vector<glm::vec2>& polygon, const Rect& r,
                                            FillMethod method, FillOrigin origin, float amount,
                                            bool clockwise) {
    std::vector<glm::vec2> out;
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f || polygon.size() < 3) return out;
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        Polygon kept;
        if (method == FillMethod::Horizontal) {
            // For a width of 200 and an amount of 0.25 the cut is 50 from the left edge, or 150
            // when filling from the right. The line then runs up or down so that the kept side is
            // on its left.
            const float edge = origin == 1 ? x1 - r.width * amount : x0 + r.width * amount;
            kept = origin == 1 ? ClipLeftOf(polygon, {edge, y1}, {edge, y0})
                               : ClipLeftOf(polygon, {edge, y0}, {edge, y1});
        } else {
            const float edge = origin == 1 ? y1 - r.height * amount : y0 + r.height * amount;
            kept = origin == 1 ? ClipLeftOf(polygon, {x0, edge}, {x1, edge})
                               : ClipLeftOf(polygon, {x1, edge}, {x0, edge});
        }
        Fan(kept, out);
        return out;
    }
    // Radial: the sweep turns about `centre` from `start` by `total` × amount degrees.
    glm::vec2 centre = r.Center();
    float low = 0.0f, total = 360.0f;
    // Wraps any origin into 0..3 so it can index the tables below; -1 becomes 3.
    const int o = ((origin % 4) + 4) % 4;
    if (method == FillMethod::Radial90) {
        const glm::vec2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        // The angle at which the quarter turn into the rectangle begins, counter-clockwise. From
        // the top-left corner the inside spans 270 to 360 degrees.
        const float lows[4] = {0.0f, 270.0f, 180.0f, 90.0f};
        centre = corners[o];
        low = lows[o];
        total = 90.0f;
    } else if (method == FillMethod::Radial180) {
        const glm::vec2 edges[4] = {
            {r.Center().x, y0}, {x0, r.Center().y}, {r.Center().x, y1}, {x1, r.Center().y}};
        const float lows[4] = {0.0f, -90.0f, 180.0f, 90.0f};
        centre = edges[o];
        low = lows[o];
        total = 180.0f;
    } else {
        const float starts[4] = {270.0f, 0.0f, 90.0f, 180.0f};
        low = starts[o];
    }
    float start = low;
    // A clockwise partial sweep begins at the far end of its range: from the bottom-left corner it
    // goes from 90 down to 0. A full circle starts at the same direction either way, so it is left
    // out.
    if (clockwise && total < 360.0f) start = low + total;
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = total * amount;
    // Long enough that the far side of a 90 degree wedge, which comes nearer the centre than its
    // corners, still lies beyond the rectangle.
    const float reach = 2.0f * (r.width + r.height) + 1.0f;
    // A single triangle cannot span 180 degrees or more, so the sweep is cut into quarters: 216
    // degrees becomes 90, 90 and 36. The small tolerance avoids a sliver caused by rounding.
    for (float done = 0.0f; done < sweep - 1e-4f; done += 90.0f) {
        const float a = start + dir * done, b = start + dir * std::min(done + 90.0f, sweep);
        const glm::vec2 pa = centre + reach * Direction(a), pb = centre + reach * Direction(b);
        // Going clockwise, pb is at the smaller angle, so the two are swapped to keep the clipping
        // triangle counter-clockwise.
        Fan(dir > 0 ? ClipToTriangle(polygon, centre, pa, pb) : ClipToTriangle(polygon, centre, pb, pa), out);
    }
    return out;
}

void Image::Populate(const GraphicDrawContext& context, std::vector<UiItem>& out) const {
    const glm::vec4 c = DrawColor(context.alpha);
    if (c.a <= 0.0f) return;
    const Rect r = DrawRect(context.rect);
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const bool filled = type == Type::Filled;
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (filled && amount <= 0.0f) return;
    const bool full = !filled || amount >= 1.0f;
    const Texture* texture = ActiveSprite();

    UiItem item;
    context.Apply(item);
    item.color = c;
    item.texture = texture;
    item.uvRect = uvRect;
    item.rect = r.ToScreen();
    if (shape == Shape::Rectangle &&
        (full || fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical)) {
        item.kind = UiItemKind::Quad;
        if (!full) {
            const bool fromEnd = fillOrigin == 1;
            if (fillMethod == FillMethod::Horizontal) {
                // The rectangle and its texture range shrink by the same fraction, so the sprite
                // is uncovered rather than squashed. At 0.25 of a 200-wide image with u 0..1, w is
                // 50 and du 0.25; from the right, u starts at 0.75.
                const float w = r.width * amount, du = (uvRect.z - uvRect.x) * amount;
                item.rect.width = w;
                if (fromEnd) {
                    item.rect.x = r.x + r.width - w;
                    item.uvRect.x = uvRect.z - du;
                } else {
                    item.uvRect.z = uvRect.x + du;
                }
            } else {
                const float h = r.height * amount, dv = (uvRect.w - uvRect.y) * amount;
                item.rect.height = h;
                if (fromEnd) {
                    item.rect.y = r.y + r.height - h;
                    item.uvRect.y = uvRect.w - dv;
                } else {
                    item.uvRect.w = uvRect.y + dv;
                }
            }
        }
        out.push_back(std::move(item));
        return;
    }

    const Polygon outline = ShapeOutline(shape, r, cornerRadius);
    std::vector<glm::vec2> triangles;
    if (full)
        Fan(outline, triangles);
    else
        triangles = FillTriangles(outline, r, fillMethod, fillOrigin, amount, fillClockwise);
    if (triangles.empty()) return;
    item.kind = UiItemKind::Triangles;
    item.vertices.reserve(triangles.size());
    for (const glm::vec2& p : triangles) {
        // Position within the whole drawn rectangle, 0..1, so a partial fill keeps the texture in
        // place. The early return on empty rectangles keeps the divisor above zero.
        const glm::vec2 t = (p - r.Min()) / r.Size();
        UiVertex v;
        v.position = p;
        v.uv = {uvRect.x + (uvRect.z - uvRect.x) * t.x, uvRect.y + (uvRect.w - uvRect.y) * t.y};
        item.vertices.push_back(v);
    }
    out.push_back(std::move(item));
}

bool Image::IsRaycastLocationValid(glm::vec2 local, const Rect& rect) const {
    if (!rect.Contains(local)) return false;
    if (shape != Shape::Circle) return true;
    const glm::vec2 half = 0.5f * rect.Size();
    if (half.x <= 0.0f || half.y <= 0.0f) return false;
    // Scaling by the half sizes turns the ellipse into a unit circle. With halves 100 and 50, an
    // offset of (60, 30) gives 0.72 and hits; (80, 40) gives 1.28 and misses.
    const glm::vec2 d = (local - rect.Center()) / half;
    return glm::dot(d, d) <= 1.0f;
}

// The two preferred sizes already reflect the sprite, its override and uvRect, and the minimum
// sizes are constant, so nothing else needs hashing.
bool Image::HashLayoutInputs(UiStateHash& hash) const {
    hash.Add(PreferredWidth());
    hash.Add(PreferredHeight());
    return true;
}

}  // namespace Engine::UI
