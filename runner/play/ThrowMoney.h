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
    /// Claims the note for the gate or box collider `target`: true when the note was still flying (it stops
    /// there, its hit effect plays) or already stopped on that same collider; false otherwise. Both sides
    /// of a contact ask, so a note that touches two gates at once, or rides on after its hit, improves one.
    bool Strike(const Engine::Collider& target);
    /// Limits the thrown notes' layer to contacts with gates and money boxes.
    void Awake() override;

    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void KillTweens();
    void ReturnLater();

    bool _flying = false;
    const Engine::Collider* _struck = nullptr;  // compared only, never dereferenced
};

}  // namespace Game
