#pragma once
// Registration of the pool fields for a pool type, so prefabs, scenes and copies can set them:
//
//   MM_REFLECT(ArcadeIdle::Scripts::CustomerPool, "CustomerPool") {
//       type.Base<Engine::Component>();
//       Tools::ReflectPoolFields(type);
//       type.Field("poolObjects", &ArcadeIdle::Scripts::CustomerPool::poolObjects);
//   }
//
// Include only from .cpp files: it pulls in the full JSON header.

#include "engine/core/ReflectionBuilder.h"
#include "util/GenericPool.h"

namespace Tools {

/// Registers `poolType`, `poolSize`, `poolObject` and `poolParent` of `Pool` (a pool derived from
/// BasicPool), in that order.
template <class Pool>
void ReflectPoolFields(Engine::TypeBuilder<Pool>& type) {
    // The fields live in the pool's base class; the casts name them as members of Pool.
    using ObjectRef = decltype(Pool::poolObject);
    type.Field("poolType", static_cast<PoolType Pool::*>(&Pool::poolType))
        .Field("poolSize", static_cast<int Pool::*>(&Pool::poolSize))
        .Field("poolObject", static_cast<ObjectRef Pool::*>(&Pool::poolObject))
        .Field("poolParent", static_cast<Engine::Ref<Engine::Transform> Pool::*>(&Pool::poolParent));
}

}  // namespace Tools
