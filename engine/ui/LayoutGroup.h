#pragma once
// Base of the layout groups: the active children with a rect transform that do not ignore layout are
// placed inside this rectangle less `padding`, the block of them aligned by `childAlignment`. A child
// placed by a group is anchored to the group's top-left corner.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiTypes.h"

namespace Engine::UI {

class RectTransform;

class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    // Serialised fields.
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Collects the children (and, in the subclasses, computes the horizontal sizes).
    void CalculateLayoutInputHorizontal() override;

    float MinWidth() const override { return _totalMin[0]; }
    float PreferredWidth() const override { return _totalPreferred[0]; }
    float FlexibleWidth() const override { return _totalFlexible[0]; }
    float MinHeight() const override { return _totalMin[1]; }
    float PreferredHeight() const override { return _totalPreferred[1]; }
    float FlexibleHeight() const override { return _totalFlexible[1]; }
    /// The padding and alignment (subclasses add their own fields).
    bool HashLayoutInputs(UiStateHash& hash) const override;

    /// The children the last pass laid out, in order.
    const std::vector<RectTransform*>& RectChildren() const { return _rectChildren; }

protected:
    RectTransform* Self() const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    /// Where a block `requiredSpaceWithoutPadding` long starts along `axis` (from the left or the top).
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    /// 0, 0.5 or 1 along `axis` from childAlignment (vertical measured from the top).
    float GetAlignmentOnAxis(int axis) const;
    /// Places `child` `pos` from the left or top edge with `size` along `axis` (scaled by `scale`).
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale);
    /// Places `child` keeping its size along `axis`.
    static void SetChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scale);

    std::vector<RectTransform*> _rectChildren;
    float _totalMin[2] = {0.0f, 0.0f};
    float _totalPreferred[2] = {0.0f, 0.0f};
    float _totalFlexible[2] = {0.0f, 0.0f};
};

}  // namespace Engine::UI
