#pragma once
// A machine's effect (the press's puff, the painter's spray, the assembler's sparks): it plays from the
// claim of an input item until the machine stops.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {
class ParticleSystem;
}

namespace ArcadeIdle::Scripts::ProductionLine {

class ProductionLineBase;

class ProductionParticle : public Engine::Component {
public:
    /// The machine it follows.
    Engine::Ref<ProductionLineBase> productionLineBase;
    /// The effect.
    Engine::Ref<Engine::ParticleSystem> particleSystem;

    void Awake() override;

private:
    void OnStarted();
    void OnStopped();
};

}  // namespace ArcadeIdle::Scripts::ProductionLine
