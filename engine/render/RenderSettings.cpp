/*
 * Registers the sky gradient and the world's look settings for reflection, and derives shadow and
 * fog values from one quality level. The lookups read the stored level on each call, so a change
 * takes effect at the next query. Fog combines the public fog fields with that level into the
 * settings a frame carries.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"

namespace Engine {

MM_JSON_VIA_REFLECTION(SkyGradient)

}  // namespace Engine

MM_REFLECT(Engine::SkyGradient, "SkyGradient") {
    type.Field("gradient", &Engine::SkyGradient::gradient)
        .Field("top", &Engine::SkyGradient::top)
        .Field("horizon", &Engine::SkyGradient::horizon)
        .Field("bottom", &Engine::SkyGradient::bottom)
        .Field("horizonSharpness", &Engine::SkyGradient::horizonSharpness)
        .Field("solidColor", &Engine::SkyGradient::solidColor);
}

// The quality level is not registered, so it stays outside the reflected fields.
MM_REFLECT(Engine::RenderSettings, "RenderSettings") {
    type.Field("ambientLight", &Engine::RenderSettings::ambientLight)
        .Field("fog", &Engine::RenderSettings::fog)
        .Field("fogMode", &Engine::RenderSettings::fogMode)
        .Field("fogColor", &Engine::RenderSettings::fogColor)
        .Field("fogStartDistance", &Engine::RenderSettings::fogStartDistance)
        .Field("fogEndDistance", &Engine::RenderSettings::fogEndDistance)
        .Field("fogDensity", &Engine::RenderSettings::fogDensity)
        .Field("skybox", &Engine::RenderSettings::skybox);
}

namespace Engine {

void RenderSettings::SetQualityLevel(int level) {
    if (level < 1 || level > 3)
        Log::Error("RenderSettings::SetQualityLevel: ", level, " is outside 1..3; clamped");
    // A level of 0 becomes 1 and 7 becomes 3, so the default branches in the lookups below stand
    // for level 3.
    _qualityLevel = std::clamp(level, 1, 3);
}

int RenderSettings::ShadowResolution() const {
    switch (_qualityLevel) {
        case 1:
            return 1024;
        case 2:
            return 1536;
        default:
            return 2048;
    }
}

float RenderSettings::ShadowDistanceScale() const {
    return _qualityLevel >= 3 ? 1.5f : 1.0f;
}

float RenderSettings::FogDistanceScale() const {
    switch (_qualityLevel) {
        case 1:
            return 0.625f;
        case 2:
            return 1.0f;
        default:
            return 1.3f;
    }
}

FogSettings RenderSettings::Fog() const {
    FogSettings out;
    out.enabled = fog;
    out.mode = fogMode;
    // Drops the alpha of the stored colour.
    out.color = glm::vec3(fogColor);
    // The authored distances stay untouched: 30 and 150 give 18.75 and 93.75 at level 1.
    out.start = fogStartDistance * FogDistanceScale();
    out.end = fogEndDistance * FogDistanceScale();
    // Not scaled, so the exponential modes look alike at each quality level.
    out.density = fogDensity;
    return out;
}

}  // namespace Engine
