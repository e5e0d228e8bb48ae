#pragma once
// Turns the World into a RenderFrame: walks the active objects of every loaded scene, collects what
// enabled renderers, texts and particle systems draw, picks the main camera and the brightest
// directional light, applies the render settings, then lets the added layers (the UI) append theirs.
// Headless: nothing here needs a window.

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

class FrameBuilder : public Service {
public:
    explicit FrameBuilder(World& world) : _world(world) {}

    /// Fills `frame` (its lists are emptied first) for a view of `pixelSize`, which the main camera
    /// also takes as its pixel size.
    void Build(RenderFrame& frame, glm::ivec2 pixelSize);

    /// Appends to the frame after the scene walk, in ascending `order`.
    using Layer = std::function<void(RenderFrame& frame, glm::ivec2 pixelSize)>;
    /// Adds a layer; the returned id removes it.
    int AddLayer(Layer layer, int order = 0);
    void RemoveLayer(int id);

    /// Asks whoever draws the frames to prepare ahead what the world may draw (RenderDevice::WarmUp).
    /// A loading screen asks, so the screens after it show without first-use stalls.
    void RequestWarmUp() { _warmUpRequested = true; }
    bool WarmUpRequested() const { return _warmUpRequested; }
    void WarmUpDone() { _warmUpRequested = false; }
    /// Fills `set` with the materials of the material library and of every renderer in the world, shown
    /// or not, and with the world's fog and sky (UI items are the UI's to add).
    void BuildWarmUp(WarmUpSet& set) const;

private:
    struct Entry {
        int id;
        int order;
        Layer layer;
    };
    World& _world;
    std::vector<Entry> _layers;
    int _nextId = 1;
    bool _reportedLightType = false;
    bool _warmUpRequested = false;
};

}  // namespace Engine
