#pragma once
// Shared body of the horizontal and vertical layout groups: children in a row (or column) `spacing`
// apart. Along the row each child gets its preferred size (between min and preferred when space is
// short), and the space left over is shared by flexible size; across it each child fills the group
// (or keeps its preferred size when it is not flexible). With childControl off a child keeps its own
// size on that axis; childForceExpand makes every child flexible on that axis.

#include "engine/ui/LayoutGroup.h"

namespace Engine::UI {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    // Serialised fields.
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    /// Uses the children's local scale in the sizes.
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    /// Places the children from last to first.
    bool reverseArrangement = false;

    bool HashLayoutInputs(UiStateHash& hash) const override;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

}  // namespace Engine::UI
