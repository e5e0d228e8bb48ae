#pragma once
// The rectangle of a UI object, kept beside its Transform. The rectangle is placed in the parent's
// rectangle by anchors (fractions of the parent's size), a pivot (the point of the rectangle that sits at
// the anchored position, and that the Transform scales and rotates about) and a size delta (the size
// beyond the span of the anchors).
//
// Position has one truth at a time: the anchored position. Each UI pass writes the Transform's local x
// and y from it (local z is left alone). A Transform moved by other code since the last pass (a tween on
// the local position, say) moves the anchored position by the same amount at the next pass, so both
// ways of moving an element agree. Before its first pass the anchored position alone counts.
//
// Under a screen-space canvas the canvas maps its local units to screen pixels, so world positions of
// UI objects are screen pixels (origin bottom-left, y up) and z is ignored.

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class RectTransform : public Component {
public:
    /// Edges of the parent rectangle, for SetInsetAndSizeFromParentEdge.
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    // Serialised fields.
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    /// Position of the pivot relative to the anchor reference point, in the parent's local units.
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    /// Size beyond the span of the anchors; the whole size when both anchors are equal.
    glm::vec2 sizeDelta{100.0f, 100.0f};
    /// The rectangle's fixed point, as fractions of its size from the bottom-left corner.
    glm::vec2 pivot{0.5f, 0.5f};

    /// The rect transform on `go`, added when it has none.
    static RectTransform* Of(GameObject& go);

    /// The rectangle in local units, relative to the pivot (so the pivot is at (0, 0)).
    Rect GetRect() const;
    /// The same, given the parent's rectangle (null: no parent rectangle), without walking up.
    Rect ComputeRect(const Rect* parentRect) const;
    glm::vec2 Size() const { return GetRect().Size(); }
    /// The rect transform of the parent object, or null.
    RectTransform* ParentRect() const;

    /// Offset of the lower-left corner from the lower-left anchor.
    glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    /// Offset of the upper-right corner from the upper-right anchor.
    glm::vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsetMin(glm::vec2 value);
    void SetOffsetMax(glm::vec2 value);
    /// Moves the pivot's anchored position and the Transform at once.
    void SetAnchoredPosition(glm::vec2 value);
    /// Makes the size along `axis` equal to `size` without touching the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors to one edge of the parent and places the rectangle `inset` from it with `size` along
    /// that edge's axis (what layout groups do to their children).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    /// Anchors to the parent's corners with zero offsets: the rectangle fills its parent.
    void StretchToParent();

    /// Writes the Transform's local x, y from the anchored position, first taking over any move that
    /// other code made to the Transform since the last call. Parents must be synced before children.
    void SyncTransform();
    /// The same, given the parent's rectangle (null: no parent rectangle).
    void SyncTransform(const Rect* parentRect);
    /// Syncs this rectangle's ancestors from the top down, then this one (for queries between passes).
    void SyncHierarchy();

    /// Local corners: bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(glm::vec3 corners[4]) const;
    /// The same corners in world space (screen pixels under a screen-space canvas); syncs first.
    void GetWorldCorners(glm::vec3 corners[4]);
    /// Local units to screen pixels as a 2D affine matrix (the Transform's x, y and translation).
    glm::mat3 LocalToScreenMatrix() const;

private:
    friend class Canvas;
    glm::vec2 AnchorOffset(const Rect* parentRect) const;
    glm::vec2 _lastLocal{0.0f};
    bool _synced = false;
    bool _drivenByCanvas = false;
};

/// Conversions between screen pixels and rectangles.
class RectTransformUtility {
public:
    /// The local point of `rect` (relative to its pivot) under the screen point; false when the
    /// rectangle's transform is degenerate (scale 0).
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, glm::vec2 screen, glm::vec2& local);
    /// True when the screen point lies inside the rectangle.
    static bool RectangleContainsScreenPoint(RectTransform& rect, glm::vec2 screen);
    /// The axis-aligned screen box around the rectangle.
    static Rect ScreenRectOf(RectTransform& rect);
    /// Maps a point through a 2D affine matrix.
    static glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }
    /// The screen box around `rect` (local units) under the matrix `m`.
    static Rect Bounds(const glm::mat3& m, const Rect& rect);
};

}  // namespace Engine::UI
