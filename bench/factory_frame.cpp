// The factory: one logic frame with every machine working, three porters walking and 200 items lying
// on piles (goal: under 100 µs), one with the shop busy as well: 12 customers queued and walking and the
// salesman serving them (goal: under 150 µs), building the shipped factory's navigation mesh (goal:
// under 20 ms) and a path query across the hall (goal: under 50 µs). Everything is unlocked.

#include <benchmark/benchmark.h>

#include <memory>

#include "arcade/ArcadeSceneObjects.h"
#include "arcade/CollectableManager.h"
#include "arcade/production/Carrier.h"
#include "arcade/production/ProductionLineBase.h"
#include "arcade/sales/Shop.h"
#include "arcade/stacks/StackBase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/store/StoreService.h"

namespace {

using namespace ArcadeIdle::Scripts;

struct Factory {
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
    Engine::GameObject* root = nullptr;
    Stack::CollectableManager* manager = nullptr;
    int items = 0;

    Factory() {
        Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
        // Every unlock of the factory is open.
        world->Get<Engine::StoreService>().Prefs().SetInt("UnlockIndex", 1000);
        Stack::CollectableManager* manager = ArcadeIdle::BuildCollectableCatalogue(*world, nullptr);
        this->manager = manager;
        root = Engine::Instantiate(*world, ArcadeIdle::FactorySource);
        world->Advance(1.0);  // the restored unlocks reveal what they guard
        // A third porter, carrying blanks from the press to the painter.
        Engine::GameObject* porter =
            Engine::Instantiate(*world, "Arcade/Factory/Porter", {.parent = root->transform});
        auto* carrier = porter->GetComponent<Carrier>();
        carrier->inputStack =
            root->transform->Find("Press/OutputPile")->gameObject->GetComponent<Stack::StackBase>();
        carrier->outputStacks = {
            root->transform->Find("Painter/InputPile")->gameObject->GetComponent<Stack::StackBase>()};
        carrier->activeOnStart = true;
        porter->SetActive(false);
        porter->SetActive(true);
        // Every machine has a worker and a pile of material; the other piles hold the rest of 200 items.
        for (auto* machine : root->GetComponentsInChildren<ProductionLine::ProductionLineBase>()) {
            machine->SetWorker(true);
            Fill(*manager, machine->inputStack.Get(), machine->data.input, 50);
            Fill(*manager, machine->outputStack.Get(), machine->data.output, 10);
        }
        world->Advance(2.0);
    }

    void Fill(Stack::CollectableManager& manager, Stack::StackBase* pile, Game::CollectableType kind,
              int count) {
        for (int i = 0; i < count; ++i)
            pile->AddCollectable(manager.GetCollectable(kind));
    }

    int Lying() const {
        int n = 0;
        for (auto* pile : root->GetComponentsInChildren<Stack::StackBase>())
            n += pile->GetCount();
        return n;
    }
};

void BM_FactoryFrame(benchmark::State& state) {
    Factory factory;
    for (auto _ : state)
        factory.world->Step(1.0f / 60.0f);
    state.counters["items"] = factory.Lying();
    int walking = 0;
    for (auto* c : factory.root->GetComponentsInChildren<Carrier>())
        walking += c->Deliveries() > 0 ? 1 : 0;
    state.counters["porters_delivering"] = walking;
}
BENCHMARK(BM_FactoryFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_ShopFrame(benchmark::State& state) {
    Factory factory;
    // Room for 12 in the queue, a customer every 0.2 to 0.3 s, and masks on the counter for the salesman.
    auto* queue = factory.root->GetComponentInChildren<CustomerStack>();
    auto* spawner = factory.root->GetComponentInChildren<CustomerSpawner>();
    queue->maxCount = 12;
    spawner->customerSpawnInterval = {0.2f, 0.3f};
    auto* counter =
        factory.root->transform->Find("Shop/Counter")->gameObject->GetComponent<Stack::StackBase>();
    factory.Fill(*factory.manager, counter, Game::CollectableType::Mask1, 400);
    factory.world->Advance(8.0);
    for (auto _ : state)
        factory.world->Step(1.0f / 60.0f);
    state.counters["customers"] =
        static_cast<double>(factory.root->GetComponentsInChildren<Customer>().size());
    state.counters["queued"] = static_cast<double>(queue->customers.size());
    state.counters["sold"] = factory.root->GetComponentInChildren<SalesmanController>()->Sold();
}
BENCHMARK(BM_ShopFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_BuildFactoryNavMesh(benchmark::State& state) {
    Factory factory;
    Engine::NavMesh& mesh = factory.world->Get<Engine::NavMesh>();
    for (auto _ : state)
        benchmark::DoNotOptimize(mesh.BuildFromWorld());
    state.counters["polygons"] = mesh.PolygonCount();
}
BENCHMARK(BM_BuildFactoryNavMesh)->Unit(benchmark::kMillisecond);

void BM_PathAcrossTheHall(benchmark::State& state) {
    Factory factory;
    const Engine::NavMesh& mesh = factory.world->Get<Engine::NavMesh>();
    // From the front right corner past the assembler and the crates to behind the press.
    const glm::vec3 from(8.5f, 0.0f, -10.5f), to(-6.0f, 0.0f, 9.5f);
    size_t corners = 0;
    for (auto _ : state) {
        const std::vector<glm::vec3> path = mesh.FindPath(from, to);
        corners = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_PathAcrossTheHall)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
