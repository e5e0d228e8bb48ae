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

    /// The quality level, 1 (low) to 3 (high): the shadow map's resolution follows it.
    int QualityLevel() const { return _qualityLevel; }
    /// Sets the quality level; values outside 1..3 are logged and clamped.
    void SetQualityLevel(int level);
    /// Shadow map size for the current quality level.
    int ShadowResolution() const;

    /// The fog as the frame needs it.
    FogSettings Fog() const;

private:
    int _qualityLevel = 2;
};

}  // namespace Engine
