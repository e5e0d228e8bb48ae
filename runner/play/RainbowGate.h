#pragma once
// A Rainbow gate with an extra striped surface that fades with it; may need a rewarded ad (isRainbowRW).

#include "runner/play/GateChild.h"

namespace Game {

class RainbowGate : public GateChild {
public:
    Engine::Ref<Engine::MeshRenderer> fadeRender;
    void Start() override;
    void Disappear() override;
};

}  // namespace Game
