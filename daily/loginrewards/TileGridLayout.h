#pragma once
// The login reward tiles' grid: a grid of a fixed number of columns, filled row by row from the top
// left, whose last row, when it is shorter, is centred under the full rows.

#include "engine/ui/GridLayoutGroup.h"

namespace Daily {

class TileGridLayout : public Engine::UI::GridLayoutGroup {
public:
    /// Lays the cells out as the grid does, then centres a shorter last row.
    void SetLayoutVertical() override;
};

}  // namespace Daily
