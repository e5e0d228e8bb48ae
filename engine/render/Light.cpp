/*
 * Registers the light's fields for reflection and copies a light's settings into a plain view
 * struct; ToView does not look at the light type, so choosing directional lights is up to its
 * caller.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Engine::Light, "Light") {
    type.Base<Engine::Component>()
        .Field("type", &Engine::Light::type)
        .Field("color", &Engine::Light::color)
        .Field("intensity", &Engine::Light::intensity)
        .Field("shadows", &Engine::Light::shadows)
        .Field("shadowStrength", &Engine::Light::shadowStrength)
        .Field("shadowBias", &Engine::Light::shadowBias)
        .Field("shadowNormalBias", &Engine::Light::shadowNormalBias)
        .Field("shadowDistance", &Engine::Light::shadowDistance);
}

namespace Engine {

DirectionalLightView Light::ToView() const {
    DirectionalLightView view;
    view.enabled = true;
    // Without a transform the light falls straight down the Y axis.
    view.direction = transform ? transform->Forward() : glm::vec3(0, -1, 0);
    // Alpha is dropped here; brightness travels separately in intensity.
    view.color = glm::vec3(color);
    view.intensity = intensity;
    view.shadows = shadows;
    view.shadowStrength = shadowStrength;
    view.shadowBias = shadowBias;
    view.shadowNormalBias = shadowNormalBias;
    view.shadowDistance = shadowDistance;
    return view;
}

}  // namespace Engine
