// Rendering a runner frame offscreen during a run (goal: under 8 ms): the main scene after PLAY was
// tapped and the runner has run 3 s down its road, drawn by the OpenGL device as a player sees it.
// Software rendering (llvmpipe) here. Each timed frame also steps the world; 240 frames (4 s more of
// running) keep the runner on its road.
//
// BM_RenderRunnerLength draws the same opening stretch of road on a short level (7 pieces) and a long one
// (61 pieces: the short level's gates, money and mask pieces repeated): what lies beyond the draw distance
// must cost nothing, so draw calls and frame time should match.

#include <string>

#include "bench/BenchGame.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/LevelData.h"

namespace {

void BM_RenderRunnerFrame(benchmark::State& state) {
    auto runtime = BenchGame::BootToMenu("mm-bench-render-runner", &state);
    if (!runtime) return;
    if (!BenchGame::TapPlay(*runtime)) {
        state.SkipWithError("PLAY could not be tapped");
        return;
    }
    runtime->GetWorld().Advance(3.0);
    BenchGame::RenderFrames(state, *runtime);
}
BENCHMARK(BM_RenderRunnerFrame)->Unit(benchmark::kMillisecond)->Iterations(240);

void BM_RenderRunnerLength(benchmark::State& state) {
    auto runtime = BenchGame::BootToMenu("mm-bench-render-length", &state);
    if (!runtime) return;
    const int repeats = static_cast<int>(state.range(0));
    std::string layout = "5U_runway";
    for (int i = 0; i < repeats; ++i)
        layout += ", GA1, 5U, ML1, GM1, 5U, GA2";
    auto levels = runtime->GetWorld().FindObjectsOfType<Game::LevelController>();
    if (levels.empty()) {
        state.SkipWithError("no level controller");
        return;
    }
    for (const auto& data : levels.front()->levelData)
        data->stageIDs = layout;
    levels.front()->PrepareNewLevel();
    runtime->GetWorld().Advance(0.5);
    if (!BenchGame::TapPlay(*runtime)) {
        state.SkipWithError("PLAY could not be tapped");
        return;
    }
    runtime->GetWorld().Advance(3.0);
    BenchGame::RenderFrames(state, *runtime);
    state.counters["pieces"] = 1 + 6 * repeats;
}
BENCHMARK(BM_RenderRunnerLength)
    ->ArgName("repeats")
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240);

}  // namespace

BENCHMARK_MAIN();
