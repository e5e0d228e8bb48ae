// Frame cost of the tween library: one step of 10,000 running tweens.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {

constexpr int kTweens = 10000;

// Number tweens through a setter, endless yoyo so none ends while measured.
void BM_TweenStep_Values(benchmark::State& state) {
    Engine::World world;
    auto& tweens = world.Get<Engine::TweenManager>();
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + 0.001f * static_cast<float>(i))
            .SetLoops(-1, Engine::LoopType::Yoyo)
            .SetEase(Engine::Ease::InOutSine);
    }
    tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);  // start them all (reads start values once)
    for (auto _ : state) {
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenStep_Values)->Unit(benchmark::kMicrosecond);

// Transform tweens bound to their objects (owner check, transform setter, matrix invalidation).
void BM_TweenStep_Transforms(benchmark::State& state) {
    Engine::World world;
    auto& tweens = world.Get<Engine::TweenManager>();
    const int objects = kTweens / 2;
    for (int i = 0; i < objects; ++i) {
        Engine::GameObject* go = world.CreateGameObject("Item");
        Engine::DOLocalMove(go->transform, {0.0f, 1.0f, 0.0f}, 0.5f).SetLoops(-1, Engine::LoopType::Yoyo);
        Engine::DOScale(go->transform, 1.2f, 0.3f).SetLoops(-1, Engine::LoopType::Yoyo);
    }
    tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
    for (auto _ : state)
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenStep_Transforms)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
