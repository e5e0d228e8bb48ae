#pragma once
// The physics layers of the arcade factory. The factory is a scene of its own far from the runner's
// road, so sharing layer 9 with the runner's character is harmless; 12, 13 and 17 are unused by the
// runner.

#include <cstdint>

namespace ArcadeIdle {

enum class Layers : int32_t {
    Player = 9,            ///< the arcade player (its character mover)
    Collectable = 12,      ///< free items waiting to be picked up
    CollectableArea = 13,  ///< item pads and piles
    BonusItem = 17,        ///< bonus pick-ups
};

/// The layer number of `layer`.
constexpr int LayerOf(Layers layer) {
    return static_cast<int>(layer);
}

}  // namespace ArcadeIdle
