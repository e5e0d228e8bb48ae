#pragma once
// A coloured rectangle, optionally textured with a sprite (a texture, or a part of one given by
// `uvRect`) and optionally shaped (rounded rectangle, circle). A filled image shows only a part of
// itself: a horizontal or vertical bar, or a radial sweep (progress rings, cooldowns).

#include <glm/vec4.hpp>
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace Engine {
class Texture;
}

namespace Engine::UI {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple = 0, Filled = 1 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    enum class Shape { Rectangle = 0, RoundedRectangle = 1, Circle = 2 };
    /// Fill origins by method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90 (the
    /// corner the sweep turns about): 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
    /// Radial180 (the edge whose middle it turns about): 0 bottom, 1 left, 2 top, 3 right. Radial360
    /// (where the sweep starts, turning about the centre): 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    // Serialised fields.
    /// The texture shown (by its name in the World's material library); null is plain colour.
    std::shared_ptr<Texture> sprite;
    /// The part of the sprite shown: u0, v0, u1, v1.
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = 0;
    /// The shown part of a filled image, 0..1.
    float fillAmount = 1.0f;
    /// Radial fills sweep clockwise (else counter-clockwise).
    bool fillClockwise = true;
    /// Shrinks the drawn rectangle to the sprite's aspect ratio (centred).
    bool preserveAspect = false;
    Shape shape = Shape::Rectangle;
    /// Corner radius of a rounded rectangle, local units (capped at half the shorter side).
    float cornerRadius = 16.0f;

    /// The sprite drawn now: the selectable's swapped sprite when one is set, else `sprite`.
    const Texture* ActiveSprite() const;
    /// A sprite shown instead of `sprite` (a button's sprite-swap transition); null clears it.
    void SetOverrideSprite(std::shared_ptr<Texture> s) { _overrideSprite = std::move(s); }
    /// Sets the rectangle's size to the shown part of the sprite in pixels (nothing without a sprite).
    void SetNativeSize();

    void Populate(const GraphicDrawContext& context, std::vector<UiItem>& out) const override;
    /// Circles take touches inside the ellipse only.
    bool IsRaycastLocationValid(glm::vec2 local, const Rect& rect) const override;

    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;
    bool HashLayoutInputs(UiStateHash& hash) const override;

    /// The outline of `shape` in `rect` as a convex polygon, counter-clockwise.
    static std::vector<glm::vec2> ShapeOutline(Shape shape, const Rect& rect, float cornerRadius);
    /// `polygon` (convex) cut to the filled part, as triangles (three points each).
    static std::vector<glm::vec2> FillTriangles(const std::vector<glm::vec2>& polygon, const Rect& rect,
                                                FillMethod method, FillOrigin origin, float amount,
                                                bool clockwise);

private:
    Rect DrawRect(const Rect& rect) const;
    std::shared_ptr<Texture> _overrideSprite;
};

}  // namespace Engine::UI
