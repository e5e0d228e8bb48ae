/*
 * Holds what a pickup is worth and takes it off the road when collected. Awake settles the amount
 * and the model; when to call Collect is up to the caller, as it tests neither the amount nor
 * whether it ran before.
 */
#include "runner/play/CollectableController.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "runner/levels/StageMarkers.h"

MM_REFLECT(Game::CollectableController, "CollectableController") {
    using C = Game::CollectableController;
    type.Base<Engine::Component>()
        .Field("amount", &C::amount)
        .Field("model", &C::model)
        .Field("glowParticle", &C::glowParticle)
        .Field("collectParticle", &C::collectParticle);
}

namespace Game {

void CollectableController::Awake() {
    // The marker's number wins over the field's own value.
    if (const auto* marker = gameObject->GetComponent<Runner::MoneyPickupMarker>()) amount = marker->amount;
    if (!model)
        if (Engine::Transform* child = transform->Find("Model")) model = child->gameObject;
}

void CollectableController::Collect() {
    _collected = true;
    for (Engine::Collider* c : gameObject->GetComponentsInChildren<Engine::Collider>(true))
        c->SetEnabled(false);
    if (Engine::ParticleSystem* glow = glowParticle.Get()) glow->Stop();
    if (Engine::ParticleSystem* burst = collectParticle.Get()) burst->Play();
    // Only the model is hidden; this object itself stays active, so a burst on it can play on.
    if (Engine::GameObject* m = model.Get()) m->SetActive(false);
}

}  // namespace Game
