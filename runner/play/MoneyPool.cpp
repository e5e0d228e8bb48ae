/*
 * Recycles thrown notes through a stack of free ones. Awake fills the stack, GetObjectFromPool
 * pops from it or falls back to Create, and ReturnObjectToPool pushes the note back. A note in use
 * is not on the stack, so the pool holds no list of what is out; each note carries a pointer to
 * its pool instead.
 */
#include "runner/play/MoneyPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "runner/play/ThrowMoney.h"

MM_REFLECT(Game::MoneyPool, "MoneyPool") {
    using C = Game::MoneyPool;
    type.Base<Engine::Component>()
        .Field("poolType", &C::poolType)
        .Field("poolSize", &C::poolSize)
        .Field("poolObject", &C::poolObject)
        .Field("poolParent", &C::poolParent);
}

namespace Game {

Engine::Transform* MoneyPool::Parent() const {
    Engine::Transform* parent = poolParent.Get();
    return parent ? parent : transform;
}

void MoneyPool::Awake() {
    for (int i = 0; i < poolSize; ++i) {
        ThrowMoney* note = Create();
        // A template that failed once would fail again, so filling ends here instead of logging
        // the same error poolSize times.
        if (!note) break;
        note->gameObject->SetActive(false);
        _pool.emplace_back(note);
    }
}

ThrowMoney* MoneyPool::Create() {
    if (!poolObject) {
        Engine::Log::Error("MoneyPool on '", gameObject->Path(), "': no poolObject; no note can be thrown");
        return nullptr;
    }
    Engine::GameObject* go = poolObject.Instantiate(GetWorld(), {.parent = Parent()});
    if (!go) return nullptr;  // logged by the prefab reference
    auto* note = go->GetComponent<ThrowMoney>();
    if (!note) {
        Engine::Log::Error("MoneyPool on '", gameObject->Path(), "': the template '", poolObject.Path(),
                           "' has no ThrowMoney");
        GetWorld().DestroyImmediate(go);
        return nullptr;
    }
    // Only the first note sets `scale`; each note handed out later is reset to it, whatever its
    // last flight did to its size.
    if (!_scaleTaken) {
        scale = go->transform->LocalScale();
        _scaleTaken = true;
    }
    go->SetLayer(ThrowMoney::kLayer);
    note->moneyPool = this;
    ++_created;
    return note;
}

ThrowMoney* MoneyPool::GetObjectFromPool(Engine::Transform* parent) {
    ThrowMoney* note = nullptr;
    // A reference whose note has been destroyed yields null, so the loop drops it and tries the
    // next one down.
    while (!_pool.empty() && !note) {
        note = _pool.back().Get();
        _pool.pop_back();
    }
    if (!note) {
        if (poolType == PoolType::Static && poolSize > 0 && !_reportedGrowth) {
            Engine::Log::Warning("MoneyPool on '", gameObject->Path(), "': all ", poolSize,
                                 " notes are in use; the pool grows");
            _reportedGrowth = true;
        }
        note = Create();
        if (!note) return nullptr;
    }
    note->transform->SetLocalScale(scale);
    note->gameObject->SetActive(true);
    note->transform->SetParent(parent ? parent : Parent(), false);
    // Tweens left over from the note's previous use would otherwise keep moving it during the new
    // throw.
    Engine::DOKill(note->transform);
    return note;
}

void MoneyPool::ReturnObjectToPool(ThrowMoney* note) {
    if (!note) return;
    note->gameObject->SetActive(false);
    note->transform->SetParent(Parent(), false);
    // A note returned twice must not be stacked twice, or two later throws would be handed the
    // same object.
    for (const auto& free : _pool)
        if (free.Get() == note) return;  // already back
    _pool.emplace_back(note);
}

}  // namespace Game
