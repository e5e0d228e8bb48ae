// Frame cost of the engine core: a world of 10,000 objects of which 1,000 carry an updating component.

#include <benchmark/benchmark.h>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace {

struct Spinner : Engine::Component {
    float angle = 0.0f;
    void Update() override { angle += 0.01f; }
};

// Overrides no Update, so these objects add to the world's size without per-frame work of their
// own.
struct Still : Engine::Component {};

// The counter inverts a rate: elapsed time divided by iterations times `updating`. The whole frame
// is charged to the updating components, so 20 µs per frame with 1,000 of them reads as 20 ns.
void BM_WorldFrame(benchmark::State& state) {
    Engine::World world;
    const int objects = 10000, updating = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        Engine::GameObject* go = world.CreateGameObject("o");
        if (i < updating)
            go->AddComponent<Spinner>();
        else
            go->AddComponent<Still>();
    }
    // Two untimed steps keep first-frame work out of the measurement.
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    for (auto _ : state)
        world.Step(1.0f / 60);
    // Goal: under 20 ns per updating component.
    state.counters["ns_per_updating_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * updating,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldFrame)->Arg(1000);

void BM_EventRaise(benchmark::State& state) {
    Engine::Event<int> ev;
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        ev.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state)
        ev.Raise(1);
    // Using the sum here keeps the subscribers' additions from being optimised away.
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaise);

}  // namespace

BENCHMARK_MAIN();
