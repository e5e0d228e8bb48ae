#pragma once
// The pool of one item kind: inactive instances of the kind's template kept on a last-in first-out
// stack under `poolParent`. An empty pool makes a new instance instead of failing.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace ArcadeIdle::Scripts::Stack {

class Collectable;

class CollectablePool : public Engine::Component {
public:
    /// Stored for the authored content; the pool behaves the same either way.
    enum class PoolType : int32_t { Dynamic = 0, Static = 1 };

    /// Stored, not consulted.
    PoolType poolType = PoolType::Dynamic;
    /// Instances made in advance when the pool is created.
    int poolSize = 0;
    /// The item template (its root carries a Collectable).
    Engine::PrefabRef poolObject;
    /// Parent of pooled and new instances (the pool's own object when unset).
    Engine::Ref<Engine::Transform> poolParent;

    /// Pops the most recently returned instance (scale restored, activated) or makes one; its collider
    /// is enabled either way. Null (logged) only when the template cannot be built.
    Collectable* GetObjectFromPool();
    /// Pops and reparents to `parent`, or makes one under `parent`; collider and scale untouched.
    Collectable* GetObjectFromPool(Engine::Transform* parent);
    /// As GetObjectFromPool(), and sends the instance back (transform reset) after `resendTime` real
    /// seconds.
    Collectable* GetObjectFromPool(float resendTime);
    /// Deactivates `item`, pushes it and reparents it to `poolParent`; with `resetTransform` also
    /// restores the template's scale and zeroes the local position and rotation.
    void SendToPool(Collectable* item, bool resetTransform);

    /// Number of instances waiting in the pool.
    int PooledCount() const { return static_cast<int>(_pool.size()); }
    /// The template's local scale, captured when the pool was created.
    const glm::vec3& Scale() const { return scale; }

    /// Captures the scale and makes the advance instances.
    void Awake() override;

private:
    Collectable* Make(Engine::Transform* parent);
    Collectable* Pop();
    Engine::Transform* Parent() const;

    std::vector<Engine::Ref<Collectable>> _pool;
    glm::vec3 scale{1.0f};
};

}  // namespace ArcadeIdle::Scripts::Stack
