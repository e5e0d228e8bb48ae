/*
 * Replaces the gate operation's type with a random one from the list; with an empty list or no
 * operation, nothing changes.
 */
#include "runner/play/MysteryGate.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"

namespace Game {

void MysteryGate::DrawOperation() {
    if (operationTypes.empty() || !_gateOperation) return;
    _gateOperation->operationType =
        operationTypes[GetWorld().random.Range(0, static_cast<int>(operationTypes.size()))];
}

}  // namespace Game

MM_REFLECT(Game::MysteryGate, "MysteryGate") {
    type.Base<Game::GateChild>();
}
