// Cost of the physics step (broad phase, narrow phase, contact bookkeeping and dispatch) with hundreds
// of moving colliders, of thrown notes in flight, of a character mover's move among static solids, and of
// a raycast.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace {

// Counts contacts so the dispatch does real work.
class ContactCounter : public Engine::Component {
public:
    int enters = 0;
    void OnTriggerEnter(Engine::Collider&) override { ++enters; }
    void OnTriggerExit(Engine::Collider&) override { --enters; }
};

struct Moving {
    Engine::Transform* transform;
    glm::vec3 base;
    float phase;
};

// `count` colliders (a third each of boxes, spheres and capsules; half of them triggers) spread over a
// road `length` long and 8 wide, as the notes, pickups, gates and obstacles of a runner level are.
std::vector<Moving> Populate(Engine::World& world, int count, float length) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-4, 4), z(0, length), phase(0, 6.28f);
    std::vector<Moving> moving;
    for (int i = 0; i < count; ++i) {
        std::string name = "Collider";
        name += std::to_string(i);
        Engine::GameObject* go = world.CreateGameObject(std::move(name));
        go->SetLayer(9 + i % 10);
        const glm::vec3 base(x(rng), 0.5f, z(rng));
        go->transform->SetPosition(base);
        Engine::Collider* c = nullptr;
        switch (i % 3) {
            case 0:
                c = go->AddComponent<Engine::BoxCollider>();
                break;
            case 1:
                c = go->AddComponent<Engine::SphereCollider>();
                break;
            default:
                c = go->AddComponent<Engine::CapsuleCollider>();
                break;
        }
        c->isTrigger = i % 2 == 0;
        go->AddComponent<ContactCounter>();
        moving.push_back({go->transform, base, phase(rng)});
    }
    return moving;
}

void BM_PhysicsStepMoving(benchmark::State& state) {
    Engine::World world;
    const int count = static_cast<int>(state.range(0));
    auto moving = Populate(world, count, static_cast<float>(count));  // about one collider per metre
    auto& physics = world.Get<Engine::PhysicsWorld>();
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (const Moving& m : moving)
            m.transform->SetPosition(m.base + glm::vec3(std::sin(t * 2.0f + m.phase) * 2.0f, 0.0f, t * 6.0f));
        physics.Step();
    }
    state.counters["contacts"] = static_cast<double>(physics.ContactCount());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhysicsStepMoving)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The crowded case: 400 colliders in a 20 m square (the arcade factory), many of them touching.
void BM_PhysicsStepCrowded(benchmark::State& state) {
    Engine::World world;
    auto moving = Populate(world, 400, 20.0f);
    auto& physics = world.Get<Engine::PhysicsWorld>();
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (const Moving& m : moving)
            m.transform->SetPosition(m.base +
                                     glm::vec3(std::sin(t + m.phase) * 3.0f, 0.0f, std::cos(t + m.phase)));
        physics.Step();
    }
    state.counters["contacts"] = static_cast<double>(physics.ContactCount());
}
BENCHMARK(BM_PhysicsStepCrowded)->Unit(benchmark::kMicrosecond);

// Thrown notes in flight (goal: 400 under 0.3 ms a step): trigger boxes on the notes' layer, whose row of
// the collision matrix lets them meet only the gates' and money boxes' layers, flying in a stream up a
// road of 60 static solid pieces with 12 gate triggers and 4 money boxes, as the runner throws them.
void BM_PhysicsStepNotes(benchmark::State& state) {
    constexpr int kNoteLayer = 18, kGateLayer = 10, kMoneyBoxLayer = 19, kRoadLayer = 0;
    Engine::World world;
    auto& physics = world.Get<Engine::PhysicsWorld>();
    for (int layer = 0; layer < 32; ++layer)
        physics.IgnoreLayerCollision(kNoteLayer, layer, layer != kGateLayer && layer != kMoneyBoxLayer);
    auto add = [&](const char* name, int layer, glm::vec3 at, glm::vec3 size, bool trigger) {
        Engine::GameObject* go = world.CreateGameObject(name);
        go->SetLayer(layer);
        go->transform->SetPosition(at);
        auto* box = go->AddComponent<Engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        go->AddComponent<ContactCounter>();
        return go->transform;
    };
    for (int i = 0; i < 60; ++i)
        add("Road", kRoadLayer, {0.0f, -0.5f, i * 10.0f + 5.0f}, {8.0f, 1.0f, 10.0f}, false);
    for (int i = 0; i < 12; ++i)
        add("Gate", kGateLayer, {i % 2 ? 2.0f : -2.0f, 1.5f, 40.0f + i * 40.0f}, {3.8f, 3.0f, 0.3f}, true);
    for (int i = 0; i < 4; ++i)
        add("MoneyBox", kMoneyBoxLayer, {0.0f, 1.0f, 100.0f + i * 120.0f}, {2.0f, 2.0f, 2.0f}, true);
    const int count = static_cast<int>(state.range(0));
    std::vector<Moving> notes;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(-0.5f, 0.5f), phase(0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 base(x(rng), 1.2f, 0.0f);
        notes.push_back({add("Note", kNoteLayer, base, {0.6f, 0.3f, 0.4f}, true), base, phase(rng)});
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        // A stream: each note is somewhere along its 24 m flight ahead of the runner.
        const float runner = std::fmod(t * 8.0f, 560.0f);
        for (const Moving& m : notes)
            m.transform->SetPosition(m.base +
                                     glm::vec3(0.0f, 0.0f, runner + std::fmod(m.phase + t, 1.0f) * 24.0f));
        physics.Step();
    }
    state.counters["contacts"] = static_cast<double>(physics.ContactCount());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhysicsStepNotes)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_CharacterMove(benchmark::State& state) {
    Engine::World world;
    Engine::GameObject* floor = world.CreateGameObject("Floor");
    floor->transform->SetPosition({0, -0.5f, 0});
    floor->AddComponent<Engine::BoxCollider>()->size = {60, 1, 60};
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-25, 25);
    for (int i = 0; i < 200; ++i) {
        Engine::GameObject* go = world.CreateGameObject("Crate");
        go->transform->SetPosition({pos(rng), 0.5f, pos(rng)});
        go->AddComponent<Engine::BoxCollider>();
    }
    Engine::GameObject* player = world.CreateGameObject("Player");
    auto* mover = player->AddComponent<Engine::CharacterController>();
    mover->center = {0, 1, 0};
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.01f;
        const glm::vec3 motion(std::cos(angle) * 0.15f, -0.01f, std::sin(angle) * 0.15f);
        benchmark::DoNotOptimize(mover->Move(motion));
    }
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Engine::World world;
    Populate(world, 400, 400.0f);
    auto& physics = world.Get<Engine::PhysicsWorld>();
    float x = -4.0f;
    for (auto _ : state) {
        Engine::RaycastHit hit;
        x = x > 4.0f ? -4.0f : x + 0.013f;
        benchmark::DoNotOptimize(physics.Raycast({x, 0.5f, -1.0f}, {0, 0, 1}, hit, 500.0f));
    }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
