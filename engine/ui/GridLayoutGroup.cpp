/*
 * Turns a list of children into a grid of equal cells, first reporting how much room the grid
 * needs and then placing the children in it. The horizontal passes go first: the vertical input
 * pass may read the rectangle's final width to learn how many columns fit, and so how many rows to
 * ask for. The last pass recounts the cells from the final rectangle, trims them to those in use,
 * aligns that block and assigns both coordinates. The passes share `_rectChildren`, whose order
 * decides who gets which cell.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/RectTransform.h"

// The strings name the serialised fields, so changing one changes what saved data must contain.
MM_REFLECT(Engine::UI::GridLayoutGroup, "GridLayoutGroup") {
    using T = Engine::UI::GridLayoutGroup;
    type.Base<Engine::UI::LayoutGroup>()
        .Field("startCorner", &T::startCorner)
        .Field("startAxis", &T::startAxis)
        .Field("cellSize", &T::cellSize)
        .Field("spacing", &T::spacing)
        .Field("constraint", &T::constraint)
        .Field("constraintCount", &T::constraintCount);
}

namespace Engine::UI {
namespace {

// Division rounding up: 7 children in rows of 3 give (7 + 2) / 3 = 3 rows. The sum is done in 64
// bits because FitCount can return INT_MAX as the divisor.
int CeilDiv(int a, int b) {
    return b <= 0 ? 0 : static_cast<int>((static_cast<long long>(a) + b - 1) / b);
}

// How many cells of `cell` spaced `gap` fit in `available`, at least 1.
int FitCount(float available, float cell, float gap) {
    // A cell with no positive pitch would divide by zero or give a negative count, so the fit is
    // treated as unlimited.
    if (cell + gap <= 0.0f) return INT_MAX;
    // The last cell needs no gap after it, hence the added `gap`: 320 available with cells of 100
    // and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding error from losing a cell that
    // fits exactly.
    return std::max(1, static_cast<int>(std::floor((available + gap + 0.001f) / (cell + gap))));
}

}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(_rectChildren.size());
    const int fixed = std::max(1, constraintCount);
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = fixed;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, fixed);
    } else {
        // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children
        // ask for 4 columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float pad = static_cast<float>(padding.Horizontal());
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                          pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x,
                          -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(_rectChildren.size());
    const int fixed = std::max(1, constraintCount);
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, fixed);
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = fixed;
    } else {
        // Needs the width already settled by the horizontal passes. A width of 250 without padding
        // or spacing holds 2 cells of 100, so 5 children need 3 rows.
        const float width = Self()->GetRect().width;
        const int columns = FitCount(width - static_cast<float>(padding.Horizontal()), cellSize.x, spacing.x);
        minRows = CeilDiv(count, columns);
    }
    const float space = static_cast<float>(padding.Vertical()) +
                        (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // Sizes first; the positions of both axes are set in the vertical pass, once the size is known.
    for (RectTransform* child : _rectChildren) {
        // With both anchors on one point, `sizeDelta` is the child's own size and does not follow
        // the parent's.
        child->anchorMin = glm::vec2(0.0f, 1.0f);
        child->anchorMax = glm::vec2(0.0f, 1.0f);
        child->sizeDelta = cellSize;
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    const int count = static_cast<int>(_rectChildren.size());
    // Also protects the clamps below, whose upper bound would fall under their lower bound of 1.
    if (count == 0) return;
    const glm::vec2 size = Self()->GetRect().Size();
    const int fixed = std::max(1, constraintCount);
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = fixed;
        if (count > cellsX) cellsY = CeilDiv(count, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = fixed;
        if (count > cellsY) cellsX = CeilDiv(count, cellsY);
    } else {
        cellsX = FitCount(size.x - static_cast<float>(padding.Horizontal()), cellSize.x, spacing.x);
        cellsY = FitCount(size.y - static_cast<float>(padding.Vertical()), cellSize.y, spacing.y);
    }
    // The corner's value packs two flags: the remainder selects right, the quotient selects lower.
    // LowerLeft (2) gives 0 and 1.
    const int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == StartAxis::Horizontal) {
        cellsPerMainAxis = cellsX;
        // Keeps only the cells in use, so that alignment ignores empty ones: room for 3 by 4 cells
        // with 5 children filled by rows becomes 3 by 2.
        actualX = std::clamp(cellsX, 1, count);
        actualY = std::clamp(cellsY, 1, CeilDiv(count, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, CeilDiv(count, cellsPerMainAxis));
    }
    const glm::vec2 required(
        static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
        static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y);
    const glm::vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int x, y;
        if (startAxis == StartAxis::Horizontal) {
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        } else {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        // Mirrors within the used cells, so with 3 columns, column 0 becomes 2 and a partly filled
        // row gathers at the right.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        RectTransform& child = *_rectChildren[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x,
                          1.0f);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y,
                          1.0f);
    }
}

// A new field that affects the layout must be added here too, or changing it would leave the hash
// as it was.
bool GridLayoutGroup::HashLayoutInputs(UiStateHash& hash) const {
    hash.Add(startCorner);
    hash.Add(startAxis);
    hash.Add(cellSize);
    hash.Add(spacing);
    hash.Add(constraint);
    hash.Add(constraintCount);
    return LayoutGroup::HashLayoutInputs(hash);
}

}  // namespace Engine::UI
