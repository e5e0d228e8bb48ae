// Headless simulation speed of whole runner levels: the autoplay bot plays levels through the game's
// own inputs in fixed 1/60 s frames, and the figure is simulated seconds per wall second (goal: at least
// 2,500 times real time, from a fresh save and from level 251). The game boots and leaves its intro
// outside the timing. A second case runs a level with no bot at all (PLAY tapped, the finger held still,
// 180 s of frames: the road, then the finish, which waits for its offer taps) to separate the game's own
// frame cost from the bot's per-frame scene queries.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "app/Runtime.h"
#include "bench/BenchGame.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/GameManager.h"

namespace {

// Argument: the level counter the bot starts from (1: a fresh save; 251: a save 250 levels on, whose
// levels are the long generated ones).
void BM_AutoplayLevel(benchmark::State& state) {
    auto booted = BenchGame::BootToMenu("mm-bench-sim-speed", &state);
    if (!booted) return;
    App::Runtime& runtime = *booted;
    Engine::World& world = runtime.GetWorld();
    if (state.range(0) > 1 &&
        runtime.Execute("debug goto " + std::to_string(state.range(0))).find("\"ok\":true") ==
            std::string::npos) {
        state.SkipWithError("the level counter could not be set");
        return;
    }

    double simulated = 0.0, gameSeconds = 0.0, wall = 0.0;
    int levels = 0, wins = 0;
    for (auto _ : state) {
        App::Autoplay bot(runtime, App::AutoplayOptions{1});
        bot.onLevel = [&](const App::LevelReport& r) { wins += r.result == "win" ? 1 : 0; };
        std::ostringstream report;
        const double realBefore = world.time.unscaledTime, gameBefore = world.time.time;
        const auto start = std::chrono::steady_clock::now();
        const int result = bot.Run(report);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += world.time.unscaledTime - realBefore;
        gameSeconds += world.time.time - gameBefore;
        ++levels;
        if (result != 0) {
            state.SkipWithError("the bot did not finish its level");
            break;
        }
    }
    if (wall > 0.0) {
        state.counters["x_real_time"] = simulated / wall;
        state.counters["game_s_per_wall_s"] = gameSeconds / wall;
    }
    state.counters["s_per_level"] = levels ? simulated / levels : 0.0;
    state.counters["wins"] = wins;
}
BENCHMARK(BM_AutoplayLevel)->ArgName("from")->Arg(1)->Arg(251)->Unit(benchmark::kMillisecond)->Iterations(10);

constexpr double kRoadLimit = 180.0;  // simulated seconds: without taps the finish never ends the level

void BM_RoadWithoutBot(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = BenchGame::BootToMenu("mm-bench-sim-road");
        const bool started = runtime && BenchGame::TapPlay(*runtime);
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("the game did not boot or PLAY was not taken");
            break;
        }
        Engine::World& world = runtime->GetWorld();
        // The finger goes down in the middle, low on the screen, and stays there: the runner runs straight.
        Engine::Input& input = world.Get<Engine::Input>();
        input.PointerDown({static_cast<float>(input.ScreenWidth()) * 0.5f,
                           static_cast<float>(input.ScreenHeight()) * 0.25f});
        const double before = world.time.unscaledTime;
        const auto start = std::chrono::steady_clock::now();
        while (Game::GameManager::Instance &&
               Game::GameManager::Instance->CurrentGameState() == Game::GameState::Gameplay &&
               world.time.unscaledTime - before < kRoadLimit)
            world.Step(App::Runtime::kFrame);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += world.time.unscaledTime - before;
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
    if (wall > 0.0) state.counters["x_real_time"] = simulated / wall;
    state.counters["s_per_road"] =
        state.iterations() ? simulated / static_cast<double>(state.iterations()) : 0.0;
}
BENCHMARK(BM_RoadWithoutBot)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
