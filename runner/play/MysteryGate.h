#pragma once
// A gate that hides which operation it applies: when it starts (after its pair gave it its operation)
// the type is drawn uniformly from `operationTypes`; the label keeps showing "?".

#include <vector>

#include "runner/play/GateChild.h"

namespace Game {

class MysteryGate : public GateChild {
public:
    std::vector<OperationType> operationTypes;
    /// Draws the hidden type (called by the pair after its set-up).
    void DrawOperation();
};

}  // namespace Game
