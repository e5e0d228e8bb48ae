/*
 * Keeps a list of animators, evaluates them in one pass per frame and caches controllers by path.
 * The constructor hooks Run into the world's animation phase, and the destructor unhooks it
 * because the hook captures `this`. Animators join and leave the list through Register and
 * Unregister.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {

AnimationSystem::AnimationSystem(World& world) : _world(world) {
    _system = world.AddSystem(Phase::Animation, [this] { Run(_world.time.deltaTime); });
}

AnimationSystem::~AnimationSystem() {
    _world.RemoveSystem(_system);
}

std::shared_ptr<const AnimatorController> AnimationSystem::LoadController(std::string_view resourcePath) {
    const std::string key(resourcePath);
    if (auto it = _controllers.find(key); it != _controllers.end()) return it->second;
    std::shared_ptr<const AnimatorController> loaded;
    Assets& assets = _world.Get<Assets>();
    std::string error;
    if (const auto document = assets.LoadJson(key, &error)) {
        std::vector<std::string> errors;
        loaded = AnimatorController::FromJson(*document, key, assets, errors);
        for (const std::string& e : errors)
            Log::Error("Animator controller '", key, "': ", e);
    } else {
        Log::Error("Animator controller '", key, "': ", error);
    }
    // A failed load is stored as null too, so the next request for that path finds the entry and
    // returns without reading or logging again.
    _controllers.emplace(key, loaded);
    return loaded;
}

void AnimationSystem::Register(Animator* animator) {
    Ref<Animator> ref(animator);
    for (const Ref<Animator>& a : _animators)
        if (a.Get() == animator) return;
    _animators.push_back(ref);
}

void AnimationSystem::Unregister(Animator* animator) {
    std::erase_if(_animators, [animator](const Ref<Animator>& a) { return a.Get() == animator || !a; });
}

void AnimationSystem::Run(float deltaSeconds) {
    bool stale = false;
    // An IK handler may enable or disable animators during the pass; iterate a stable count.
    const size_t count = _animators.size();
    // Indexing survives the list growing under the loop, where an iterator might not. Animators
    // added during the pass wait for the next one, and the second bound stops the loop if the list
    // shrinks.
    for (size_t i = 0; i < count && i < _animators.size(); ++i) {
        Animator* a = _animators[i].Get();
        if (!a) {
            stale = true;
            continue;
        }
        if (a->IsActiveAndEnabled()) a->Evaluate(deltaSeconds);
    }
    if (stale) std::erase_if(_animators, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace Engine
