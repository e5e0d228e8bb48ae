/*
 * Hashes whole-number cells to slopes and blends the two neighbouring slopes into smooth,
 * repeatable noise, with a second, faster octave for shakes.
 */
#include "engine/camera/Noise.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// A gradient in [-1, 1] for each lattice point, from an integer hash.
float Gradient(int32_t cell, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(cell) * 0x9E3779B1u ^ (seed * 0x85EBCA77u + 0x165667B1u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // 24 bits fit a float exactly; 0 maps to -1 and 0xFFFFFF to 1.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF) * 2.0f - 1.0f;
}

}  // namespace

float GradientNoise(float x, uint32_t seed) {
    if (!std::isfinite(x)) return 0.0f;
    const float cell = std::floor(x);
    const float f = x - cell;
    const auto i = static_cast<int32_t>(static_cast<int64_t>(cell) & 0x7FFFFFFF);
    const float a = Gradient(i, seed) * f;
    const float b = Gradient(i + 1, seed) * (f - 1.0f);
    // Flat at both ends, so neighbouring cells join smoothly. At f = 0.5 it is 0.5, and slopes of
    // 1 and -1 then give the peak of 0.5, hence the doubling below.
    const float fade = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    // One-dimensional gradient noise with unit gradients never leaves [-0.5, 0.5].
    return std::clamp(2.0f * (a + (b - a) * fade), -1.0f, 1.0f);
}

float ShakeNoise(float x, uint32_t seed) {
    // Dividing by 1.5, the sum of the two amplitudes, keeps the result within [-1, 1].
    return (GradientNoise(x, seed) + 0.5f * GradientNoise(x * 2.03f + 17.1f, seed ^ 0x5bd1e995u)) / 1.5f;
}

}  // namespace Engine
