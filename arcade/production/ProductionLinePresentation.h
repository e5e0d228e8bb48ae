#pragma once
// What a machine shows while it works: ProductionLineAnimator drives a machine part's animator from the
// machine's events (its "Produce" state follows progress exactly), ConveyorAnimator scrolls a belt's
// texture on every step of the machine, ProductionParticle plays an effect from claim to stop.

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace Engine

namespace ArcadeIdle::Scripts::ProductionLine {

class MachineAnimator;
class ProductionLineBase;

class ProductionLineAnimator : public Engine::Component {
public:
    Engine::Ref<MachineAnimator> animator;
    Engine::Ref<ProductionLineBase> productionLineBase;

    void Awake() override;

private:
    void OnStarted();
    void OnStopped();
    void OnPercent(float percent);
};

class ConveyorAnimator : public Engine::Component {
public:
    Engine::Ref<ProductionLineBase> productionLineBase;
    /// Texture offset change per second of machine steps.
    glm::vec2 uvAnimationRate{1.0f, 0.0f};
    /// The texture property scrolled.
    std::string textureName = "_MainTex";
    /// The current offset.
    glm::vec2 uvOffset{0.0f};

    void Awake() override;
    /// Gives the belt its own material instance.
    void Start() override;

private:
    void OnPercent(float percent);
    Engine::Ref<Engine::MeshRenderer> _renderer;
};

class ProductionParticle : public Engine::Component {
public:
    Engine::Ref<ProductionLineBase> productionLineBase;
    Engine::Ref<Engine::ParticleSystem> particleSystem;

    void Awake() override;

private:
    void OnStarted();
    void OnStopped();
};

}  // namespace ArcadeIdle::Scripts::ProductionLine
