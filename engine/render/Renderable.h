#pragma once
// Base of every component that puts something into the frame (mesh renderers, world text, particles).
// The frame extraction calls Collect on each one that is enabled on an active object.

#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

class Renderable : public Component {
public:
    /// Appends this component's items to `frame` (world space, from its transform as it is now).
    virtual void Collect(RenderFrame& frame) = 0;
};

}  // namespace Engine
