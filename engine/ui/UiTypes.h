#pragma once
// Small value types shared by the UI components: rectangles in a rect transform's local units, text
// anchors, paddings and the two layout axes.

#include <algorithm>
#include <glm/vec2.hpp>

#include "engine/render/RenderFrame.h"

namespace Engine::UI {

/// An axis-aligned rectangle: `x`, `y` the bottom-left corner (y up), `width`, `height` its size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + 0.5f * width, y + 0.5f * height}; }
    /// True when `p` lies inside or on the edge.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    /// The overlap of two rectangles (zero size when they do not meet).
    static Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.x + a.width, b.x + b.width),
                    y1 = std::min(a.y + a.height, b.y + b.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    /// The smallest rectangle holding both corners.
    static Rect FromMinMax(glm::vec2 min, glm::vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    ScreenRect ToScreen() const { return {x, y, width, height}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// Where text sits in its rectangle (and where a layout group puts its children).
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// The column of an anchor: 0 left, 0.5 centre, 1 right.
inline float AnchorFractionX(TextAnchor a) {
    return 0.5f * static_cast<float>(static_cast<int>(a) % 3);
}
/// The row of an anchor measured from the top: 0 upper, 0.5 middle, 1 lower.
inline float AnchorFractionFromTop(TextAnchor a) {
    return 0.5f * static_cast<float>(static_cast<int>(a) / 3);
}

/// Inner margins in local units (a layout group's padding).
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

/// The two layout axes: 0 horizontal, 1 vertical.
enum class Axis { Horizontal = 0, Vertical = 1 };

}  // namespace Engine::UI
