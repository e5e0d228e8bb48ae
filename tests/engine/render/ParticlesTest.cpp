/*
 * Runs particle simulations without a window, by stepping them at a fixed rate and comparing
 * counts, positions and drawn quads with values worked out by hand. Play starts timed emission,
 * Emit adds particles directly, Update advances time, and AppendTo turns the live particles into
 * quads. Fixed lifetimes, speeds and sizes (equal range ends) keep chance out of the expected
 * numbers.
 */
#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>

#include "engine/render/Particles.h"

using namespace Engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Adding 0.5 rounds to the nearest step count, so 0.25 s is 15 steps even if the float division
// lands just under 15.
void Simulate(ParticleSimulation& sim, float seconds, const glm::mat4& at = glm::mat4(1.0f)) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i)
        sim.Update(kStep, at);
}

}  // namespace

TEST(ParticleSimulation, RateBurstsLifetimeAndCap) {
    ParticleSettings s;
    s.rateOverTime = 30.0f;
    s.startLifetime = {10.0f, 10.0f};
    s.duration = 1.0f;
    // Listed out of time order, so the counts below also show that the later burst does not hold
    // back the one at 0.
    s.bursts = {{0.5f, 7}, {0.0f, 5}};
    ParticleSimulation sim(s);
    sim.Play();
    Simulate(sim, 0.25f);
    // 30 × 0.25 is 7.5, of which only the 7 whole particles exist yet.
    EXPECT_EQ(sim.ParticleCount(), 5u + 7u);  // rate 30/s × 0.25 s, and the burst at 0
    Simulate(sim, 0.75f);
    EXPECT_EQ(sim.ParticleCount(), 30u + 12u) << "one second: 30 from the rate, both bursts once";
    Simulate(sim, 1.0f);
    // Two cycles of 30 + 7 + 5 make 84; the 10 s lifetime means none has died.
    EXPECT_EQ(sim.ParticleCount(), 84u) << "a looping cycle fires its bursts again";

    // Non-looping: emission stops after the duration; particles die at the end of their life.
    s.looping = false;
    s.bursts.clear();
    s.startLifetime = {0.5f, 0.5f};
    ParticleSimulation once(s);
    once.Play();
    Simulate(once, 1.0f);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(once.IsAlive());
    // With 0.5 s of life at 30/s about 15 are alive; 16 leaves room for one on the boundary.
    EXPECT_LE(once.ParticleCount(), 16u);
    Simulate(once, 0.6f);
    EXPECT_EQ(once.ParticleCount(), 0u);
    EXPECT_FALSE(once.IsAlive());

    s.maxParticles = 10;
    s.rateOverTime = 1000.0f;
    ParticleSimulation capped(s);
    capped.Play();
    // The rate alone would give 200 here, and none is old enough to die, so the cap is what holds
    // the count at 10.
    Simulate(capped, 0.2f);
    EXPECT_EQ(capped.ParticleCount(), 10u);
    capped.Emit(5);
    EXPECT_EQ(capped.ParticleCount(), 10u);
    capped.Stop(true);
    EXPECT_EQ(capped.ParticleCount(), 0u);
}

TEST(ParticleSimulation, MotionSpacesAndOverLifeCurves) {
    ParticleSettings s;
    s.rateOverTime = 0.0f;
    s.startSpeed = {0.0f, 0.0f};
    s.startLifetime = {2.0f, 2.0f};
    s.gravityModifier = 1.0f;
    s.shape = EmitterShape::Point;
    s.startSize = {1.0f, 1.0f};
    s.colorOverLife.keys = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 0, 0, 0}}};
    s.sizeOverLife.keys = {{0.0f, 1.0f}, {0.5f, 3.0f}};
    ParticleSimulation world(s, 7);
    const glm::mat4 at = glm::translate(glm::mat4(1.0f), {5, 10, 0});
    world.Emit(1, at);
    Simulate(world, 1.0f, glm::mat4(1.0f));  // the emitter moved away: world particles stay put
    ASSERT_EQ(world.ParticleCount(), 1u);
    const Particle& p = world.Particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f, 0.01f);
    EXPECT_NEAR(p.position.x, 5.0f, 1e-4f);
    // Stepped motion only approximates the exact 5.095: moving by the already updated velocity
    // lands about 0.08 lower, hence the wide tolerance.
    EXPECT_NEAR(p.position.y, 10.0f - 0.5f * 9.81f, 0.1f);
    ParticleBatch batch;
    world.AppendTo(batch);
    ASSERT_EQ(batch.quads.size(), 1u);
    // One second of a two-second life is 0.5, right on the second size key.
    EXPECT_NEAR(batch.quads[0].size, 3.0f, 0.06f) << "size peaks at half its life";
    EXPECT_NEAR(batch.quads[0].color.g, 0.5f, 0.02f);
    EXPECT_NEAR(batch.quads[0].color.a, 0.5f, 0.02f);

    // Local space: particles ride along with the emitter.
    s.space = SimulationSpace::Local;
    s.gravityModifier = 0.0f;
    ParticleSimulation local(s);
    local.Emit(1);
    ParticleBatch moved;
    local.AppendTo(moved, glm::translate(glm::mat4(1.0f), {0, 0, 3}));
    // Exact equality holds because a point emitter starts the particle at its origin and no step
    // has run.
    EXPECT_EQ(moved.quads[0].position, glm::vec3(0, 0, 3));

    // Same seed, same steps: same particles.
    ParticleSettings spray;
    spray.rateOverTime = 100.0f;
    ParticleSimulation a(spray, 42), b(spray, 42);
    a.Play();
    b.Play();
    Simulate(a, 0.5f);
    Simulate(b, 0.5f);
    ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
    for (size_t i = 0; i < a.ParticleCount(); ++i)
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
}
