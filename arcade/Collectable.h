#pragma once
// An arcade item: raw material, a half-made part, a mask or a money note. An item cycles between its
// pool (inactive), free in the world (its trigger collider on, ready to be picked up), owned by a pile
// (collider off, listed in that pile's CollectableHolder) and back to its pool.
//
// The holder is shared by its pile and referred to weakly by the items, so an item never points at a
// pile that has been destroyed (a skin change destroys the old model with its pile).

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "arcade/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/GameTypes.h"

namespace Engine {
class Collider;
}

namespace ArcadeIdle::Scripts::Stack {

class Collectable;

/// The ordered items of one pile: index 0 is the first added (the bottom of a carried pile), the last
/// index the top. Items destroyed meanwhile are skipped and pruned.
class CollectableHolder {
public:
    /// Appends `item` (the caller has already made this holder the item's holder).
    void AddCollectable(Collectable* item);
    /// Removes `item` if listed; the item no longer names this holder.
    void RemoveCollectable(Collectable* item);
    /// Removes and returns the top item, or null when empty.
    Collectable* RemoveLastCollectable();
    /// Number of listed items.
    int GetCollectableCount() const;
    /// The item at `index` (0 = bottom), or null outside the list.
    Collectable* Get(int index) const;

private:
    void Prune() const;
    mutable std::vector<Engine::Ref<Collectable>> _collectables;
};

class Collectable : public Engine::Component {
public:
    using CollectableType = Game::CollectableType;

    /// Kind of the item.
    CollectableType collectableType = CollectableType::Sample;
    /// The pick-up trigger; enabled only while the item lies free.
    Engine::Ref<Engine::Collider> collider;
    /// Value; for money the note's value.
    float amount = 1.0f;
    /// The item's target position inside the carried pile (local to the pile's anchor).
    glm::vec3 localPosition{0.0f};

    /// The pile that owns the item now, or null.
    std::shared_ptr<CollectableHolder> Holder() const { return _collectableHolder.lock(); }
    /// Hand-over bookkeeping: sets the collider's state, stops the item's tweens, leaves its current
    /// holder and records `newHolder` (the caller lists the item in it).
    void OnCollected(const std::shared_ptr<CollectableHolder>& newHolder, bool colliderActive);
    /// Reparents the item keeping its world pose.
    void SetParent(Engine::Transform* parent);
    /// Returns the item to its kind's pool.
    void Deactivate();
    /// Records the running height tween of its flight (killed by OnCollected).
    void SetTween(Engine::Tween tween) { _activeTween = tween; }
    /// Tweens the item's local height to `y` over `time` through the three keys of `shape` (from where it
    /// is, up over `y` by 0.75, down onto `y`) and records the tween. False, with nothing started, when
    /// `shape` has fewer than three keys.
    bool HopTo(float y, const ::ArcadeIdle::Data::AnimationCurve& shape, float time);
    /// Turns the pick-up trigger off.
    void DisableCollider();
    /// Sets the item's value.
    virtual void SetAmount(float value) { amount = value; }

    /// Stops its tweens and leaves its holder.
    void OnDestroy() override;

private:
    friend class CollectableHolder;
    void StopTweens();
    std::weak_ptr<CollectableHolder> _collectableHolder;
    Engine::Tween _activeTween;
};

}  // namespace ArcadeIdle::Scripts::Stack
