#pragma once
// A particle effect on an object: emits from its transform, advances in game time every frame, and
// draws as camera-facing quads.

#include "engine/render/Particles.h"
#include "engine/render/Renderable.h"

namespace Engine {

class ParticleSystem : public Renderable {
    ParticleSimulation _simulation;  // declared first: `settings` refers into it

public:
    // Serialised fields (the settings' members are registered one by one, flat).
    /// The effect's settings, read by the simulation at every step.
    ParticleSettings& settings = _simulation.settings;
    /// Starts playing when the component is first enabled.
    bool playOnAwake = true;
    /// Emission and motion run this much faster (0 freezes).
    float simulationSpeed = 1.0f;

    /// Starts emitting (restarting the cycle); live particles are kept.
    void Play();
    /// Stops emitting; with `clear` the live particles vanish too.
    void Stop(bool clear = false);
    /// Removes the live particles.
    void Clear();
    /// Emits `count` particles now.
    void Emit(int count);
    bool IsPlaying() const { return _simulation.IsPlaying(); }
    /// Playing, or particles still alive.
    bool IsAlive() const { return _simulation.IsAlive(); }
    size_t ParticleCount() const { return _simulation.ParticleCount(); }
    const ParticleSimulation& Simulation() const { return _simulation; }

    void Start() override;
    void Update() override;
    void Collect(RenderFrame& frame) override;

private:
    bool _played = false;
};

}  // namespace Engine
