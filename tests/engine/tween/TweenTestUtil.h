#pragma once
// A headless World stepped in exact binary fractions of a second, so tween times are exact.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace TweenTest {

/// A component with nothing to do but be an owner.
class Probe : public Engine::Component {};

class TweenFixture : public ::testing::Test {
protected:
    Engine::World world;
    Engine::TweenManager& tweens = world.Get<Engine::TweenManager>();
    std::vector<std::string> events;

    /// Advances `seconds` of real time in frames of `frame` seconds.
    void Run(double seconds, float frame = 0.125f) {
        const int frames = static_cast<int>(seconds / frame + 0.5);
        for (int i = 0; i < frames; ++i)
            world.Step(frame);
    }
    /// A callback that records `name` with the game time it fired at.
    Engine::TweenCallback Record(std::string name) {
        return [this, name] { events.push_back(name + "@" + std::to_string(world.time.time).substr(0, 5)); };
    }
};

}  // namespace TweenTest
