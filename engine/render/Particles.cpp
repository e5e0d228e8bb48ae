/*
 * Simulates particles on the CPU and turns them into quads for drawing. Play rewinds the emission
 * cycle, Update first ages and moves the live particles and then emits new ones through Emit and
 * Spawn, and AppendTo evaluates the over-life curves to fill a batch. Settings are read afresh on
 * each step, so most edits take effect at once, but bursts are put in time order only by Play.
 * Positions and velocities are stored in world or emitter space according to settings.space, which
 * Spawn, Update and AppendTo must agree on.
 */
#include "engine/render/Particles.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/render/Texture.h"

namespace Engine {

ParticleSettings ParticleSettings::Burst(int count, float seconds) {
    ParticleSettings s;
    s.duration = seconds;
    s.looping = false;
    s.rateOverTime = 0.0f;
    s.bursts = {{0.0f, count}};
    // The cap equals the burst, so one burst fits exactly. Replaying while 5 of 20 particles still
    // live adds only 15.
    s.maxParticles = count;
    s.space = SimulationSpace::World;
    s.sizeOverLife.keys = {{0.0f, 0.6f}, {0.15f, 1.0f}, {1.0f, 0.0f}};
    return s;
}

// Keys must be in ascending time, since the first key at or after t ends the search. Outside the
// keys the nearest end colour holds, and no keys at all means white, which leaves the start colour
// unchanged.
glm::vec4 ColorOverLife::Evaluate(float t) const {
    if (keys.empty()) return glm::vec4(1.0f);
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return glm::mix(keys[i - 1].color, keys[i].color, f);
        }
    }
    return keys.back().color;
}

float CurveOverLife::Evaluate(float t) const {
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return glm::mix(keys[i - 1].value, keys[i].value, f);
        }
    }
    return keys.back().value;
}

ParticleSimulation::ParticleSimulation(ParticleSettings initial, uint64_t seed)
    : settings(std::move(initial)), _state(seed ? seed : 0x9E3779B97F4A7C15ull) {}

