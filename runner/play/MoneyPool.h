#pragma once
// A pool of thrown notes: notes are handed out active under the given parent and come back inactive under
// `poolParent`, so a whole run reuses a handful of objects. A pool can be filled ahead with `poolSize`
// inactive notes.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"

namespace Game {

class ThrowMoney;

class MoneyPool : public Engine::Component {
public:
    /// Dynamic pools grow when empty; Static ones are meant to be filled ahead (they grow too, logged once).
    enum class PoolType : int32_t { Dynamic = 0, Static = 1 };

    PoolType poolType = PoolType::Dynamic;
    /// Notes created inactive when the pool wakes.
    int poolSize = 0;
    /// The note template (its root carries ThrowMoney).
    Engine::PrefabRef poolObject;
    /// Where free notes wait; this object when empty.
    Engine::Ref<Engine::Transform> poolParent;
    /// The template's local scale, taken when the pool is created.
    glm::vec3 scale{1.0f};

    /// A note, active, scaled to `scale` and a child of `parent`; null (logged) when the template is bad.
    ThrowMoney* GetObjectFromPool(Engine::Transform* parent);
    /// Takes a note back: inactive, on the free stack, under `poolParent`.
    void ReturnObjectToPool(ThrowMoney* note);

    /// Free notes now.
    int FreeCount() const { return static_cast<int>(_pool.size()); }
    /// Notes created so far.
    int CreatedCount() const { return _created; }

    void Awake() override;

private:
    ThrowMoney* Create();
    Engine::Transform* Parent() const;

    std::vector<Engine::Ref<ThrowMoney>> _pool;
    int _created = 0;
    bool _scaleTaken = false;
    bool _reportedGrowth = false;
};

}  // namespace Game
