/*
 * Hands out thrown notes and takes them back, creating a new one when the free stack is empty. A
 * note carries a pointer to its pool, set at creation.
 */
#include "runner/play/MoneyPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/tween/Tween.h"
#include "runner/play/ThrowMoney.h"
#include "util/GenericPoolReflection.h"

MM_REFLECT(Game::MoneyPool, "MoneyPool") {
    type.Base<Engine::Component>();
    Tools::ReflectPoolFields(type);
}

namespace Game {

void MoneyPool::OnCreated(ThrowMoney& note) {
    note.gameObject->SetLayer(ThrowMoney::kLayer);
    note.moneyPool = this;
}

ThrowMoney* MoneyPool::GetObjectFromPool(Engine::Transform* parent) {
    ThrowMoney* note = Pop();
    if (!note) {
        // Only a Static pool with a set size warns, and once, since growth there means the size
        // was too small.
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
    // Keeps the local pose, so the caller must place the note afterwards.
    note->transform->SetParent(parent ? parent : ParentTransform(), false);
    Engine::DOKill(note->transform);
    return note;
}

void MoneyPool::ReturnObjectToPool(ThrowMoney* note) {
    if (!note) return;
    note->gameObject->SetActive(false);
    // Moves the note out from under the object it flew with, so it no longer follows it.
    note->transform->SetParent(ParentTransform(), false);
    Push(note);
}

}  // namespace Game
