#pragma once
// Lays its children out in a grid of equal cells, filling rows (or columns) from a start corner. The
// number of columns is fixed, the number of rows is fixed, or as many columns fit the width.

#include <glm/vec2.hpp>

#include "engine/ui/LayoutGroup.h"

namespace Engine::UI {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class StartAxis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    // Serialised fields.
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    Constraint constraint = Constraint::Flexible;
    /// Columns (FixedColumnCount) or rows (FixedRowCount), at least 1.
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    bool HashLayoutInputs(UiStateHash& hash) const override;
};

}  // namespace Engine::UI
