#pragma once
// Keeps a rectangle on the part of the screen that controls may use: the screen less the insets Input
// reports (the device's cut-outs and what another layer reserves over the game, a banner's strip). The
// rectangle's parent must have the screen's size (a canvas, or a panel stretched over it); the anchors
// are set from the insets before each layout pass, so a parent that slides sideways takes its safe area
// with it, and a screen without insets leaves the rectangle filling its parent.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace Engine::UI {

class SafeArea : public Component {
public:
    /// Sets the anchors for a screen of `screen` pixels with `insets` (left, bottom, right, top pixels)
    /// kept clear; the offsets become 0, the anchored position is left to whoever moves the rectangle.
    void Apply(glm::vec2 screen, glm::vec4 insets);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine::UI
