#pragma once
// The hired worker of a machine: once hired (stored under the machine object's name + "Worker") it runs
// the machine for good, shown beside it, and its character works ("Work") while a product is made.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {
class Animator;
}

namespace ArcadeIdle::Scripts::ProductionLine {

class ProductionLineBase;

class ProductionLineWorker : public Engine::Component {
public:
    /// The machine it runs.
    Engine::Ref<ProductionLineBase> productionLineBase;
    /// The worker's character.
    Engine::Ref<Engine::Animator> animator;

    /// Hires the worker (the handler of its unlockable's `unlocked`).
    void ActivateWorker(bool isNormalUnlock);
    /// The character works.
    void StartWork();
    /// The character stands.
    void StopWork();
    bool IsActive() const { return _isActive; }
    /// The preference key of the machine's worker.
    std::string Key() const;

    /// Reads the stored hire.
    void Awake() override;

private:
    void Show();
    bool _isActive = false;
};

}  // namespace ArcadeIdle::Scripts::ProductionLine
