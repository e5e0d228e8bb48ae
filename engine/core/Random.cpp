/*
 * Shapes draws from one seeded engine into ranges and points; draws advance that shared engine, so
 * the order of calls affects the results.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Engine {

int RandomSource::Range(int min, int maxExclusive) {
    // An empty range returns without drawing, leaving the engine's sequence where it was.
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(_engine);
}

float RandomSource::Range(float min, float max) {
    if (max <= min) return min;
    // Inclusive at both ends: draw from 24-bit integers so max itself can come up.
    const uint32_t bits = _engine() >> 8;
    // Both 0 and 2^24 - 1 are exact in a float, so the quotient can be exactly 0 or 1.
    return min + (max - min) * (static_cast<float>(bits) / static_cast<float>((1u << 24) - 1));
}

float RandomSource::Value() {
    return Range(0.0f, 1.0f);
}

glm::vec2 RandomSource::InsideUnitCircle() {
    const float angle = Range(0.0f, 6.2831853f);
    // Area grows with the square of the radius, so the root spreads points evenly: a draw of 0.25
    // gives radius 0.5.
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

glm::vec3 RandomSource::OnUnitSphere() {
    // Bands of equal height in z cover equal areas of a sphere, so a uniform z does not crowd the
    // poles.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

}  // namespace Engine
