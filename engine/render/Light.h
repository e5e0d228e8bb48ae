#pragma once
// The scene's directional light: it shines along its object's forward (+Z) axis.

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

enum class LightType { Directional = 0, Point = 1, Spot = 2 };

class Light : public Component {
public:
    // Serialised fields.
    /// Only directional lights are drawn; another type is logged once and ignored.
    LightType type = LightType::Directional;
    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Hard;
    float shadowStrength = 0.75f;  ///< 0 no darkening .. 1 only the ambient light remains
    float shadowBias = 0.03f;
    float shadowNormalBias = 0.04f;
    /// Shadows are drawn up to this distance from the camera.
    float shadowDistance = 60.0f;

    /// The light as the frame needs it (direction from the transform).
    DirectionalLightView ToView() const;
};

}  // namespace Engine
