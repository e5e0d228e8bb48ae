/*
 * Holds the steps that concrete layout groups share: collecting the children, storing the totals
 * per axis, and turning an offset from the left or top edge into a child's anchored position. The
 * child list must be collected before sizes or positions are worked out from it. Index 0 is
 * horizontal and 1 vertical throughout.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKinds.h"

MM_REFLECT(Engine::UI::RectOffset, "RectOffset") {
    using T = Engine::UI::RectOffset;
    type.Field("left", &T::left).Field("right", &T::right).Field("top", &T::top).Field("bottom", &T::bottom);
}

namespace Engine::UI {
MM_JSON_VIA_REFLECTION(RectOffset)
}

MM_REFLECT(Engine::UI::LayoutGroup, "LayoutGroup") {
    using T = Engine::UI::LayoutGroup;
    type.Base<Engine::Component>().Field("padding", &T::padding).Field("childAlignment", &T::childAlignment);
}

namespace Engine::UI {

RectTransform* LayoutGroup::Self() const {
    return RectTransform::Of(*gameObject);
}

// Rebuilds the list from scratch in child order, so children since deactivated or set to ignore
// layout drop out; the pointers are not owned.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    _rectChildren.clear();
    for (const auto& child : transform->Children()) {
        if (!child->ActiveInHierarchy()) continue;
        auto* rt = FindUi<RectTransform>(*child);
        if (!rt || LayoutUtility::IgnoresLayout(*rt)) continue;
        _rectChildren.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? AnchorFractionX(childAlignment) : AnchorFractionFromTop(childAlignment);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding +
                           static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float available = Self()->GetRect().Size()[axis];
    // Negative when the block overflows. Example: width 200, padding 10 each side, block 100,
    // centred: surplus 80, start 10 + 40 = 50.
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale) {
    // Both anchors go to the top-left corner on both axes, which makes sizeDelta the whole size.
    child.anchorMin = glm::vec2(0.0f, 1.0f);
    child.anchorMax = glm::vec2(0.0f, 1.0f);
    child.sizeDelta[axis] = size;
    // Local y points up, so distances from the top become negative: pos 10, size 40, pivot 0.5,
    // scale 1 gives -30. Scale affects only the pivot's distance, not the stored size.
    child.anchoredPosition[axis] =
        axis == 0 ? pos + size * child.pivot[axis] * scale : -pos - size * (1.0f - child.pivot[axis]) * scale;
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scale) {
    SetChildAlongAxis(child, axis, pos, child.sizeDelta[axis], scale);
}

bool LayoutGroup::HashLayoutInputs(UiStateHash& hash) const {
    hash.Add(padding.left);
    hash.Add(padding.right);
    hash.Add(padding.top);
    hash.Add(padding.bottom);
    hash.Add(childAlignment);
    return true;
}

}  // namespace Engine::UI
