// Rendering the real menu screen offscreen: the main scene after launch (road, runner, panels, currency
// bar) drawn by the OpenGL device, as a player sees it. Software rendering (llvmpipe) here.

#include "bench/BenchGame.h"

namespace {

void BM_RenderMenuFrame(benchmark::State& state) {
    auto runtime = BenchGame::BootToMenu("mm-bench-render-menu", &state);
    if (runtime) BenchGame::RenderFrames(state, *runtime);
}
BENCHMARK(BM_RenderMenuFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
