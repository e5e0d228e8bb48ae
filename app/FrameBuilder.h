#pragma once
// Turns the World into a RenderFrame each frame and owns the link to the renderer that shows it (the
// window's, or an offscreen one made on demand for screenshots in headless runs).

#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/RenderFrame.h"

namespace Engine {
class RenderDevice;
}

namespace App {

class FrameBuilder : public Engine::Service {
public:
    explicit FrameBuilder(Engine::World& world);
    ~FrameBuilder() override;

    /// Fills the frame from the World's cameras, renderers, texts, particles and canvases.
    Engine::RenderFrame& Build();
    /// The renderer frames are drawn with (null when there is none).
    void SetRenderer(Engine::RenderDevice* renderer) { _renderer = renderer; }
    Engine::RenderDevice* GetRenderer() const { return _renderer; }
    /// Makes an offscreen renderer when a screenshot is asked for with no window (set by the executable,
    /// which links the platform library). Returns null when none can be made.
    std::function<Engine::RenderDevice*()> offscreenFactory;
    /// Renders the current frame and writes it as PNG; false with `error` set on failure.
    bool Screenshot(const std::string& path, std::string& error);
    /// Extra passes that add to the frame (the UI layer, debug overlays), run in order after the world.
    void AddPass(std::function<void(Engine::World&, Engine::RenderFrame&)> pass) { _passes.push_back(std::move(pass)); }

private:
    Engine::World& _world;
    Engine::RenderFrame _frame;
    Engine::RenderDevice* _renderer = nullptr;
    std::vector<std::function<void(Engine::World&, Engine::RenderFrame&)>> _passes;
};

}  // namespace App
