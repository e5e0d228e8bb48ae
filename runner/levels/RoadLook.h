#pragma once
// The runner's default world look, applied once when the main scene is built: a bright day sky whose
// horizon colour is also the fog colour, so the far end of the road fades into the sky instead of ending
// at the far plane, and a wide water plane under the road so the road never floats in empty sky. The
// environment of a mask collection later replaces the sky, the fog colour and the water's material; the
// fog distances and the plane stay.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {
class World;
class MeshRenderer;
}  // namespace Engine

namespace Runner {

/// The values ApplyRoadLook writes into the world's RenderSettings.
struct RoadLook {
    glm::vec3 skyTop{0.26f, 0.55f, 0.93f};
    glm::vec3 skyHorizon{0.74f, 0.87f, 0.98f};
    glm::vec3 skyBottom{0.62f, 0.74f, 0.86f};
    /// Larger values keep the horizon colour in a narrower band.
    float horizonSharpness = 3.0f;
    glm::vec3 ambientLight{0.52f, 0.55f, 0.62f};
    /// Linear fog from `fogStart` to `fogEnd` world units from the camera, in the horizon colour.
    float fogStart = 45.0f;
    float fogEnd = 160.0f;
    /// The water plane: its material's colour, its height under the road and its size (square).
    glm::vec4 waterColor{0.19f, 0.68f, 0.96f, 1.0f};
    float waterHeight = -2.5f;
    float waterSize = 800.0f;
    /// The light on the water: the crests of its texture repeat every this many world units and drift.
    float waterRippleSize = 14.0f;
};

/// The name of the water plane's object and of its shared material.
inline constexpr const char* kWaterName = "Water";

/// Writes `look` into the world's RenderSettings (sky gradient, linear fog on, ambient light) and creates
/// the water plane in the main scene (once: a second call only moves it) with the shared material
/// "Water" (defined from `waterColor` unless the world already has one). Returns the plane's renderer.
Engine::MeshRenderer* ApplyRoadLook(Engine::World& world, const RoadLook& look = {});

}  // namespace Runner
