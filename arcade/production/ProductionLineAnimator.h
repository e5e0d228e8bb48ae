#pragma once
// Drives a machine part's animator from the machine's events: "Speed" 1 when an item is claimed and 0
// when the machine stops; every progress step plays "Produce" at that normalised time, so the part's
// motion follows progress exactly.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ArcadeIdle::Scripts::ProductionLine {

class MachineAnimator;
class ProductionLineBase;

class ProductionLineAnimator : public Engine::Component {
public:
    /// The part it drives.
    Engine::Ref<MachineAnimator> animator;
    /// The machine it follows.
    Engine::Ref<ProductionLineBase> productionLineBase;

    void Awake() override;

private:
    void OnStarted();
    void OnStopped();
    void OnPercent(float percent);
};

}  // namespace ArcadeIdle::Scripts::ProductionLine
