/*
 * Lends and takes back scene objects through BasicPool's Take and Return, adding only a
 * re-parenting step.
 */
#include "util/ObjectPool.h"

#include "engine/core/ReflectionBuilder.h"
#include "util/GenericPoolReflection.h"

MM_REFLECT(Tools::ObjectPool, "ObjectPool") {
    type.Base<Engine::Component>();
    Tools::ReflectPoolFields(type);
}

namespace Tools {

Engine::GameObject* ObjectPool::GetObjectFromPool() {
    return Take(true);
}

Engine::GameObject* ObjectPool::GetObjectFromPool(Engine::Transform* parent) {
    Engine::GameObject* instance = Take(true);
    if (!instance) return nullptr;
    instance->transform->SetParent(parent, true);
    // Keeping the world pose can change the local scale, for example from 1 to 0.5 under a parent
    // scaled by 2, so this follows the move.
    instance->transform->SetLocalScale(scale);
    return instance;
}

Engine::GameObject* ObjectPool::GetObjectFromPool(float resendTime) {
    Engine::GameObject* instance = Take(true);
    ReturnAfter(instance, resendTime);
    return instance;
}

void ObjectPool::SendToPool(Engine::GameObject* obj, bool resetTransform) {
    Return(obj);
}

}  // namespace Tools
