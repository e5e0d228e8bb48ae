/*
 * Plays pooled effects as timed bursts: Burst takes one, places it, plays it and books its return,
 * while Hide and Show act on the whole effect tree.
 */
#include "util/ParticlePool.h"

#include "engine/core/ReflectionBuilder.h"
#include "util/GenericPoolReflection.h"

MM_REFLECT(Tools::ParticlePool, "ParticlePool") {
    type.Base<Engine::Component>();
    Tools::ReflectPoolFields(type);
}

namespace Tools {

void ParticlePool::PlayParticle(const glm::vec3& position) {
    Burst(position, nullptr);
}

void ParticlePool::PlayParticle(const glm::vec3& position, float uniformScale) {
    Burst(position, &uniformScale);
}

void ParticlePool::Burst(const glm::vec3& position, const float* uniformScale) {
    Engine::ParticleSystem* particle = Take(true);
    if (!particle) return;
    particle->transform->SetPosition(position);
    // Holds for this burst only, since the next Take(true) restores the template's scale.
    if (uniformScale) particle->transform->SetLocalScale(glm::vec3(*uniformScale));
    // Take plays a reused effect before it is moved and does not call Show on a new copy, so both
    // are played here at their final place.
    Show(*particle);
    ReturnAfter(particle, BurstReturnSeconds);
}

void ParticlePool::SendToPool(Engine::ParticleSystem* particle, bool resetTransform) {
    Return(particle);
}

void ParticlePool::Hide(Engine::ParticleSystem& instance) {
    for (Engine::ParticleSystem* p :
         instance.gameObject->GetComponentsInChildren<Engine::ParticleSystem>(true))
        p->Stop();
}

void ParticlePool::Show(Engine::ParticleSystem& instance) {
    instance.gameObject->SetActive(true);
    for (Engine::ParticleSystem* p :
         instance.gameObject->GetComponentsInChildren<Engine::ParticleSystem>(true))
        p->Play();
}

}  // namespace Tools
