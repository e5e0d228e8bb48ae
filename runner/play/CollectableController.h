#pragma once
// A money pickup on the road (layer 16). Collecting it turns its collider off, stops its glow, plays its
// collect effect and hides its model; the amount goes to the thrower or the mask (the character decides).
// `amount` comes from the MoneyPickupMarker on the same object when there is one; 0 is never collected.

#include "engine/core/GameObject.h"

namespace Engine {
class Collider;
class ParticleSystem;
}  // namespace Engine

namespace Game {

class CollectableController : public Engine::Component {
public:
    /// What the pickup is worth; 0 or less is never collected.
    int amount = 10;
    /// The visible model, hidden when collected; the child "Model" when empty.
    Engine::Ref<Engine::GameObject> model;
    /// The glow, stopped when collected; may be empty.
    Engine::Ref<Engine::ParticleSystem> glowParticle;
    /// The collect burst; may be empty.
    Engine::Ref<Engine::ParticleSystem> collectParticle;

    /// Takes the pickup off the road (collider off, glow stopped, burst played, model hidden).
    void Collect();
    /// True once collected.
    bool IsCollected() const { return _collected; }

    void Awake() override;

private:
    bool _collected = false;
};

}  // namespace Game
