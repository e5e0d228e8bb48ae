#pragma once
// The animation pass of a World: every enabled Animator on an active object is evaluated once per frame
// at Phase::Animation (after LateUpdate and the camera brain, before deferred destruction and rendering),
// in game time, so the time scale slows characters down with everything else. Also the shared cache of
// loaded controllers: every animator naming the same controller file plays the same data.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace Engine {

class Animator;
struct AnimatorController;

class AnimationSystem : public Service {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;

    /// The controller at `resourcePath`, loaded once; null (logged once) when it cannot be read.
    std::shared_ptr<const AnimatorController> LoadController(std::string_view resourcePath);

    void Register(Animator* animator);
    void Unregister(Animator* animator);
    /// Animators evaluated on each pass.
    size_t Count() const { return _animators.size(); }

    /// One pass over every registered animator.
    void Run(float deltaSeconds);

private:
    World& _world;
    int _system = 0;
    std::vector<Ref<Animator>> _animators;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> _controllers;
};

}  // namespace Engine
