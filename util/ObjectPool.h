#pragma once
// A pool of plain scene objects: copies of `poolObject` (see util/GenericPool.h for the rules every
// pool follows).

#include "util/GenericPool.h"

namespace Tools {

class ObjectPool : public BasicPool<Engine::GameObject> {
public:
    /// An idle instance with the template's scale, active; or a new copy.
    virtual Engine::GameObject* GetObjectFromPool();
    /// An instance, active, moved under `parent` (world pose kept) and given the template's scale,
    /// reused and new instances alike.
    virtual Engine::GameObject* GetObjectFromPool(Engine::Transform* parent);
    /// As GetObjectFromPool(), and the instance returns itself `resendTime` seconds later (real time).
    virtual Engine::GameObject* GetObjectFromPool(float resendTime);
    /// Deactivates `obj`, pushes it and moves it under the pool's parent; `resetTransform` is unused.
    virtual void SendToPool(Engine::GameObject* obj, bool resetTransform = false);
};

}  // namespace Tools
