/*
 * Keeps two links in step as items change owners: a pile's list of items and each item's weak
 * pointer back to its pile. A hand-over goes through OnCollected, which ends running tweens, takes
 * the item off the old list and records the new pile; the caller then lists it there. List entries
 * read null once their item is destroyed, and they are cleared out whenever a pile is counted or
 * read.
 */
#include "arcade/Collectable.h"

#include <algorithm>

#include "arcade/CollectableManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"

MM_REFLECT(ArcadeIdle::Scripts::Stack::Collectable, "Collectable") {
    using T = ArcadeIdle::Scripts::Stack::Collectable;
    type.Base<Engine::Component>()
        .Field("collectableType", &T::collectableType)
        .Field("collider", &T::collider)
        .Field("amount", &T::amount)
        .Field("localPosition", &T::localPosition, Engine::FieldNotSaved);
}

namespace ArcadeIdle::Scripts::Stack {

bool Collectable::HopTo(float y, const ::ArcadeIdle::Data::AnimationCurve& shape, float time) {
    if (shape.keys.size() < 3) return false;
    Engine::Transform* t = transform;
    const float y0 = t->LocalPosition().y;
    ::ArcadeIdle::Data::AnimationCurve curve = shape;
    // The keys are changed on a copy, so the caller's curve stays as it was. The middle key adds
    // start and target heights: a hop from 0.5 to 2 gives 0.5, 3.25 and 2.
    curve.keys[0].value = y0;
    curve.keys[1].value = y + y0 + 0.75f;
    curve.keys[2].value = y;
    SetTween(Engine::DOVirtual::Float(
        0.0f, 1.0f, time,
        [t, curve](float v) {
            // The position is read afresh at each step and only y replaced, so x and z may be
            // moved by something else meanwhile. The raw transform pointer relies on OnDestroy
            // stopping the tween.
            glm::vec3 p = t->LocalPosition();
            p.y = curve.Evaluate(v);
            t->SetLocalPosition(p);
        },
        this));
    return true;
}

// ---------------------------------------------------------------- CollectableHolder

void CollectableHolder::Prune() const {
    std::erase_if(_collectables, [](const Engine::Ref<Collectable>& r) { return r.Get() == nullptr; });
}

void CollectableHolder::AddCollectable(Collectable* item) {
    if (item) _collectables.emplace_back(item);
}

void CollectableHolder::RemoveCollectable(Collectable* item) {
    if (!item) return;
    const auto it = std::find_if(_collectables.begin(), _collectables.end(),
                                 [item](const Engine::Ref<Collectable>& r) { return r.Get() == item; });
    if (it != _collectables.end()) _collectables.erase(it);
    // Cleared only if it still names this pile, so an item already recorded elsewhere keeps its
    // new owner.
    if (item->_collectableHolder.lock().get() == this) item->_collectableHolder.reset();
}

Collectable* CollectableHolder::RemoveLastCollectable() {
    Prune();
    if (_collectables.empty()) return nullptr;
    Collectable* item = _collectables.back().Get();
    RemoveCollectable(item);
    return item;
}

int CollectableHolder::GetCollectableCount() const {
    Prune();
    return static_cast<int>(_collectables.size());
}

Collectable* CollectableHolder::Get(int index) const {
    Prune();
    if (index < 0 || index >= static_cast<int>(_collectables.size())) return nullptr;
    return _collectables[static_cast<size_t>(index)].Get();
}

// ---------------------------------------------------------------- Collectable

void Collectable::StopTweens() {
    Engine::DOKill(transform);
    // HopTo starts its tween with the item, not the transform, so it is killed through its own
    // handle.
    _activeTween.Kill();
    _activeTween = {};
}

void Collectable::OnCollected(const std::shared_ptr<CollectableHolder>& newHolder, bool colliderActive) {
    if (Engine::Collider* c = collider.Get()) c->SetEnabled(colliderActive);
    StopTweens();
    // Must run before the new holder is recorded; afterwards lock() would answer the new pile and
    // the old list would keep the item.
    if (std::shared_ptr<CollectableHolder> old = _collectableHolder.lock()) old->RemoveCollectable(this);
    _collectableHolder = newHolder;
}

void Collectable::SetParent(Engine::Transform* parent) {
    transform->SetParent(parent, true);
}

void Collectable::Deactivate() {
    if (CollectableManager* manager = CollectableManager::Instance) {
        manager->SendCollectable(this);
    } else {
        StopTweens();
        gameObject->SetActive(false);
    }
}

void Collectable::DisableCollider() {
    if (Engine::Collider* c = collider.Get()) c->SetEnabled(false);
}

void Collectable::OnDestroy() {
    StopTweens();
    if (std::shared_ptr<CollectableHolder> old = _collectableHolder.lock()) old->RemoveCollectable(this);
}

}  // namespace ArcadeIdle::Scripts::Stack
