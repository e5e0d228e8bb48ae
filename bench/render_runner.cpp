// Rendering a runner frame offscreen during a run (goal: under 8 ms): the main scene after PLAY was
// tapped and the runner has run 3 s down its road, drawn by the OpenGL device as a player sees it.
// Software rendering (llvmpipe) here. Each timed frame also steps the world; 240 frames (4 s more of
// running) keep the runner on its road.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Display.h"
#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Window.h"

namespace {

constexpr const char* kStartButton = "UICanvas/MenuPanel/MainMenu/StartButton";

/// Taps PLAY and runs 3 s; false when the tap was not taken.
bool StartRun(App::Runtime& runtime) {
    const std::string answer = runtime.Execute(std::string("click ") + kStartButton);
    if (answer.find("\"ok\":true") == std::string::npos) return false;
    runtime.GetWorld().Advance(3.0);
    return true;
}

void BM_RenderRunnerFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "mm-bench-render-runner";
    std::filesystem::remove_all(data);
    App::Options options;
    options.headless = true;
    options.dataDir = data.string();
    options.seed = 1;
    App::Runtime runtime(options);
    if (!runtime.Boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    Engine::World& world = runtime.GetWorld();
    world.Advance(22.0);  // intro and loading: the menu is up
    if (!StartRun(runtime)) {
        state.SkipWithError("PLAY could not be tapped");
        return;
    }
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
BENCHMARK(BM_RenderRunnerFrame)->Unit(benchmark::kMillisecond)->Iterations(240);

}  // namespace

BENCHMARK_MAIN();
