/*
 * Runs the ordinary grid layout, then moves the tiles of an incomplete last row right.
 */
#include "daily/loginrewards/TileGridLayout.h"

#include <algorithm>

#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/RectTransform.h"

MM_REFLECT(Daily::TileGridLayout, "TileGridLayout") {
    type.Base<Engine::UI::GridLayoutGroup>();
}

namespace Daily {

void TileGridLayout::SetLayoutVertical() {
    GridLayoutGroup::SetLayoutVertical();
    // Centring applies to rows filled left to right from the top left only.
    if (constraint != Constraint::FixedColumnCount || startAxis != StartAxis::Horizontal ||
        startCorner != Corner::UpperLeft)
        return;
    const int count = static_cast<int>(_rectChildren.size());
    const int columns = std::max(1, constraintCount);
    const int last = count % columns;
    // A single row, even a short one, and a full last row stay as the grid placed them.
    if (count <= columns || last == 0) return;
    // Half the width of the empty cells: 7 tiles in 4 columns leave 1 empty, so the last 3 move
    // half a cell plus half a gap.
    const float shift = 0.5f * static_cast<float>(columns - last) * (cellSize.x + spacing.x);
    for (int i = count - last; i < count; ++i)
        _rectChildren[static_cast<size_t>(i)]->anchoredPosition.x += shift;
}

}  // namespace Daily
