/*
 * Resizes an object's own RectTransform to the minimum or preferred size that LayoutUtility
 * reports for it, with both layout passes sharing one routine that takes the axis as 0 or 1.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/RectTransform.h"

MM_REFLECT(Engine::UI::ContentSizeFitter, "ContentSizeFitter") {
    using T = Engine::UI::ContentSizeFitter;
    type.Base<Engine::Component>()
        .Field("horizontalFit", &T::horizontalFit)
        .Field("verticalFit", &T::verticalFit);
}

namespace Engine::UI {

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    // Leaves the rectangle untouched, so a size set elsewhere on this axis survives.
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rt = RectTransform::Of(*gameObject);
    const Axis a = static_cast<Axis>(axis);
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, a)
                                                : LayoutUtility::GetPreferredSize(*rt, a);
    rt->SetSizeWithCurrentAnchors(a, size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(0);
}
void ContentSizeFitter::SetLayoutVertical() {
    Fit(1);
}

// Covers both settings that Fit reads; a new field that changes the fitted size belongs in this
// hash too.
bool ContentSizeFitter::HashLayoutInputs(UiStateHash& hash) const {
    hash.Add(horizontalFit);
    hash.Add(verticalFit);
    return true;
}

}  // namespace Engine::UI
