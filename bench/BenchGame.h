#pragma once
// The set-up shared by the benchmarks that run the whole game: a headless launch on a fresh data
// directory up to the menu, tapping PLAY, and drawing the real frames offscreen.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Display.h"
#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Window.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/LevelData.h"

namespace BenchGame {

inline constexpr const char* kStartButton = "UICanvas/MenuPanel/MainMenu/StartButton";

/// Launches the game headless (seed 1) on an empty data directory named `name`, before its first frame.
/// Null, with the benchmark skipped, when the game does not boot.
inline std::unique_ptr<App::Runtime> Boot(const std::string& name, benchmark::State* state = nullptr) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(data);
    App::Options options;
    options.headless = true;
    options.dataDir = data.string();
    options.seed = 1;
    auto runtime = std::make_unique<App::Runtime>(options);
    if (!runtime->Boot()) {
        if (state) state->SkipWithError("the game did not boot");
        return nullptr;
    }
    return runtime;
}

/// Boot, then intro and loading run without drawing, so the menu is up.
inline std::unique_ptr<App::Runtime> BootToMenu(const std::string& name, benchmark::State* state = nullptr) {
    auto runtime = Boot(name, state);
    if (runtime) runtime->GetWorld().Advance(22.0);
    return runtime;
}

/// A hidden offscreen window and its render device; both null (the benchmark skipped) when no offscreen
/// OpenGL context can be made.
struct OffscreenDevice {
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::RenderDevice> device;

    explicit OffscreenDevice(benchmark::State& state) {
        Engine::WindowSettings settings;
        settings.offscreen = true;
        settings.hidden = true;
        settings.vsync = false;
        window = Engine::Window::Create(settings);
        if (window) device = Engine::RenderDevice::Create(*window);
        if (!device) state.SkipWithError("no offscreen OpenGL context");
    }
};

/// Taps PLAY as the player does; false when the tap was not taken.
inline bool TapPlay(App::Runtime& runtime) {
    return runtime.Execute(std::string("click ") + kStartButton).find("\"ok\":true") != std::string::npos;
}

/// Builds level 1's opening stretch followed by `repeats` copies of one six-piece block (gates, money
/// lines, a mask gate), starts the run with PLAY and runs 3 s down the road, so a longer road puts only
/// more of itself ahead of the runner. Returns the piece count, or 0 with the benchmark skipped.
inline int StartRepeatedLayout(App::Runtime& runtime, benchmark::State& state, int repeats) {
    std::string layout = "5U_runway";
    for (int i = 0; i < repeats; ++i)
        layout += ", GA1, 5U, ML1, GM1, 5U, GA2";
    Engine::World& world = runtime.GetWorld();
    auto levels = world.FindObjectsOfType<Game::LevelController>();
    if (levels.empty()) {
        state.SkipWithError("no level controller");
        return 0;
    }
    for (const auto& data : levels.front()->levelData)
        data->stageIDs = layout;
    levels.front()->PrepareNewLevel();
    world.Advance(0.5);
    if (!TapPlay(runtime)) {
        state.SkipWithError("PLAY could not be tapped");
        return 0;
    }
    world.Advance(3.0);
    return 1 + 6 * repeats;
}

/// Steps the game and draws each frame offscreen (with `device`, or a device of its own) for the whole
/// benchmark loop, reporting the draw counts; returns the mean wall seconds a frame took. Skips the
/// benchmark when no offscreen OpenGL context can be made.
inline double RenderFrames(benchmark::State& state, App::Runtime& runtime,
                           Engine::RenderDevice* device = nullptr) {
    std::unique_ptr<OffscreenDevice> own;
    if (!device) {
        own = std::make_unique<OffscreenDevice>(state);
        if (!own->device) return 0.0;
        device = own->device.get();
    }
    Engine::World& world = runtime.GetWorld();
    App::Display& display = world.Get<App::Display>();
    display.SetDevice(device);
    // The warm-up the loading screen asked for (loading ran without a device) is done before timing.
    for (int i = 0; i < 600 && world.Get<Engine::FrameBuilder>().WarmUpRequested(); ++i)
        device->Render(display.Build());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world.Step(App::Runtime::kFrame);
        device->Render(display.Build());
        device->Finish();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    display.SetDevice(nullptr);
    state.counters["draw_calls"] = device->Stats().drawCalls;
    state.counters["ui_batches"] = device->Stats().uiBatches;
    state.counters["texts"] = device->Stats().textItems;
    return state.iterations() ? seconds / static_cast<double>(state.iterations()) : 0.0;
}

}  // namespace BenchGame
