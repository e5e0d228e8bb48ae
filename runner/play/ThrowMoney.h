#pragma once
// One thrown banknote (physics layer 18). It flies straight ahead in its parent's local space, so a note
// thrown from the running character keeps up with it and gains 10 units per second on it. It goes back
// to its pool 0.5 s (real time) after it reaches its range or hits a gate (10) or a money box (19).

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace Engine {
class GameObject;
class ParticleSystem;
}  // namespace Engine

namespace Game {

class MoneyPool;

class ThrowMoney : public Engine::Component {
public:
    /// Physics layer of thrown notes.
    static constexpr int kLayer = 18;
    /// World units per second a note gains on its parent.
    static constexpr float kSpeed = 10.0f;

    /// The visible note.
    Engine::Ref<Engine::GameObject> mesh;
    /// The hit effect.
    Engine::Ref<Engine::ParticleSystem> particleSystem;
    /// The pool that owns the note; set when the pool creates it.
    Engine::Ref<MoneyPool> moneyPool;

    /// Throws the note `distance` units forward from its current local position.
    void Throw(float distance);
    /// True between a throw and its end (range reached or a hit).
    bool IsFlying() const { return _flying; }

    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void KillTweens();
    void ReturnLater();

    bool _flying = false;
};

}  // namespace Game
