// Posing cost of the animation pass: 30 rigged characters with the factory controller (a base layer
// blending idle into the walk by speed, and the carrying-arms layer), each cross-fading between states
// now and then, with both hands on IK goals and the head on a look-at target (goal: under 200 us per
// frame for all 30).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCharacters = 30;

struct Crowd {
    Crowd() {
        world.Get<Engine::Assets>().SetRoot(std::string(MM_SOURCE_DIR) + "/assets");
        for (int i = 0; i < kCharacters; ++i) {
            Engine::GameObject* go = world.CreateGameObject("Worker" + std::to_string(i));
            go->SetActive(false);
            go->transform->SetPosition(
                {static_cast<float>(i % 6) * 2.0f, 0.0f, static_cast<float>(i / 6) * 2.0f});
            go->AddComponent<Engine::HumanoidRig>()->look = "Characters/Looks/Worker";
            auto* a = go->AddComponent<Engine::Animator>();
            a->controller = "Animations/Worker";
            go->SetActive(true);
            a->SetFloat("MoveSpeed", static_cast<float>(i % 5) * 0.25f);
            a->SetLayerWeight(1, 1.0f);
            const glm::vec3 base = go->transform->Position();
            a->onAnimatorIK.Subscribe([a, base] {
                a->SetIKPosition(Engine::AvatarIKGoal::LeftHand, base + glm::vec3(-0.22f, 1.05f, 0.42f));
                a->SetIKPosition(Engine::AvatarIKGoal::RightHand, base + glm::vec3(0.22f, 1.05f, 0.42f));
                a->SetIKPositionWeight(Engine::AvatarIKGoal::LeftHand, 1.0f);
                a->SetIKPositionWeight(Engine::AvatarIKGoal::RightHand, 1.0f);
                a->SetIKRotationWeight(Engine::AvatarIKGoal::LeftHand, 0.1f);
                a->SetIKRotationWeight(Engine::AvatarIKGoal::RightHand, 0.1f);
                a->SetLookAtPosition(base + glm::vec3(1.0f, 1.6f, 3.0f));
                a->SetLookAtWeight(0.4f);
            });
            animators.push_back(a);
        }
        world.Step(kFrame);
    }
    Engine::World world;
    std::vector<Engine::Animator*> animators;
};

void BM_PoseCharacters30(benchmark::State& state) {
    Crowd crowd;
    Engine::AnimationSystem& system = crowd.world.Get<Engine::AnimationSystem>();
    int frame = 0;
    int fading = 0;
    for (auto _ : state) {
        // Every character cheers (a 0.2 s cross-fade in, 0.3 s back out) once every two seconds, staggered.
        const int k = frame % 120;
        if (k < kCharacters) crowd.animators[static_cast<size_t>(k)]->SetTrigger("Upgrade");
        system.Run(kFrame);
        ++frame;
        state.PauseTiming();
        if (frame % 120 == 20) {
            int now = 0;
            for (const Engine::Animator* a : crowd.animators)
                now += a->IsInTransition() ? 1 : 0;
            fading = std::max(fading, now);
        }
        state.ResumeTiming();
    }
    state.counters["characters"] = static_cast<double>(system.Count());
    state.counters["fading"] = fading;  // characters cross-fading at once, at the busiest sample
}
BENCHMARK(BM_PoseCharacters30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
