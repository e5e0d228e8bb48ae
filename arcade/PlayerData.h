#pragma once
// The arcade player's settings asset: walking speed, carried-pile capacity and the flight of items onto
// the pile. The values below are the asset's defaults; "Arcade/PlayerData" may change any of them.

#include <memory>
#include <string_view>

#include "arcade/AnimationCurve.h"

namespace ArcadeIdle::Data {

struct PlayerData {
    /// Base walking speed, units per second at full stick.
    float playerMoveSpeed = 8.0f;
    /// Base capacity of the carried pile.
    int playerStackCount = 6;
    /// Base flight time of an item into the carried pile, seconds.
    float collectableCollectDuration = 0.5f;
    /// Height profile of an item's flight; needs at least three keys (the first three are re-valued).
    AnimationCurve collectableMoveCurve{{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}};

    /// The settings read from `resourcePath`; bad fields are logged and keep their defaults, and a curve
    /// with fewer than three keys is logged and replaced by the default curve.
    static std::shared_ptr<PlayerData> Load(std::string_view resourcePath = "Arcade/PlayerData");
};

}  // namespace ArcadeIdle::Data
