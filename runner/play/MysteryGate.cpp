/*
 * Replaces the gate's operation type with a random one from operationTypes; with an empty list or
 * no operation, nothing changes.
 */
#include "runner/play/MysteryGate.h"

#include "engine/core/Random.h"
#include "engine/core/ReflectionBuilder.h"

namespace Game {

void MysteryGate::DrawOperation() {
    if (operationTypes.empty() || !_gateOperation) return;
    _gateOperation->operationType =
        operationTypes[Engine::Random::Range(0, static_cast<int>(operationTypes.size()))];
}

}  // namespace Game

MM_REFLECT(Game::MysteryGate, "MysteryGate") {
    type.Base<Game::GateChild>();
}
