#pragma once
// Clips the graphics below its object to its rectangle's screen box, for drawing and for touches
// (a scroll view's viewport). Nested masks intersect. The object's own graphic is not clipped by it.

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace Engine::UI {

class RectMask2D : public Component {
public:
    // Serialised fields.
    /// Insets of the clip box in local units: left, bottom, right, top.
    glm::vec4 padding{0.0f};
};

}  // namespace Engine::UI
