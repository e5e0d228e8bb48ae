/*
 * Does the part of the pools' work that does not depend on the pooled type: copying, delayed calls
 * and error lines.
 */
#include "util/GenericPool.h"

#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"

namespace Tools::PoolDetail {

Engine::GameObject* Copy(const Engine::GameObject& original, Engine::Transform* parent) {
    Engine::InstantiateOptions options;
    options.parent = parent;
    Engine::GameObject* copy = Engine::Instantiate(original, options);
    if (!copy) Engine::Log::Error("pool: could not copy '", original.Path(), "'");
    return copy;
}

// The final true selects real time, so a 2 second return still comes after 2 seconds while game
// time is stopped.
void AfterRealSeconds(const Engine::Component& owner, float seconds, std::function<void()> action) {
    Engine::DOVirtual::DelayedCall(seconds, std::move(action), &owner, true);
}

std::string TypeName(const std::type_info& type) {
    return Engine::DisplayTypeName(type);
}

void LogError(const Engine::Component& pool, std::string_view what) {
    // A pool without an object is named "?".
    Engine::Log::Error(pool.TypeName(), " '", pool.gameObject ? pool.gameObject->Path() : std::string("?"),
                       "': ", what);
}

}  // namespace Tools::PoolDetail
