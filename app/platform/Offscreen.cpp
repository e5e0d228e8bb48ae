/*
 * Gives Display a factory that opens a hidden window and its renderer on the first call and hands
 * back the same renderer afterwards.
 */
#include "app/platform/Offscreen.h"

#include "app/Display.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Window.h"

namespace App {
namespace {

// Lives as long as the World's Display may use it.
struct OffscreenTarget : Engine::Service {
    // Declared before the renderer so that it is destroyed after it, as members go in reverse
    // order and the renderer is created from this window.
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::RenderDevice> renderer;
};

}  // namespace

void InstallOffscreenRenderer(Runtime& runtime) {
    Engine::World& world = runtime.GetWorld();
    const Options options = runtime.GetOptions();
    world.Get<Display>().offscreenFactory = [&world, options]() -> Engine::RenderDevice* {
        auto& target = world.Get<OffscreenTarget>();
        // A failed creation leaves this null, so the next request tries again.
        if (!target.renderer) {
            Engine::WindowSettings settings;
            settings.width = options.width;
            settings.height = options.height;
            settings.offscreen = true;
            settings.hidden = true;
            settings.vsync = false;
            target.window = Engine::Window::Create(settings);
            if (!target.window) return nullptr;
            target.renderer = Engine::RenderDevice::Create(*target.window);
        }
        return target.renderer.get();
    };
}

}  // namespace App
