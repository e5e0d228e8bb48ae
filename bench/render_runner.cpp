// Rendering a runner frame offscreen during a run (goals on two cores: Mid under 6 ms, Low under 4 ms,
// and within 1.3 times the floor program of bench/GlFloor.h): the main scene after PLAY was tapped and the
// runner has run 3 s down its road, drawn by the OpenGL device as a player sees it, at each graphics
// quality. Software rendering (llvmpipe) here. Each timed frame also steps the world; 240 frames (4 s
// more of running) keep the runner on its road. x_floor is the game's frame over the floor's.
//
// BM_RenderRunnerLength draws the same opening stretch of road on a short level (7 pieces) and a long one
// (61 pieces: the short level's gates, money and mask pieces repeated): what lies beyond the draw distance
// must cost nothing, so draw calls and frame time should match.

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/BenchGame.h"
#include "bench/GlFloor.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Dropdown.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/LevelData.h"
#include "ui/quality/GraphicQuality.h"

namespace {

// Argument: the graphics quality the player picks in the settings (0 low, 1 mid, 2 high). After the game's
// frames, the floor program draws as many triangles with the quality's shadow map size as often.
void BM_RenderRunnerFrame(benchmark::State& state) {
    auto runtime = BenchGame::BootToMenu("mm-bench-render-runner", &state);
    if (!runtime) return;
    Engine::World& world = runtime->GetWorld();
    auto qualities = world.FindObjectsOfType<UI::GraphicQualityController>();
    Engine::UI::Dropdown* dropdown = qualities.empty() ? nullptr : qualities.front()->dropdown.Get();
    if (!dropdown) {
        state.SkipWithError("no graphics quality choice");
        return;
    }
    dropdown->SetValue(static_cast<int>(state.range(0)));  // as the settings panel's dropdown sets it
    if (!BenchGame::TapPlay(*runtime)) {
        state.SkipWithError("PLAY could not be tapped");
        return;
    }
    world.Advance(3.0);
    BenchGame::OffscreenDevice offscreen(state);
    if (!offscreen.device) return;
    const double game = BenchGame::RenderFrames(state, *runtime, offscreen.device.get());
    const int triangles = offscreen.device->Stats().triangles;
    BenchFloor::Renderer floor({540, 960}, triangles, world.Get<Engine::RenderSettings>().ShadowResolution());
    if (!floor.Valid()) {
        state.SkipWithError("the floor program does not build");
        return;
    }
    using Clock = std::chrono::steady_clock;
    floor.Frame();
    glFinish();
    const auto start = Clock::now();
    const int frames = static_cast<int>(std::max<int64_t>(state.iterations(), 1));
    for (int i = 0; i < frames; ++i) {
        floor.Frame();
        glFinish();
    }
    const double floorSeconds = std::chrono::duration<double>(Clock::now() - start).count() / frames;
    state.counters["triangles"] = triangles;
    state.counters["floor_ms"] = floorSeconds * 1e3;
    state.counters["x_floor"] = floorSeconds > 0.0 ? game / floorSeconds : 0.0;
}
BENCHMARK(BM_RenderRunnerFrame)
    ->ArgName("quality")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240)
    ->UseRealTime();

void BM_RenderRunnerLength(benchmark::State& state) {
    auto runtime = BenchGame::BootToMenu("mm-bench-render-length", &state);
    if (!runtime) return;
    const int pieces = BenchGame::StartRepeatedLayout(*runtime, state, static_cast<int>(state.range(0)));
    if (!pieces) return;
    BenchGame::RenderFrames(state, *runtime);
    state.counters["pieces"] = pieces;
}
BENCHMARK(BM_RenderRunnerLength)
    ->ArgName("repeats")
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240);

}  // namespace

BENCHMARK_MAIN();
