#pragma once
// Base of everything the UI draws (images, texts). A graphic fills its rect transform's rectangle, is
// hit by touches there when `raycastTarget` is set (even when fully transparent: an invisible image is
// how a touch area is made), and multiplies its colour with a transition tint that selectables drive.

#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/UiTypes.h"

namespace Engine::UI {

class Canvas;
class RectTransform;

/// What a graphic needs to emit its draw items.
struct GraphicDrawContext {
    glm::mat3 toScreen{1.0f};  ///< local units to screen pixels
    Rect rect;                 ///< the rectangle in local units
    float alpha = 1.0f;        ///< combined canvas-group alpha
    bool clipped = false;
    Rect clip;               ///< screen pixels
    float textScale = 1.0f;  ///< texts draw at this times their size (UiSystem::textScale)

    /// Sets the transform and clip of `item`.
    void Apply(UiItem& item) const;
};

class Graphic : public Component {
public:
    // Serialised fields.
    glm::vec4 color{1.0f};
    /// Takes touches (and so blocks what is behind it).
    bool raycastTarget = true;

    /// The transition tint (not saved): multiplied with `color` when drawn. Selectables set it.
    const glm::vec4& Tint() const { return _tint; }
    void SetTint(const glm::vec4& tint) { _tint = tint; }
    /// `color` × tint × the group alpha.
    glm::vec4 DrawColor(float groupAlpha) const;

    /// This object's rect transform (added in Awake when missing).
    RectTransform* GetRectTransform() const;
    /// The nearest enabled canvas above (or on) this object, or null.
    Canvas* GetCanvas() const;

    /// Appends this graphic's draw items.
    virtual void Populate(const GraphicDrawContext& context, std::vector<UiItem>& out) const = 0;
    /// True when a touch at `local` (local units) inside `rect` counts as a hit; the whole rectangle by
    /// default.
    virtual bool IsRaycastLocationValid(glm::vec2 local, const Rect& rect) const {
        return rect.Contains(local);
    }

    void Awake() override;

private:
    glm::vec4 _tint{1.0f};
};

}  // namespace Engine::UI
