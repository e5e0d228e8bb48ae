#pragma once
// A money box on the road (layer 19), worn down by thrown notes (layer 18). Each note takes one health and
// swells the box (up to 1.5 times its size); the last one bursts it: its collider turns off, 1 s later
// (real time) MoneyBoxExploded pays `money` points to the mask, and 1.5 s after that the box is destroyed.
// The authored numbers come from the MoneyBoxMarker on the same object when there is one.

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Collider;
}

namespace Game {

class MoneyBoxController : public Engine::Component {
public:
    /// A box burst; the argument is the points it pays.
    static Engine::Event<int> MoneyBoxExploded;

    /// Notes still needed.
    float health = 100.0f;
    /// Points paid when it bursts.
    int money = 1000;
    /// The box's collider; the first collider on the object when empty.
    Engine::Ref<Engine::Collider> collider;
    /// Keep the set `health` instead of drawing one from the level number.
    bool constantHit = false;

    /// Damage shown so far, 0..1 (what the box's damage progression plays at).
    float LastPercent() const { return _lastPercent; }
    float MaxHealth() const { return _maxHealth; }
    /// The damage progression as it eases toward LastPercent over 0.2 s after each hit.
    float DamageShown() const { return _damageShown; }

    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    float _maxHealth = 0.0f;
    float _lastPercent = 0.0f;
    float _damageShown = 0.0f;
    Engine::Tween _tween;
    glm::vec3 _localScale{1.0f};
};

}  // namespace Game
