#pragma once
// The settings of the machines: ProducerData (shared by every machine) and ProductionLineBaseData (one
// per machine). Authored inline on the machine as objects of their fields.

#include "game/GameTypes.h"

namespace ArcadeIdle::Data {

/// How fast a machine runs for its worker and for the player (both factors apply when both are there).
struct ProducerData {
    float workerSpeedMultiplier = 0.6f;
    float playerSpeedMultiplier = 1.5f;
};

}  // namespace ArcadeIdle::Data

namespace ArcadeIdle::Scripts::Data {

/// One machine: seconds per product and the kinds it consumes and makes.
struct ProductionLineBaseData {
    float productionTime = 0.5f;
    Game::CollectableType input = Game::CollectableType::Sample;
    Game::CollectableType output = Game::CollectableType::Sample2;
};

}  // namespace ArcadeIdle::Scripts::Data
