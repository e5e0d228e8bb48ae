#pragma once
// The pool of one item kind (see util/GenericPool.h for the rules every pool follows): instances of the
// kind's `poolObject` prefab kept inactive on a last-in first-out stack under `poolParent`. An empty
// pool makes a new instance instead of failing.

#include "arcade/Collectable.h"
#include "util/GenericPool.h"

namespace ArcadeIdle::Scripts::Stack {

class CollectablePool : public Tools::BasicPool<Collectable, Engine::PrefabRef> {
public:
    /// Pops the most recently returned instance (scale restored, activated) or makes one; its collider
    /// is enabled either way. Null (logged) only when the template cannot be built.
    Collectable* GetObjectFromPool();
    /// Pops and reparents to `parent`, or makes one under `parent`; collider and scale untouched.
    Collectable* GetObjectFromPool(Engine::Transform* parent);
    /// As GetObjectFromPool(), and sends the instance back (transform reset) after `resendTime` real
    /// seconds.
    Collectable* GetObjectFromPool(float resendTime);
    /// Deactivates `item`, pushes it and reparents it to `poolParent`; with `resetTransform` also
    /// restores the template's scale and zeroes the local position and rotation. A second return of
    /// the same instance does not put it on the stack twice.
    void SendToPool(Collectable* item, bool resetTransform);

    /// Number of instances waiting in the pool.
    int PooledCount() const { return static_cast<int>(IdleCount()); }
};

}  // namespace ArcadeIdle::Scripts::Stack
