#pragma once
// Procedural gradient noise (Perlin's, in one dimension) for camera shakes: smooth, repeatable from a
// seed, and bounded, so an amplitude is a hard limit on how far a shake moves the camera.

#include <cstdint>

namespace Engine {

/// One octave of gradient noise at `x`: smooth in x, 0 at every integer, always within [-1, 1].
float GradientNoise(float x, uint32_t seed);
/// Two octaves of gradient noise (a rougher shake), still within [-1, 1].
float ShakeNoise(float x, uint32_t seed);

}  // namespace Engine
