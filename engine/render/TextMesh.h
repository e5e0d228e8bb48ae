#pragma once
// Text shown in the world at its object's transform: in the local XY plane, readable from the −Z side,
// or turned to face the camera.

#include <glm/vec4.hpp>
#include <string>

#include "engine/render/Renderable.h"

namespace Engine {

class TextMesh : public Renderable {
public:
    // Serialised fields.
    std::string text;
    /// Height of one line in local units.
    float fontSize = 1.0f;
    glm::vec4 color{1.0f};
    HorizontalAlignment alignment = HorizontalAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    bool bold = false;
    /// Turns to face the camera (keeping position and scale).
    bool billboard = false;
    /// False shows the text through everything in front of it.
    bool depthTest = true;
    /// Outline thickness as a fraction of the font size (0: none).
    float outlineWidth = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

    void Collect(RenderFrame& frame) override;
};

}  // namespace Engine
