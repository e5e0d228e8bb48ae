#pragma once
// A Diamond gate with a diamond model; may need a rewarded ad (remote isDiamondRW).

#include "runner/play/GateChild.h"

namespace Game {

class DiamondGate : public GateChild {
public:
    Engine::Ref<Engine::GameObject> diamond1;
    void Start() override;
    void TriggerGate() override;
};

}  // namespace Game
