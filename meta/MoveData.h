#pragma once
// The timing of flying currency icons, shared by the currency displays.

#include <nlohmann/json_fwd.hpp>

namespace Casual::Scripts {

/// The timing of the flying icons, in seconds (the spread in canvas or world units).
struct MoveData {
    /// Radius of the circle around the start point that each icon first moves to.
    float spawnRange = 500.0f;
    /// Time of that first move.
    float spawnDuration = 0.5f;
    /// Time of the move from there into the display.
    float UIMoveDurtaion = 1.3f;
    /// Time of the icon's shrinking to 0.4 of its size.
    float scaleDuration = 1.5f;
};

/// Through the record's reflected fields (meta/MoveData.cpp).
void to_json(nlohmann::json& j, const MoveData& v);
void from_json(const nlohmann::json& j, MoveData& v);

}  // namespace Casual::Scripts
