// Rendering the real menu screen offscreen: the main scene after launch (road, runner, panels, currency
// bar) drawn by the OpenGL device, as a player sees it. Software rendering (llvmpipe) here.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/Display.h"
#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Window.h"

namespace {

void BM_RenderMenuFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "mm-bench-render-menu";
    std::filesystem::remove_all(data);
    App::Options options;
    options.headless = true;
    options.dataDir = data.string();
    App::Runtime runtime(options);
    if (!runtime.Boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    Engine::World& world = runtime.GetWorld();
    world.Advance(22.0);  // intro and loading: the menu is up
    Engine::WindowSettings settings;
    settings.offscreen = true;
    settings.hidden = true;
    settings.vsync = false;
    auto window = Engine::Window::Create(settings);
    if (!window) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    auto device = Engine::RenderDevice::Create(*window);
    App::Display& display = world.Get<App::Display>();
    display.SetDevice(device.get());
    for (auto _ : state) {
        world.Step(App::Runtime::kFrame);
        device->Render(display.Build());
        device->Finish();
    }
    display.SetDevice(nullptr);
    state.counters["draw_calls"] = device->Stats().drawCalls;
    state.counters["ui_batches"] = device->Stats().uiBatches;
}
BENCHMARK(BM_RenderMenuFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
