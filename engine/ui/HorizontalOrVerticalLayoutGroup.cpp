/*
 * Sizes and places children in a single row or column, with one implementation serving both
 * directions through `isVertical`. For each axis, CalcAlongAxis combines the children's sizes into
 * group totals, and SetChildrenAlongAxis later compares those totals with the real rectangle to
 * share out the space. The totals must therefore be current for an axis before its children are
 * placed. Both steps take child sizes from GetChildSizes, so what was asked for and what is handed
 * out follow the same rules.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

MM_REFLECT(Engine::UI::HorizontalOrVerticalLayoutGroup, "HorizontalOrVerticalLayoutGroup") {
    using T = Engine::UI::HorizontalOrVerticalLayoutGroup;
    type.Base<Engine::UI::LayoutGroup>()
        .Field("spacing", &T::spacing)
        .Field("childForceExpandWidth", &T::childForceExpandWidth)
        .Field("childForceExpandHeight", &T::childForceExpandHeight)
        .Field("childControlWidth", &T::childControlWidth)
        .Field("childControlHeight", &T::childControlHeight)
        .Field("childScaleWidth", &T::childScaleWidth)
        .Field("childScaleHeight", &T::childScaleHeight)
        .Field("reverseArrangement", &T::reverseArrangement);
}

// Registers no fields of its own; the serialised ones come through the base type, as for the
// vertical group below.
MM_REFLECT(Engine::UI::HorizontalLayoutGroup, "HorizontalLayoutGroup") {
    type.Base<Engine::UI::HorizontalOrVerticalLayoutGroup>();
}

MM_REFLECT(Engine::UI::VerticalLayoutGroup, "VerticalLayoutGroup") {
    type.Base<Engine::UI::HorizontalOrVerticalLayoutGroup>();
}

namespace Engine::UI {
namespace {

// Clamps like the layout engine expects: `low` wins when the bounds cross.
float ClampLowFirst(float v, float low, float high) {
    // Testing `low` first settles crossed bounds: 50 with low 80 and high 60 gives 80. std::clamp
    // has undefined behaviour for such bounds.
    if (v < low) return low;
    if (v > high) return high;
    return v;
}

}  // namespace

// Fills the three outputs in unscaled units; callers apply the child's scale themselves.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        // A child whose size is not controlled counts with its present size as both minimum and
        // preferred, so it can't be squeezed.
        min = child.sizeDelta[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        const Axis a = static_cast<Axis>(axis);
        min = LayoutUtility::GetMinSize(child, a);
        preferred = LayoutUtility::GetPreferredSize(child, a);
        flexible = LayoutUtility::GetFlexibleSize(child, a);
    }
    // Raises the weight to at least 1 but keeps a larger one: 0 becomes 1, 3 stays 3. This holds
    // for uncontrolled children too, whose slot then grows while their own size stays.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
    // True when `axis` runs across the line of children: axis 0 of a vertical group or axis 1 of a
    // horizontal one.
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : _rectChildren) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            const float s = child->transform->LocalScale()[axis];
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            // Across the line the children don't add up; the largest one plus padding decides.
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !_rectChildren.empty()) {
        // The loop added a gap after each child, so the last is taken back: heights 30 and 50,
        // spacing 10 and padding 20 total 110. An empty group has no gap to remove and keeps just
        // its padding.
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps preferred from falling below minimum, which the interpolation in SetChildrenAlongAxis
    // relies on for a positive divisor.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = Self()->GetRect().Size()[axis];
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const float combinedPadding = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const bool alongOtherAxis = isVertical != (axis == 1);
    const int count = static_cast<int>(_rectChildren.size());
    // Maps a place in the line to a child; reversed, place 0 of 3 takes child 2. The child list
    // itself is not reordered.
    auto childAt = [&](int i) {
        return _rectChildren[static_cast<size_t>(reverseArrangement ? count - 1 - i : i)];
    };

    if (alongOtherAxis) {
        const float innerSize = size - combinedPadding;
        for (int i = 0; i < count; ++i) {
            RectTransform& child = *childAt(i);
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            const float scale = useScale ? child.transform->LocalScale()[axis] : 1.0f;
            // With an inner size of 200, minimum 50 and preferred 120, a child gets 120, or 200 if
            // it is flexible. A minimum of 250 wins over both and overflows the group.
            const float required = ClampLowFirst(innerSize, min, flexible > 0.0f ? size : preferred);
            const float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required, scale);
            } else {
                // The child keeps its size and is shifted inside its slot: a slot of 200, a child
                // of 120 and alignment 0.5 move it by 40.
                const float offsetInCell = (required - child.sizeDelta[axis]) * alignment;
                SetChildPositionAlongAxis(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float itemFlexibleMultiplier = 0.0f;
    const float surplus = size - _totalPreferred[axis];
    if (surplus > 0.0f) {
        // Spare room either shifts the whole line by the alignment, when nothing is flexible, or
        // is divided by weight. With 200 spare and weights 1 and 3 the multiplier is 50, adding 50
        // and 150.
        if (_totalFlexible[axis] == 0.0f)
            pos = GetStartOffset(axis, _totalPreferred[axis] - combinedPadding);
        else if (_totalFlexible[axis] > 0.0f)
            itemFlexibleMultiplier = surplus / _totalFlexible[axis];
    }
    float minMaxLerp = 0.0f;
    // How far the children get from minimum to preferred: totals of 100 and 300 in a size of 200
    // give 0.5. Below the total minimum it stays 0, so children keep their minimum and overflow.
    // Equal totals are skipped to avoid dividing by zero.
    if (_totalMin[axis] != _totalPreferred[axis])
        minMaxLerp =
            std::clamp((size - _totalMin[axis]) / (_totalPreferred[axis] - _totalMin[axis]), 0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        RectTransform& child = *childAt(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float scale = useScale ? child.transform->LocalScale()[axis] : 1.0f;
        float childSize = min + (preferred - min) * minMaxLerp;
        // The multiplier is nonzero only when there is room beyond the preferred total, so
        // shrinking and growing don't mix.
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize, scale);
        } else {
            const float offsetInCell = (childSize - child.sizeDelta[axis]) * alignment;
            SetChildPositionAlongAxis(child, axis, pos + offsetInCell, scale);
        }
        // Advances by the scaled size, matching the totals from CalcAlongAxis, while spacing stays
        // unscaled: 100 at scale 0.5 with spacing 10 moves on by 60.
        pos += childSize * scale + spacing;
    }
}

bool HorizontalOrVerticalLayoutGroup::HashLayoutInputs(UiStateHash& hash) const {
    hash.Add(spacing);
    // Any further switch that changes the arrangement belongs in this array, so that toggling it
    // alters the hash.
    const bool flags[] = {childForceExpandWidth, childForceExpandHeight, childControlWidth,
                          childControlHeight,    childScaleWidth,        childScaleHeight,
                          reverseArrangement};
    hash.Add(flags);
    return LayoutGroup::HashLayoutInputs(hash);
}

}  // namespace Engine::UI
