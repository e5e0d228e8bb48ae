#pragma once
// Seeded uniform random source. Each World owns one (World::random), and all of the game's draws come
// from it, so a seed fixes every draw of a run.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <random>

namespace Engine {

class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 1) : _engine(seed), _seed(seed) {}
    void Seed(uint32_t seed) {
        _engine.seed(seed);
        _seed = seed;
    }
    uint32_t GetSeed() const { return _seed; }
    /// Integer in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    /// Float in [min, max] (both ends inclusive, like the usual engine helper).
    float Range(float min, float max);
    /// Float in [0, 1].
    float Value();
    /// A point inside the unit circle.
    glm::vec2 InsideUnitCircle();
    /// A point on the unit sphere.
    glm::vec3 OnUnitSphere();
    std::mt19937& Engine() { return _engine; }

private:
    std::mt19937 _engine;
    uint32_t _seed;
};

}  // namespace Engine
