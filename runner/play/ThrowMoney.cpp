#include "runner/play/ThrowMoney.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "runner/play/MoneyPool.h"
#include "ui/audio/AudioController.h"

MM_REFLECT(Game::ThrowMoney, "ThrowMoney") {
    using C = Game::ThrowMoney;
    type.Base<Engine::Component>()
        .Field("mesh", &C::mesh)
        .Field("particleSystem", &C::particleSystem)
        .Field("moneyPool", &C::moneyPool, Engine::FieldNotSaved);
}

namespace Game {

namespace {
constexpr int kGateLayer = 10;
constexpr int kMoneyBoxLayer = 19;
constexpr float kReturnDelay = 0.5f;
}  // namespace

void ThrowMoney::Awake() {
    // A note can hit only gates and money boxes: its layer's row of the collision matrix says so, so
    // a crowd of notes in flight is never compared with itself or with the road.
    Engine::PhysicsWorld& physics = GetWorld().Get<Engine::PhysicsWorld>();
    for (int layer = 0; layer < 32; ++layer)
        physics.IgnoreLayerCollision(kLayer, layer, layer != kGateLayer && layer != kMoneyBoxLayer);
}

void ThrowMoney::KillTweens() {
    Engine::DOKill(transform);
}

void ThrowMoney::Throw(float distance) {
    if (Engine::GameObject* m = mesh.Get()) m->SetActive(true);
    transform->SetLocalRotation(glm::quat{1.0f, 0.0f, 0.0f, 0.0f});
    KillTweens();
    _flying = true;
    _struck = nullptr;
    const float time = distance / kSpeed;
    const glm::vec3 start = transform->LocalPosition();
    Engine::DOLocalMove(transform, start + glm::vec3{0.0f, 0.0f, 1.0f} * distance, time)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([this] {
            _flying = false;
            gameObject->SetActive(false);
            ReturnLater();
        });
    // For distance 20 the flight lasts 2 s: the shrink waits 1.8 s, takes 0.2 s and ends together
    // with the move.
    Engine::DOScale(transform, transform->LocalScale() * 0.3f, 0.1f * time).SetDelay(0.9f * time);
    if (UI::AudioController* audio = UI::AudioController::Instance)
        audio->RequestAudio(UI::AudioType::MoneyThrow);
}

void ThrowMoney::ReturnLater() {
    // Real time, so a paused game still recycles its notes; bound to the pool, which outlives the flight.
    Engine::Ref<ThrowMoney> self(this);
    Engine::Ref<MoneyPool> pool = moneyPool;
    Engine::DOVirtual::DelayedCall(
        kReturnDelay,
        [self, pool] {
            if (ThrowMoney* note = self.Get())
                if (MoneyPool* p = pool.Get()) p->ReturnObjectToPool(note);
        },
        pool.Get(), true);
}

void ThrowMoney::OnTriggerEnter(Engine::Collider& other) {
    const int layer = other.gameObject->Layer();
    if (layer == kGateLayer || layer == kMoneyBoxLayer) Strike(other);
}

bool ThrowMoney::Strike(const Engine::Collider& target) {
    // After a hit on A, Strike(A) still gives true and Strike(B) false; after a flight that
    // reached its range _struck is null, so the answer is false.
    if (!_flying) return _struck == &target;
    _flying = false;
    _struck = &target;
    KillTweens();
    if (Engine::ParticleSystem* particles = particleSystem.Get()) particles->Play();
    // Hides the mesh alone, not the object, so the particles can still play until the return.
    if (Engine::GameObject* m = mesh.Get()) m->SetActive(false);
    ReturnLater();
    return true;
}

}  // namespace Game
