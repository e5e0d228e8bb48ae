#pragma once
// What the character's trigger collider meets, dispatched by the other object's physics layer: gates (10)
// are taken (after a rewarded ad for rewarded gates), diamonds (11) are collected, obstacles (15) take
// value and knock the character back, or fail the level when the value falls to 0, and money pickups (16)
// speed up the thrower or add to the mask. Obstacles are ignored once gameplay is over and during a
// knock-back. A knock-back always ends running forward at the road's speed (full, or half on the last
// segment), even when the next obstacle is met while the speed is still ramping up.

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace Game {

class PlayerPointController;
class PlayerController;
class MoneyThrower;
class GateChild;

class PlayerCollisionHandler : public Engine::Component {
public:
    /// Physics layers of the runner contacts.
    enum class Layers : int32_t {
        Player = 9,
        Gate = 10,
        Obstacle = 10,  ///< same number as Gate; no handling of its own
        Collectable = 11,
        RunnerObstacle = 15,
        Money = 16,
    };

    /// A diamond was collected.
    static Engine::Event<> OnDiamondCollected;

    /// The mask's value.
    Engine::Ref<PlayerPointController> playerPointController;
    Engine::Ref<PlayerController> playerController;
    Engine::Ref<MoneyThrower> moneyThrower;

    /// True during a knock-back (and for good after a failing hit).
    bool IsInObstacle() const { return _isInObstacle; }

    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void HandleGate(GateChild& gate);
    void TriggerGate(GateChild& gate);
    void HandleMoney(Engine::GameObject& other);
    void HandleObstacle();

    bool _isInObstacle = false;
    // The ramp back to running speed after a knock-back; a new knock-back stops it.
    Engine::Tween _speedRamp;
};

}  // namespace Game
