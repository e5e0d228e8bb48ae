// A windowed session replayed offscreen (goal: no frame over 20 ms from the first menu frame on): the
// render device is attached before the game's first frame, as the window attaches it, so intro and
// loading draw too and prepare what the menu needs. From the first menu frame the autoplay bot plays
// level 1 through its finish, and the session runs on until the menu is back and has shown for two
// seconds. Every frame is timed whole: the bot's look at the scene, the world step, the frame's build,
// its drawing and the wait for the GPU (software GL here).
//
// Prints the slowest frame after loading (its number, counted from the first menu frame, and the
// game state it fell in), the slowest loading frame, and the frames over 20 ms.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Display.h"
#include "bench/BenchGame.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kHitchMs = 20.0;
constexpr double kLoadingLimitSeconds = 60.0;  // game seconds before the menu must be up
constexpr double kMenuAfterSeconds = 2.0;      // game seconds the menu shows after the level

Game::GameState Flow() {
    return Game::GameManager::Instance ? Game::GameManager::Instance->CurrentGameState()
                                       : Game::GameState::None;
}

struct Frame {
    double ms;
    double drawMs;  // of which the frame's build, drawing and the wait for the GPU
    int uploads;
    int programs;  // shader programs built
    int number;    // from the first menu frame (negative: before it)
    Game::GameState state;
};

void BM_WindowedSession(benchmark::State& state) {
    std::vector<Frame> loading, session;
    // A first launch: no shader binaries kept on disk by an earlier run.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    for (auto _ : state) {
        BenchGame::OffscreenDevice offscreen(state);
        if (!offscreen.device) return;
        auto runtime = BenchGame::Boot("mm-bench-session", &state);
        if (!runtime) return;
        Engine::World& world = runtime->GetWorld();
        App::Display& display = world.Get<App::Display>();
        display.SetDevice(offscreen.device.get());

        int number = 0;
        bool menuSeen = false;
        auto last = Clock::now();
        // Draws the frame the last step left and times everything since the previous call.
        auto draw = [&] {
            const auto drawStart = Clock::now();
            offscreen.device->Render(display.Build());
            offscreen.device->Finish();
            const auto now = Clock::now();
            const double drawMs = std::chrono::duration<double, std::milli>(now - drawStart).count();
            const double ms = std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
            const Game::GameState flow = Flow();
            if (!menuSeen && flow == Game::GameState::Menu) {
                menuSeen = true;
                number = 0;
            }
            (menuSeen ? session : loading)
                .push_back({ms, drawMs, offscreen.device->Stats().uploads,
                            offscreen.device->Stats().programsBuilt, number++, flow});
        };

        while (!menuSeen && world.time.time < kLoadingLimitSeconds) {
            world.Step(App::Runtime::kFrame);
            draw();
        }
        if (!menuSeen) {
            state.SkipWithError("the menu did not open");
            return;
        }
        App::Autoplay bot(*runtime, App::AutoplayOptions{1});
        std::ostringstream report;
        bool first = true;
        // The bot steps the world after each call: the call draws the previous step's frame.
        const int result = bot.Run(report, [&] {
            if (!first) draw();
            first = false;
            return false;
        });
        if (result != 0) {
            state.SkipWithError("the bot did not finish level 1");
            return;
        }
        double menuSince = -1.0;
        while (menuSince < 0.0 || world.time.time - menuSince < kMenuAfterSeconds) {
            world.Step(App::Runtime::kFrame);
            draw();
            if (menuSince < 0.0 && Flow() == Game::GameState::Menu) menuSince = world.time.time;
            if (world.time.time > 600.0) break;
        }
        display.SetDevice(nullptr);
    }

    auto slowest = [](const std::vector<Frame>& frames) {
        return *std::max_element(frames.begin(), frames.end(),
                                 [](const Frame& a, const Frame& b) { return a.ms < b.ms; });
    };
    if (session.empty() || loading.empty()) return;
    const Frame worst = slowest(session), worstLoading = slowest(loading);
    std::vector<double> times;
    for (const Frame& f : session)
        times.push_back(f.ms);
    std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
    const int hitches = static_cast<int>(
        std::count_if(session.begin(), session.end(), [](const Frame& f) { return f.ms > kHitchMs; }));
    std::printf("slowest frame after loading: %.1f ms, frame %d from the first menu frame (%s)\n", worst.ms,
                worst.number, std::string(Game::ToString(worst.state)).c_str());
    std::printf("slowest loading frame: %.1f ms (%s); %zu loading frames\n", worstLoading.ms,
                std::string(Game::ToString(worstLoading.state)).c_str(), loading.size());
    for (const Frame& f : session)
        if (f.ms > kHitchMs)
            std::printf(
                "  over %.0f ms: frame %d, %.1f ms, %.1f ms of it drawing, %d uploads, %d programs built "
                "(%s)\n",
                kHitchMs, f.number, f.ms, f.drawMs, f.uploads, f.programs,
                std::string(Game::ToString(f.state)).c_str());
    state.counters["frames"] = static_cast<double>(session.size());
    state.counters["slowest_ms"] = worst.ms;
    state.counters["slowest_frame"] = worst.number;
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["over_20ms"] = hitches;
    state.counters["slowest_loading_ms"] = worstLoading.ms;
}
BENCHMARK(BM_WindowedSession)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
