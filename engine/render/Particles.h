#pragma once
// CPU particle simulation: emitters with a rate and bursts, per-particle lifetime, speed, gravity and
// drag, colour and size over life. GL-free; the result is a ParticleBatch of camera-facing quads.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace Engine {

class Texture;

/// A value picked uniformly between `min` and `max` for each new particle.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

/// A colour changing over a particle's life: keys at normalised times 0..1, blended linearly.
struct ColorOverLife {
    struct Key {
        float time = 0.0f;
        glm::vec4 color{1.0f};
    };
    std::vector<Key> keys;  ///< empty: stays white (the start colour shows unchanged)
    glm::vec4 Evaluate(float t) const;
};

/// A multiplier changing over a particle's life: keys at normalised times 0..1, blended linearly.
struct CurveOverLife {
    struct Key {
        float time = 0.0f;
        float value = 1.0f;
    };
    std::vector<Key> keys;  ///< empty: constant 1
    float Evaluate(float t) const;
};

enum class EmitterShape {
    Point,   ///< all from the emitter's origin, directions over the whole sphere
    Sphere,  ///< inside a sphere of `radius`, moving outwards
    Cone,    ///< from a disc of `radius` in local XY, moving along local +Z within `angle` degrees
    Box,     ///< inside a box of `boxSize`, moving along local +Z
    Ring,    ///< on a circle of `radius` in local XZ, moving outwards in that plane
};

enum class SimulationSpace {
    Local,  ///< particles move with the emitter
    World,  ///< particles stay where they were emitted
};

/// A burst of `count` particles `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

/// Everything that shapes an effect; set once, read by the simulation every step.
struct ParticleSettings {
    float duration = 5.0f;  ///< length of one cycle in seconds
    bool looping = true;
    FloatRange startLifetime{1.0f, 1.5f};
    FloatRange startSpeed{2.0f, 3.0f};
    FloatRange startSize{0.2f, 0.3f};
    FloatRange startRotation{0.0f, 0.0f};    ///< radians
    FloatRange angularVelocity{0.0f, 0.0f};  ///< radians per second
    glm::vec4 startColorA{1.0f};
    glm::vec4 startColorB{1.0f};   ///< each particle starts at a random blend of A and B
    float gravityModifier = 0.0f;  ///< multiples of 9.81 m/s² downwards
    float drag = 0.0f;             ///< fraction of speed lost per second
    float rateOverTime = 10.0f;    ///< particles per second while playing
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    EmitterShape shape = EmitterShape::Cone;
    float radius = 0.1f;
    float angle = 25.0f;  ///< Cone: half-angle in degrees
    glm::vec3 boxSize{1.0f};
    SimulationSpace space = SimulationSpace::World;
    ColorOverLife colorOverLife;
    CurveOverLife sizeOverLife;
    std::shared_ptr<Texture> texture;  ///< null uses a soft round dot
    BlendMode blend = BlendMode::Transparent;

    /// A one-shot effect: `count` particles at once in world space over `seconds`, each growing to full
    /// size in its first 15 % of life and shrinking to nothing by its end.
    static ParticleSettings Burst(int count, float seconds);
};

/// One live particle.
struct Particle {
    glm::vec3 position{0.0f};  ///< in the simulation space
    glm::vec3 velocity{0.0f};
    glm::vec4 startColor{1.0f};
    float startSize = 1.0f;
    float rotation = 0.0f;
    float angularVelocity = 0.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

/// Runs one effect. Deterministic for a given seed and sequence of steps.
class ParticleSimulation {
public:
    explicit ParticleSimulation(ParticleSettings settings = {}, uint64_t seed = 1);

    ParticleSettings settings;

    /// Starts (or restarts the cycle of) emission; live particles are kept.
    void Play();
    /// Stops emitting; with `clear` the live particles go too, otherwise they finish their lives.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles at once (also while stopped), from the emitter at `emitterToWorld`.
    void Emit(int count, const glm::mat4& emitterToWorld = glm::mat4(1.0f));
    /// Advances by `deltaTime` seconds with the emitter at `emitterToWorld`.
    void Update(float deltaTime, const glm::mat4& emitterToWorld = glm::mat4(1.0f));

    bool IsPlaying() const { return _playing; }
    /// Playing, or with particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    size_t ParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Seconds into the current cycle.
    float Time() const { return _time; }

    /// Appends the live particles as world-space quads to `batch` (its texture and blend are set too).
    void AppendTo(ParticleBatch& batch, const glm::mat4& emitterToWorld = glm::mat4(1.0f)) const;

private:
    void Spawn(const glm::mat4& emitterToWorld);
    float Random01();
    float Pick(const FloatRange& range) { return range.min + (range.max - range.min) * Random01(); }

    std::vector<Particle> _particles;
    uint64_t _state;
    float _time = 0.0f;
    float _emitDebt = 0.0f;
    size_t _nextBurst = 0;
    bool _playing = false;
};

}  // namespace Engine
