#pragma once
// A pool of particle effects played as one-off bursts. Unlike the other pools its instances stay active:
// an idle effect is stopped rather than deactivated, and reusing it plays it (every particle system in
// the effect's object tree). See util/GenericPool.h for the rules every pool follows.

#include <glm/vec3.hpp>

#include "engine/render/ParticleSystem.h"
#include "util/GenericPool.h"

namespace Tools {

class ParticlePool : public BasicPool<Engine::ParticleSystem> {
public:
    /// Seconds of real time after which a burst's effect goes back to the pool.
    static constexpr float BurstReturnSeconds = 4.0f;

    /// Plays one burst at the world `position` and takes the effect back after BurstReturnSeconds.
    void PlayParticle(const glm::vec3& position);
    /// The same with a uniform local scale.
    void PlayParticle(const glm::vec3& position, float scale);
    /// Stops `particle`, pushes it and moves it under the pool's parent; `resetTransform` is unused.
    virtual void SendToPool(Engine::ParticleSystem* particle, bool resetTransform = false);

protected:
    void Hide(Engine::ParticleSystem& instance) override;
    void Show(Engine::ParticleSystem& instance) override;

private:
    void Burst(const glm::vec3& position, const float* uniformScale);
};

}  // namespace Tools
