#pragma once
// A screen-space overlay canvas: the root of a UI tree, drawn over the world. A root canvas fills the
// screen; its local units are reference pixels, scaled to the real screen (Input's screen size) so that
// a layout made for the reference resolution fits any screen. A canvas nested in another one draws in
// its parent's order unless it overrides the sorting.
//
// Canvases are drawn in ascending `sortingOrder` (ties in the order they were enabled); within a canvas,
// parents before children and siblings in order, so later elements are drawn on top and are hit first.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace Engine {
class World;
}

namespace Engine::UI {

class RectTransform;

/// How a root canvas relates its local units to screen pixels.
enum class ScaleMode {
    ConstantPixelSize = 0,    ///< one unit is `scaleFactor` pixels
    ScaleWithScreenSize = 1,  ///< units are reference pixels, scaled by `matchWidthOrHeight`
    /// Units are reference pixels, scaled so that the whole reference rectangle fits the screen (the
    /// smaller of the width and height ratios): a tall screen gains height, a wide one gains width.
    Expand = 2,
};

class Canvas : public Component {
public:
    // Serialised fields.
    /// Draw order among canvases: higher is drawn later (on top) and hit first.
    int sortingOrder = 0;
    /// A nested canvas with this set is drawn in its own `sortingOrder` instead of inline.
    bool overrideSorting = false;
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// The screen size the layout is authored for (portrait).
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    /// 0 scales by the ratio of widths, 1 by the ratio of heights, between them a geometric blend.
    float matchWidthOrHeight = 0.0f;
    /// Pixels per unit in ConstantPixelSize mode.
    float scaleFactor = 1.0f;

    /// Pixels per local unit of this canvas's tree (a nested canvas answers its root's).
    float ScaleFactor() const;
    /// The scale for a screen of `screen` pixels under the given settings.
    static float ComputeScale(ScaleMode mode, glm::vec2 screen, glm::vec2 reference, float match,
                              float constant);
    /// True when no enabled canvas sits above this one.
    bool IsRootCanvas() const;
    /// The topmost enabled canvas above this one (itself when it is the root).
    Canvas* RootCanvas() const;
    /// The draw order this canvas sorts by (its own when root or overriding, else its parent canvas's).
    int EffectiveSortingOrder() const;

    /// Fits a root canvas to a screen of `screen` pixels: its rectangle becomes the screen size in
    /// local units and its Transform maps those units onto the screen. Nested canvases are untouched.
    void FitToScreen(glm::vec2 screen);
    /// Brings every canvas of `world` up to date now: screen fit, layout groups, rect transforms.
    static void ForceUpdateCanvases(World& world);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float _scale = 1.0f;
};

}  // namespace Engine::UI
