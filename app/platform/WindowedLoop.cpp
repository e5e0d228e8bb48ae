#include "app/platform/WindowedLoop.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/DebugOverlay.h"
#include "app/Display.h"
#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Window.h"
#include "engine/services/AdNetwork.h"

namespace App {

int RunWindowed(Runtime& runtime, const std::function<bool()>& stopRequested) {
    const Options& options = runtime.GetOptions();
    Engine::WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    std::unique_ptr<Engine::Window> window = Engine::Window::Create(settings);
    if (window && window->VideoDriver() == "offscreen") {
        const char* forced = std::getenv("SDL_VIDEODRIVER");
        if (!forced || std::string(forced) != "offscreen") {
            // SDL fell back to its invisible driver: a player would see nothing.
            Engine::Log::Error(
                "No display server found (DISPLAY and WAYLAND_DISPLAY are unset): run with --headless, "
                "or set SDL_VIDEODRIVER=offscreen to render without showing a window");
            return 1;
        }
    }
    if (window) Engine::Log::Info("Window open (", window->VideoDriver(), ", ", window->GlDescription(), ")");
    if (!window) {
        Engine::Log::Error(
            "The game window could not be opened (see the line above); run with --headless to play "
            "without one");
        return 1;
    }
    std::unique_ptr<Engine::RenderDevice> renderer = Engine::RenderDevice::Create(*window);
    if (!renderer) {
        Engine::Log::Error(
            "OpenGL 3.3 could not be set up in the window; run with --headless to play without one");
        return 1;
    }
    Engine::World& world = runtime.GetWorld();
    Engine::Input& input = world.Get<Engine::Input>();
    Display& display = world.Get<Display>();
    display.SetDevice(renderer.get());

    window->AddEventListener(Engine::SdlInputListener(input));
    // In the window the player closes full-screen ads; headless runs let them close themselves.
    Engine::AdNetworkSettings adSettings = world.Get<Engine::AdNetwork>().Settings();
    adSettings.closeWhenDone = false;
    world.Get<Engine::AdNetwork>().SetSettings(adSettings);

    CreateDebugOverlay(world);

    Engine::ReadSdlDisplayDpi(input);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (window->PollEvents() && !stopRequested() && !world.Get<Engine::Console>().QuitRequested()) {
        const glm::ivec2 size = window->DrawableSize();
        input.SetScreenSize(size.x, size.y);
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        world.Step(dt);
        Engine::RenderFrame& frame = display.Build();
        renderer->Render(frame);
        window->Present();
        // Pace to the target frame rate when vsync does not (offscreen, or a driver that ignores it).
        const int fps = world.time.targetFrameRate > 0 ? world.time.targetFrameRate : 60;
        const auto frameEnd =
            now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
    }
    display.SetDevice(nullptr);
    return 0;
}

}  // namespace App
