/*
 * Recycles instances of one template by switching them off and on instead of destroying and
 * building them. Awake fills the stack in advance, the getters pop from it and fall back to
 * building a new instance, and SendToPool pushes an instance back. The stack holds references
 * rather than plain pointers, because a waiting instance can be destroyed by other code. Scale is
 * read from the template once and reapplied from there.
 */
#include "arcade/CollectablePool.h"

#include <algorithm>

#include "arcade/Collectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"

MM_REFLECT(ArcadeIdle::Scripts::Stack::CollectablePool, "CollectablePool") {
    using T = ArcadeIdle::Scripts::Stack::CollectablePool;
    type.Base<Engine::Component>()
        .Field("poolType", &T::poolType)
        .Field("poolSize", &T::poolSize)
        .Field("poolObject", &T::poolObject)
        .Field("poolParent", &T::poolParent);
}

namespace ArcadeIdle::Scripts::Stack {

Engine::Transform* CollectablePool::Parent() const {
    Engine::Transform* parent = poolParent.Get();
    return parent ? parent : transform;
}

void CollectablePool::Awake() {
    _pool.clear();
    if (std::shared_ptr<const Engine::Prefab> prefab = poolObject.Get()) scale = prefab->LocalScale();
    for (int i = 0; i < poolSize; ++i) {
        Collectable* item = Make(Parent());
        // A template that fails to build ends the filling at once; the pool keeps what it has so
        // far.
        if (!item) break;
        item->gameObject->SetActive(false);
        _pool.emplace_back(item);
    }
}

Collectable* CollectablePool::Make(Engine::Transform* parent) {
    Engine::GameObject* go = poolObject.Instantiate(GetWorld(), {.parent = parent});
    if (!go) return nullptr;  // logged by the loader
    auto* item = go->GetComponent<Collectable>();
    if (!item) {
        Engine::Log::Error("CollectablePool '", gameObject->Path(), "': template '", poolObject.Path(),
                           "' has no Collectable on its root");
        GetWorld().Destroy(go);
    }
    return item;
}

Collectable* CollectablePool::Pop() {
    // Entries destroyed while waiting, or already on their way out, are discarded until a usable
    // one turns up; null means the caller has to make one.
    while (!_pool.empty()) {
        Collectable* item = _pool.back().Get();
        _pool.pop_back();
        if (item && !item->gameObject->IsDestroying()) return item;
    }
    return nullptr;
}

Collectable* CollectablePool::GetObjectFromPool() {
    Collectable* item = Pop();
    if (item) {
        // An instance returned without a transform reset may still carry another scale, so it is
        // restored here before the item becomes active.
        item->transform->SetLocalScale(scale);
        item->gameObject->SetActive(true);
    } else {
        item = Make(Parent());
    }
    // Needed for recycled items, whose collider was switched off when
    // CollectableManager::SendCollectable took them back.
    if (item)
        if (Engine::Collider* c = item->collider.Get()) c->SetEnabled(true);
    return item;
}

Collectable* CollectablePool::GetObjectFromPool(Engine::Transform* parent) {
    Collectable* item = Pop();
    if (!item) return Make(parent);
    item->gameObject->SetActive(true);
    item->transform->SetParent(parent, true);
    return item;
}

Collectable* CollectablePool::GetObjectFromPool(float resendTime) {
    Collectable* item = GetObjectFromPool();
    if (!item) return nullptr;
    // The timer keeps a reference, so an item destroyed before `resendTime` has passed is skipped.
    Engine::Ref<Collectable> ref(item);
    Engine::DOVirtual::DelayedCall(
        resendTime,
        [this, ref] {
            if (Collectable* c = ref.Get()) SendToPool(c, true);
        },
        this, true);
    return item;
}

void CollectablePool::SendToPool(Collectable* item, bool resetTransform) {
    if (!item) return;
    item->gameObject->SetActive(false);
    // A second return of the same instance must not hand it out twice.
    if (std::none_of(_pool.begin(), _pool.end(),
                     [item](const Engine::Ref<Collectable>& r) { return r.Get() == item; }))
        _pool.emplace_back(item);
    // The world pose is kept only without a reset. With one, the local values are written after
    // the reparenting, since they are relative to the new parent.
    item->transform->SetParent(Parent(), !resetTransform);
    if (resetTransform) {
        item->transform->SetLocalScale(scale);
        item->transform->SetLocalPosition(glm::vec3(0.0f));
        item->transform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

}  // namespace ArcadeIdle::Scripts::Stack
