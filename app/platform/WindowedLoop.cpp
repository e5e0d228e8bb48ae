#include "app/platform/WindowedLoop.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "app/DebugOverlay.h"
#include "app/Display.h"
#include "app/SessionRecording.h"
#include "app/platform/SdlInput.h"
#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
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
    SessionReplayer* replay = runtime.Replayer();
    // Sets a game up for the window: at start, and again after `record start` restarts it.
    auto attach = [&](Engine::World& world) {
        world.Get<Display>().SetDevice(renderer.get());
        // In the window the player closes full-screen ads; headless runs let them close themselves.
        Engine::AdNetworkSettings adSettings = world.Get<Engine::AdNetwork>().Settings();
        adSettings.closeWhenDone = false;
        world.Get<Engine::AdNetwork>().SetSettings(adSettings);
        CreateDebugOverlay(world);
        if (!replay) ReadSdlDisplayDpi(world.Get<Engine::Input>());
    };

    // The window's input goes to the running game (a new one after a restart); a replay plays the
    // recorded input only.
    window->AddEventListener(SdlInputListener(
        [&]() -> Engine::Input* { return replay ? nullptr : &runtime.GetWorld().Get<Engine::Input>(); }));
    attach(runtime.GetWorld());
    // A replay shows the game at the size it was recorded at, so the picture matches the recorded layout.
    if (replay) window->SetSize(replay->Header().screen.x, replay->Header().screen.y);
    if (replay) replay->onLevelEnd = [](const CheckPoint& p) { std::cout << LevelEndLine(p) << std::endl; };

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (window->PollEvents() && !stopRequested() &&
           !runtime.GetWorld().Get<Engine::Console>().QuitRequested()) {
        Engine::World& world = runtime.GetWorld();
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (replay) {
            // The recorded frames, at the recorded pace.
            if (!replay->StepFrame()) break;
        } else {
            const glm::ivec2 size = window->DrawableSize();
            world.Get<Engine::Input>().SetScreenSize(size.x, size.y);
            world.Step(dt);
        }
        Engine::RenderFrame& frame = world.Get<Display>().Build();
        renderer->Render(frame);
        window->Present();
        if (runtime.RestartPending()) {
            world.Get<Display>().SetDevice(nullptr);
            if (!runtime.Restart()) return 1;
            attach(runtime.GetWorld());
            last = Clock::now();
            continue;
        }
        // Pace to the target frame rate when vsync does not (offscreen, or a driver that ignores it).
        const int fps = world.time.targetFrameRate > 0 ? world.time.targetFrameRate : 60;
        const auto frameEnd =
            now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
    }
    runtime.GetWorld().Get<Display>().SetDevice(nullptr);
    if (replay) {
        std::cout << ReplayVerdict(*replay) << std::endl;
        return replay->Finished() && replay->Divergence().empty() ? 0 : 1;
    }
    return 0;
}

}  // namespace App
