#pragma once
// Where frames go: the window's render device, or an offscreen one made on demand for screenshots in
// headless runs. The World's Engine::FrameBuilder turns the scene (and its layers, such as the UI)
// into the frame drawn here.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/RenderFrame.h"

namespace Engine {
class RenderDevice;
}

namespace App {

class Display : public Engine::Service {
public:
    explicit Display(Engine::World& world) : _world(world) {}

    /// Fills the frame for the current screen size (the Input's, which the window keeps up to date).
    /// While a warm-up is requested (FrameBuilder::RequestWarmUp) the device first spends a slice of
    /// the frame preparing ahead what the world and its UI may draw.
    Engine::RenderFrame& Build();
    /// The device frames are drawn with (null when there is none).
    void SetDevice(Engine::RenderDevice* device);
    Engine::RenderDevice* Device() const { return _device; }
    /// Makes an offscreen device when a screenshot is asked for with no window (set by the executable,
    /// which links the platform library). Returns null when none can be made.
    std::function<Engine::RenderDevice*()> offscreenFactory;
    /// Renders the current frame and writes it as PNG; false with `error` set on failure.
    bool Screenshot(const std::string& path, std::string& error);

private:
    Engine::World& _world;
    // Seconds of each frame a warm-up may take (the loading screen's frames are light).
    static constexpr double kWarmUpSlice = 0.008;

    Engine::RenderFrame _frame;
    Engine::WarmUpSet _warmUp;
    bool _warmUpBuilt = false;
    Engine::RenderDevice* _device = nullptr;
};

}  // namespace App
