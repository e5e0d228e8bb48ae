/*
 * Keeps a pile's items in an ordered holder and works out where each one lies. Both ways of adding
 * go through Take, which lists the item, reparents it and returns the slot for the index it got;
 * the caller then only has to animate it there. Removal takes the last item, so the slots of the
 * items left behind stay valid. The holder and stackCount are separate records: a reservation
 * lowers the count at once, and RemoveReservedCollectable later takes the item without lowering it
 * again.
 */
#include "arcade/stacks/StackBase.h"

#include <algorithm>

#include "arcade/Collectable.h"
#include "arcade/CollectableManager.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/tween/Tween.h"

MM_REFLECT(ArcadeIdle::Scripts::Stack::StackBase, "StackBase") {
    using T = ArcadeIdle::Scripts::Stack::StackBase;
    type.Base<Engine::Component>()
        .Field("collectableMoveCurve", &T::collectableMoveCurve)
        .Field("collectableType", &T::collectableType)
        .Field("stackParent", &T::stackParent)
        .Field("stackGetPoint", &T::stackGetPoint)
        .Field("offset", &T::offset)
        .Field("rowCount", &T::rowCount)
        .Field("columnCount", &T::columnCount)
        .Field("moveDurationMultiplier", &T::moveDurationMultiplier)
        .Field("is3D", &T::is3D)
        .Field("destroyOnCollect", &T::destroyOnCollect)
        .Field("stackCount", &T::stackCount, Engine::FieldNotSaved)
        .Field("acceptableTypes", &T::acceptableTypes);
}

namespace ArcadeIdle::Scripts::Stack {

void StackBase::Awake() {
    // Take makes the holder too if an item arrives before this runs, so an existing one must be
    // kept or its items would be lost.
    if (!_collectables) _collectables = std::make_shared<CollectableHolder>();
    // A machine that set the kind before this pile woke has appended it already.
    if (std::find(acceptableTypes.begin(), acceptableTypes.end(), collectableType) == acceptableTypes.end())
        acceptableTypes.push_back(collectableType);
}

Engine::Transform* StackBase::Parent() const {
    Engine::Transform* p = stackParent.Get();
    return p ? p : transform;
}

Engine::Transform* StackBase::GetPoint() const {
    Engine::Transform* p = stackGetPoint.Get();
    return p ? p : transform;
}

int StackBase::GetCount() const {
    return _collectables ? _collectables->GetCollectableCount() : 0;
}

Collectable* StackBase::Get(int index) const {
    return _collectables ? _collectables->Get(index) : nullptr;
}

// With 3 slots per row, flat index 7 gives c = 1 and r = 2. Layered with 3 rows per layer, index
// 14 gives layer 1, then 14 % 9 = 5, so r = 1 and c = 2.
glm::vec3 StackBase::GetStackPosition(const Collectable* item, int index, const glm::vec3& offset,
                                      int rowCount, int columnCount, bool is3D) {
    BoundData bounds;
    if (CollectableManager* manager = CollectableManager::Instance; manager && item)
        bounds = manager->GetPredefinedBounds(item->collectableType);
    const glm::vec3 e = bounds.bounds.extents, o = bounds.offset, size = 2.0f * e;
    // Clamped to 1 because both values are used as divisors below; a count of 0 would otherwise
    // divide by zero.
    const int rows = std::max(rowCount, 1), perLayer = rows * std::max(columnCount, 1);
    const float c = static_cast<float>(index % rows);
    if (!is3D) {
        const float r = static_cast<float>(index / rows);
        return e + glm::vec3(1, 0, 0) * c * (offset.x + size.x) +
               glm::vec3(0, 0, 1) * r * (offset.y + size.z) + o;
    }
    const float layer = static_cast<float>(index / perLayer);
    const float r = static_cast<float>((index % perLayer) / rows);
    return glm::vec3(1, 0, 0) * c * (offset.x + size.x) + glm::vec3(0, 1, 0) * layer * (offset.y + size.y) +
           glm::vec3(0, 0, 1) * r * (offset.z + size.z) + o;
}

glm::vec3 StackBase::Take(Collectable* item) {
    if (!_collectables) _collectables = std::make_shared<CollectableHolder>();
    // Read before the item is listed: afterwards the count is one higher and the item would skip a
    // slot.
    const int index = GetCount();
    item->OnCollected(_collectables, false);
    _collectables->AddCollectable(item);
    item->SetParent(Parent());
    return GetStackPosition(item, index, offset, rowCount, columnCount, is3D);
}

// Height is animated apart from x and z so that it can follow the curve; when HopTo declines, a
// plain move to the slot's height takes its place.
void StackBase::Fly(Collectable* item, const glm::vec3& slot, float time) {
    Engine::Transform* t = item->transform;
    if (!item->HopTo(slot.y, collectableMoveCurve, time)) Engine::DOLocalMoveY(t, slot.y, time);
    Engine::DOLocalMoveX(t, slot.x, time);
    Engine::DOLocalMoveZ(t, slot.z, time);
    Engine::Tween spin = Engine::DOLocalRotate(t, glm::vec3(0.0f), time);
    if (destroyOnCollect) {
        // The flight may outlast the item, so the callback looks it up again and does nothing if
        // it is gone.
        Engine::Ref<Collectable> ref(item);
        spin.OnComplete([ref] {
            if (Collectable* c = ref.Get()) c->Deactivate();
        });
    }
}

bool StackBase::AddCollectable(Collectable* item) {
    if (!item) return false;
    const glm::vec3 slot = Take(item);
    const int rows = std::max(rowCount, 1);
    // The new item is already counted here. With 3 per row and a multiplier of 0.5, the first item
    // flies 0.575 s, the second 0.65 s and the third, where 3 % 3 is 0, 0.5 s.
    const float time = moveDurationMultiplier * (static_cast<float>(GetCount() % rows) * 0.15f + 1.0f);
    Fly(item, slot, time);
    ++stackCount;
    collectableAdded.Raise();
    return true;
}

void StackBase::AddCollectableNoMove(Collectable* item) {
    if (!item) return;
    const glm::vec3 slot = Take(item);
    // Ends tweens still running on the item, which would otherwise pull against the new move.
    Engine::DOKill(item->transform);
    Engine::DOLocalMove(item->transform, slot, 0.25f).SetDelay(0.15f);
    ++stackCount;
    collectableAdded.Raise();
}

// Listeners run with stackCount already lowered but the item still listed, so GetCount still
// includes it for them.
Collectable* StackBase::RemoveCollectable() {
    --stackCount;
    collectableRemoved.Raise();
    return _collectables ? _collectables->RemoveLastCollectable() : nullptr;
}

Collectable* StackBase::RemoveCollectable(bool& hasCollectable) {
    // Tests the items really present, not stackCount, which reservations may have lowered further.
    hasCollectable = GetCount() > 0;
    if (!hasCollectable) return nullptr;
    --stackCount;
    return _collectables->RemoveLastCollectable();
}

Collectable* StackBase::RemoveReservedCollectable() {
    return _collectables ? _collectables->RemoveLastCollectable() : nullptr;
}

// Removes just the first match of the old kind, so kinds added through AddStackType stay: {A, B}
// with main kind A becomes {B, C} after a change to C.
void StackBase::SetStackType(CollectableType type) {
    const auto it = std::find(acceptableTypes.begin(), acceptableTypes.end(), collectableType);
    if (it != acceptableTypes.end()) acceptableTypes.erase(it);
    collectableType = type;
    acceptableTypes.push_back(type);
}

}  // namespace ArcadeIdle::Scripts::Stack
