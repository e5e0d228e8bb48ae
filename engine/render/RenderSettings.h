#pragma once
// The look of the world that belongs to no object: ambient light, fog, the sky and the quality level.
// Held by the World as a service (world.Get<RenderSettings>()); the frame extraction reads it.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/World.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

class RenderSettings : public Service {
public:
    glm::vec3 ambientLight{0.45f, 0.47f, 0.52f};
    /// Fog on or off, and how it thickens with distance from the camera.
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    glm::vec4 fogColor{0.75f, 0.82f, 0.9f, 1.0f};
    float fogStartDistance = 30.0f;
    float fogEndDistance = 150.0f;
    float fogDensity = 0.01f;
    /// The background drawn behind the world by cameras that clear to the sky.
    SkyGradient skybox;

    /// The quality level, 1 (low) to 3 (high): the shadow map's resolution, the shadows' reach and the
    /// fog's distances follow it.
    int QualityLevel() const { return _qualityLevel; }
    /// Sets the quality level; values outside 1..3 are logged and clamped.
    void SetQualityLevel(int level);
    /// Shadow map size for the current quality level.
    int ShadowResolution() const;
    /// How far shadows reach at the current quality level, as a multiple of the light's shadow distance:
    /// 1 at low and mid, 1.5 at high.
    float ShadowDistanceScale() const;
    /// The fog's start and end distances at the current quality level, as a multiple of the authored
    /// ones: 0.625 at low (the authored end of 160 falls on its draw distance of 100), 1 at mid, 1.3
    /// at high (the fog thins out over its longer draw distance).
    float FogDistanceScale() const;

    /// The fog as the frame needs it (its distances scaled for the quality level).
    FogSettings Fog() const;

private:
    int _qualityLevel = 2;
};

}  // namespace Engine
