// Cost of building a runner level of 20 stage pieces from the shipped content (goal: under 2 ms), alone
// and as the level controller's full replacement of the previous level (destroy, release, build), and
// of building each level of the shipped catalogue (BM_BuildShippedLevel/<level id>).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/World.h"
#include "game/RemoteConfigValues.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/RuntimeLevelCreator.h"

namespace {

// Twenty pieces of every kind: gates, fill and mystery gates, money, boxes, diamonds, obstacles, turns.
constexpr const char* kLayout =
    "5U_runway, GA1, ML1, TR0, GM1, OB1, GQ1, TLS, MB1, GF1, DM1, TRG2, GN1, OW1, FS1, TLB, GO1, MO1, GM3, "
    "TLGX";

Game::RuntimeLevelCreator& ShippedCreator(Engine::World& world) {
    Engine::GameObject* system = Engine::Instantiate(world, "Levels/LevelSystem");
    return *system->GetComponentInChildren<Game::RuntimeLevelCreator>();
}

// Times building `data` again and again with the template cache warm (as in play); each built level
// replaces the previous one outside the timing.
void TimeBuilds(benchmark::State& state, Engine::World& world, Game::RuntimeLevelCreator& creator,
                const Game::LevelData& data) {
    Game::LevelManager* previous = creator.CreateLevel(data, true, true);
    if (!previous) {
        state.SkipWithError("the level did not build");
        return;
    }
    for (auto _ : state) {
        Game::LevelManager* level = creator.CreateLevel(data, true, true);
        benchmark::DoNotOptimize(level);
        state.PauseTiming();
        world.DestroyImmediate(previous->gameObject);
        previous = level;
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(previous->splineList.size() - 1);
}

void BM_CreateLevel20Pieces(benchmark::State& state) {
    Engine::World world;
    Game::RuntimeLevelCreator& creator = ShippedCreator(world);
    Game::LevelData data;
    data.levelID = 1;
    data.stageIDs = kLayout;
    TimeBuilds(state, world, creator, data);
}
BENCHMARK(BM_CreateLevel20Pieces)->Unit(benchmark::kMicrosecond);

void BM_PrepareNewLevel(benchmark::State& state) {
    Engine::World world;
    Game::RuntimeLevelCreator& creator = ShippedCreator(world);
    auto* controller = world.FindObjectOfType<Game::LevelController>();
    auto data = std::make_shared<Game::LevelData>();
    data->levelID = 1;
    data->stageIDs = kLayout;
    controller->levelData = {data};
    controller->runtimeLevelCreator = &creator;
    controller->isRandomActive = false;
    TavlinSDK::RemoteConfigValues::levelOrder = std::to_string(data->levelID);
    controller->PrepareLevels(false);
    for (auto _ : state) {
        controller->PrepareNewLevel();
        world.Step(1.0f / 60.0f);  // the replaced level is destroyed at the end of the frame
    }
}
BENCHMARK(BM_PrepareNewLevel)->Unit(benchmark::kMicrosecond);

// Builds one catalogue level again and again.
void BuildShippedLevel(benchmark::State& state, int index) {
    Engine::World world;
    Game::RuntimeLevelCreator& creator = ShippedCreator(world);
    auto* controller = world.FindObjectOfType<Game::LevelController>();
    if (!controller || index >= static_cast<int>(controller->levelData.size())) {
        state.SkipWithError("the shipped catalogue did not load");
        return;
    }
    TimeBuilds(state, world, creator, *controller->levelData[static_cast<size_t>(index)]);
}

// One benchmark per catalogue entry, named by its level id.
void RegisterShippedLevels() {
    Engine::World world;
    ShippedCreator(world);
    const auto* controller = world.FindObjectOfType<Game::LevelController>();
    if (!controller) return;
    for (size_t i = 0; i < controller->levelData.size(); ++i)
        benchmark::RegisterBenchmark(
            ("BM_BuildShippedLevel/" + std::to_string(controller->levelData[i]->levelID)).c_str(),
            [i](benchmark::State& state) { BuildShippedLevel(state, static_cast<int>(i)); })
            ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterShippedLevels();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