float ParticleSimulation::Random01() {
    // splitmix64: small, fast and good enough for visual randomness.
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits are kept because a float holds that many exactly; the result reaches 0 but
    // stays below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSimulation::Play() {
    // Update walks the bursts with a single index and stops at the first one not yet due, so an
    // unsorted list would hold back early bursts behind a late one.
    std::stable_sort(settings.bursts.begin(), settings.bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    _playing = true;
    _time = 0.0f;
    _emitDebt = 0.0f;
    _nextBurst = 0;
}

void ParticleSimulation::Stop(bool clear) {
    // Only emission ends here. Update keeps ageing and moving the remaining particles until they
    // expire, unless clear removes them.
    _playing = false;
    if (clear) Clear();
}

void ParticleSimulation::Clear() {
    _particles.clear();
}

void ParticleSimulation::Emit(int count, const glm::mat4& emitterToWorld) {
    for (int i = 0; i < count; ++i)
        Spawn(emitterToWorld);
}

void ParticleSimulation::Spawn(const glm::mat4& emitterToWorld) {
    // Emit, the emission rate and the bursts all pass this limit; particles beyond it are dropped,
    // not postponed.
    if (static_cast<int>(_particles.size()) >= std::max(0, settings.maxParticles)) return;
    constexpr float kTau = glm::two_pi<float>();
    glm::vec3 position(0.0f), direction(0.0f, 0.0f, 1.0f);
    auto randomUnit = [this, kTau]() {
        // A uniform height z and a uniform angle spread directions evenly over the sphere. The max
        // guards the square root against a slightly negative value from rounding.
        const float z = Random01() * 2.0f - 1.0f;
        const float a = Random01() * kTau;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return glm::vec3(r * std::cos(a), r * std::sin(a), z);
    };
    switch (settings.shape) {
        case EmitterShape::Point:
            direction = randomUnit();
            break;
        case EmitterShape::Sphere:
            direction = randomUnit();
            // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius,
            // which encloses an eighth of the sphere.
            position = direction * settings.radius * std::cbrt(Random01());
            break;
        case EmitterShape::Cone: {
            const float a = Random01() * kTau;
            // The square root spreads points evenly over the disc. The same r scales the tilt, so
            // at an angle of 30 degrees a particle halfway out leans 15 and one at the rim the
            // full 30.
            const float r = std::sqrt(Random01());
            position = glm::vec3(std::cos(a), std::sin(a), 0.0f) * (r * settings.radius);
            const float spread = glm::radians(std::clamp(settings.angle, 0.0f, 90.0f)) * r;
            direction =
                glm::vec3(std::cos(a) * std::sin(spread), std::sin(a) * std::sin(spread), std::cos(spread));
            break;
        }
        case EmitterShape::Box:
            position = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * settings.boxSize;
            break;
        case EmitterShape::Ring: {
            const float a = Random01() * kTau;
            direction = glm::vec3(std::cos(a), 0.0f, std::sin(a));
            position = direction * settings.radius;
            break;
        }
    }
    Particle p;
    const float speed = Pick(settings.startSpeed);
    if (settings.space == SimulationSpace::World) {
        p.position = glm::vec3(emitterToWorld * glm::vec4(position, 1.0f));
        const glm::vec3 worldDirection = glm::mat3(emitterToWorld) * direction;
        const float length = glm::length(worldDirection);
        // Normalising keeps the emitter's scale out of the speed, though it does stretch the spawn
        // position. A transform that flattens the direction to zero falls back to the
        // untransformed one instead of dividing by zero.
        p.velocity = (length > 0.0f ? worldDirection / length : direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    // The floor keeps the lifetime above zero, because AppendTo divides by it.
    p.lifetime = std::max(1e-3f, Pick(settings.startLifetime));
    p.startSize = Pick(settings.startSize);
    p.rotation = Pick(settings.startRotation);
    p.angularVelocity = Pick(settings.angularVelocity);
    p.startColor = glm::mix(settings.startColorA, settings.startColorB, Random01());
    _particles.push_back(p);
}

void ParticleSimulation::Update(float deltaTime, const glm::mat4& emitterToWorld) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(deltaTime > 0.0f)) return;
    glm::vec3 gravity(0.0f, -9.81f * settings.gravityModifier, 0.0f);
    if (settings.space == SimulationSpace::Local && settings.gravityModifier != 0.0f)
        gravity = glm::inverse(glm::mat3(emitterToWorld)) * gravity;
    // A drag of 2 over 0.1 s keeps 0.8 of the velocity. The lower limit of 0 stops strong drag or
    // a long step from reversing the motion.
    const float keep = std::max(0.0f, 1.0f - settings.drag * deltaTime);
    size_t alive = 0;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle p = _particles[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * deltaTime) * keep;
        p.position += p.velocity * deltaTime;
        p.rotation += p.angularVelocity * deltaTime;
        // Survivors slide down over expired entries in the same pass. alive never exceeds i, so no
        // unread particle is overwritten, and the order is preserved.
        _particles[alive++] = p;
    }
    _particles.resize(alive);

    if (!_playing) return;
    const float duration = std::max(settings.duration, 1e-3f);
    float remaining = deltaTime;
    // Walk through cycle ends inside this step so bursts of every cycle fire once.
    while (_playing && remaining > 0.0f) {
        // A step ends at the cycle's end at the latest. With a duration of 1, a time of 0.75 and
        // 0.5 s to go, the first pass takes 0.25 and a looping effect spends the other 0.25 in its
        // next cycle.
        const float step = std::min(remaining, duration - _time);
        _time += step;
        remaining -= step;
        // Fractions of a particle carry over: a rate of 6 with steps of 0.25 s adds 1.5, emits 1
        // and keeps 0.5, and the next step then emits 2.
        _emitDebt += std::max(0.0f, settings.rateOverTime) * step;
        const int count = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(count);
        Emit(count, emitterToWorld);
        while (_nextBurst < settings.bursts.size() && settings.bursts[_nextBurst].time <= _time) {
            Emit(settings.bursts[_nextBurst].count, emitterToWorld);
            ++_nextBurst;
        }
        // The tolerance absorbs the rounding of summed frame steps (60 × 1/60 s ends one cycle).
        if (_time >= duration - 1e-5f) {
            if (settings.looping) {
                _time = 0.0f;
                _nextBurst = 0;
            } else {
                _playing = false;
            }
        }
    }
}

void ParticleSimulation::AppendTo(ParticleBatch& batch, const glm::mat4& emitterToWorld) const {
    batch.texture = settings.texture.get();
    // Particles are never batched as opaque; that setting is treated as alpha blending. Texture
    // and blend replace what the batch had while quads are added to it, and the texture pointer
    // does not own its target.
    batch.blend = settings.blend == BlendMode::Opaque ? BlendMode::Transparent : settings.blend;
    const bool local = settings.space == SimulationSpace::Local;
    batch.quads.reserve(batch.quads.size() + _particles.size());
    for (const Particle& p : _particles) {
        // Update drops particles once their age reaches their lifetime, so t runs from 0 to just
        // under 1.
        const float t = p.age / p.lifetime;
        ParticleQuad quad;
        quad.position = local ? glm::vec3(emitterToWorld * glm::vec4(p.position, 1.0f)) : p.position;
        quad.size = p.startSize * settings.sizeOverLife.Evaluate(t);
        quad.color = p.startColor * settings.colorOverLife.Evaluate(t);
        quad.rotation = p.rotation;
        batch.quads.push_back(quad);
    }
}

}  // namespace Engine
