#pragma once
// A link the game needs, read where it is used: the target, or null after an error line naming the
// owner's object and the field. A link nobody connected is found at start-up (MissingReferences over
// the fields registered with FieldRequired); this catches one that was cut later, so that a forgotten
// link is a logged fault and never a silently skipped call.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

template <class T>
T* RequiredLink(const Ref<T>& link, const Component& owner, std::string_view field) {
    if (T* target = link.Get()) return target;
    Log::Error(owner.gameObject ? owner.gameObject->Path() : std::string("?"), ": ", field,
               " is not connected; the call that needs it is skipped");
    return nullptr;
}

}  // namespace Engine
