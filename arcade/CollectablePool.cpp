/*
 * Hands out instances of one item kind and takes them back, switching them active and inactive on
 * the way. Taking pops a waiting instance or creates one; returning pushes it and moves it under
 * the pool's parent.
 */
#include "arcade/CollectablePool.h"

#include "arcade/Collectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/physics/Collider.h"
#include "util/GenericPoolReflection.h"

MM_REFLECT(ArcadeIdle::Scripts::Stack::CollectablePool, "CollectablePool") {
    type.Base<Engine::Component>();
    Tools::ReflectPoolFields(type);
}

namespace ArcadeIdle::Scripts::Stack {

Collectable* CollectablePool::GetObjectFromPool() {
    Collectable* item = Pop();
    if (item) {
        // A return without a transform reset leaves the scale as it was, so it is restored here.
        item->transform->SetLocalScale(scale);
        item->gameObject->SetActive(true);
    } else {
        item = Create();
    }
    if (item)
        if (Engine::Collider* c = item->collider.Get()) c->SetEnabled(true);
    return item;
}

Collectable* CollectablePool::GetObjectFromPool(Engine::Transform* parent) {
    Collectable* item = Pop();
    if (!item) return Create(parent);
    item->gameObject->SetActive(true);
    item->transform->SetParent(parent, true);
    return item;
}

Collectable* CollectablePool::GetObjectFromPool(float resendTime) {
    Collectable* item = GetObjectFromPool();
    if (!item) return nullptr;
    // The Ref reads null if the item is destroyed before the time is up, and the return is then
    // skipped.
    Engine::Ref<Collectable> ref(item);
    Tools::PoolDetail::AfterRealSeconds(*this, resendTime, [this, ref] {
        if (Collectable* c = ref.Get()) SendToPool(c, true);
    });
    return item;
}

void CollectablePool::SendToPool(Collectable* item, bool resetTransform) {
    if (!item) return;
    item->gameObject->SetActive(false);
    Push(item);
    // With a reset the world pose is not kept, since the local values are overwritten just below.
    item->transform->SetParent(ParentTransform(), !resetTransform);
    if (resetTransform) {
        item->transform->SetLocalScale(scale);
        item->transform->SetLocalPosition(glm::vec3(0.0f));
        item->transform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

}  // namespace ArcadeIdle::Scripts::Stack
