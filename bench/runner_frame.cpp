// Logic cost of one runner frame (World::Step at 1/60 s, headless) on the first shipped level built as the
// main scene builds it, running, with its gate pairs standing and 40 thrown notes in flight (goal: under
// 50 us). The level is rebuilt outside the timing before the runner reaches its end. BM_RunnerFrameLength
// compares a short and a long road in the whole game.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/core/World.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/MainSceneFlow.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/LevelData.h"
#include "runner/levels/LevelObjects.h"
#include "runner/play/GateController.h"
#include "runner/play/InputHandler.h"
#include "runner/play/MoneyPool.h"
#include "runner/play/MoneyThrower.h"
#include "runner/play/PlayerController.h"
#include "runner/play/RunnerUpgradeController.h"
#include "runner/play/ThrowMoney.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kNotesInFlight = 40;
constexpr int kFramesPerLevel = 240;  // 4 s: well before the road's end
constexpr int kTopUpEvery = 20;

/// Level 501, running, with the menu-side objects the main scene gives the runner.
struct RunningLevel {
    RunningLevel() {
        flow = Game::BuildFlowObjects(world);
        auto* upgrades =
            world.CreateGameObject("RunnerUpgradeController")->AddComponent<Game::RunnerUpgradeController>();
        flow.gameplayController->runnerUpgradeController = upgrades;
        objects = Runner::BuildLevelObjects(world, flow.gameplayController);
        Game::RegisterDragCommand(world);
        world.Step(kFrame);
        flow.gameManager->ShowLoading();
        flow.gameManager->OpenMenu();
        world.Step(kFrame);
        runner = objects.levelController
                     ? dynamic_cast<Game::PlayerController*>(objects.levelController->playerController.Get())
                     : nullptr;
        thrower = runner ? runner->gameObject->GetComponentInChildren<Game::MoneyThrower>() : nullptr;
        gatePairs = world.FindObjectsOfType<Game::GateController>().size();
        flow.gameplayController->StartGameplay();
        world.Step(kFrame);
    }

    /// Throws notes from the thrower, spread across the road, until `kNotesInFlight` fly.
    void TopUpNotes() {
        if (!thrower || !thrower->moneyPool) return;
        int flying = 0;
        for (Game::ThrowMoney* note : world.FindObjectsOfType<Game::ThrowMoney>())
            flying += note->IsFlying() ? 1 : 0;
        for (int i = flying; i < kNotesInFlight; ++i) {
            Game::ThrowMoney* note = thrower->moneyPool->GetObjectFromPool(runner->transform);
            if (!note) return;
            const float x = -3.0f + 6.0f * static_cast<float>(i % 13) / 12.0f;
            note->transform->SetPosition(thrower->transform->Position() + runner->transform->Right() * x);
            note->Throw(30.0f);
        }
    }

    Engine::World world;
    Game::FlowObjects flow;
    Runner::LevelObjects objects;
    Game::PlayerController* runner = nullptr;
    Game::MoneyThrower* thrower = nullptr;
    size_t gatePairs = 0;
};

void BM_RunnerFrame(benchmark::State& state) {
    std::unique_ptr<RunningLevel> level;
    int frame = 0;
    size_t gatePairs = 0;
    for (auto _ : state) {
        if (frame % kFramesPerLevel == 0 || frame % kTopUpEvery == 0) {
            state.PauseTiming();
            if (frame % kFramesPerLevel == 0) {
                level.reset();
                level = std::make_unique<RunningLevel>();
                if (!level->runner || !level->thrower) {
                    state.SkipWithError("level 501 has no runner or thrower");
                    break;
                }
                gatePairs = level->gatePairs;
            }
            level->TopUpNotes();
            state.ResumeTiming();
        }
        level->world.Step(kFrame);
        ++frame;
    }
    state.counters["gatePairs"] = static_cast<double>(gatePairs);
    state.counters["notes"] = kNotesInFlight;
}
BENCHMARK(BM_RunnerFrame)->Unit(benchmark::kMicrosecond);

// The same runner frame in the whole game (menu, UI and all), on level 1's layout (7 pieces) and on
// that layout repeated to 121 pieces, the runner 3 s down the same opening stretch of road: what lies
// further down a longer road must not make the frame dearer (goal: 120 pieces at most 1.2 times 7).
void BM_RunnerFrameLength(benchmark::State& state) {
    auto runtime = BenchGame::BootToMenu("mm-bench-runner-length", &state);
    if (!runtime) return;
    const int pieces = BenchGame::StartRepeatedLayout(*runtime, state, static_cast<int>(state.range(0)));
    if (!pieces) return;
    Engine::World& world = runtime->GetWorld();
    for (auto _ : state)
        world.Step(App::Runtime::kFrame);
    state.counters["pieces"] = pieces;
}
BENCHMARK(BM_RunnerFrameLength)
    ->ArgName("repeats")
    ->Arg(1)
    ->Arg(20)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(240)
    ->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
