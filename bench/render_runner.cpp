// Rendering a runner frame offscreen during a run (goal: under 8 ms): the main scene after PLAY was
// tapped and the runner has run 3 s down its road, drawn by the OpenGL device as a player sees it.
// Software rendering (llvmpipe) here. Each timed frame also steps the world; 240 frames (4 s more of
// running) keep the runner on its road.

#include "bench/BenchGame.h"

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

}  // namespace

BENCHMARK_MAIN();
