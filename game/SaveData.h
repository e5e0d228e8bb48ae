#pragma once
// Base of the components whose public fields are kept in the save file. Each stored field lives under
// the key object name + field name; fields registered with the NotSaved flag are skipped.
//
// A saveable component announces its creation (OnCreated: the save manager loads its fields) and its
// destruction (OnDestroyed: the save manager writes them). The save manager must exist before any
// saveable component is created, or that component's first load is missed.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace Save {

/// The field flag that keeps a public field of a saveable component out of the save file.
inline constexpr uint32_t NotSaved = Engine::FieldNotSaved;

class SaveData : public Engine::Component {
public:
    /// Raised when any saveable component is created.
    static Engine::Event<SaveData*> OnCreated;
    /// Raised when a saveable component is destroyed, and by Save().
    static Engine::Event<SaveData*> OnDestroyed;

    /// Writes this component's fields to the save file now.
    void Save();

    /// Raises OnCreated; a derived component with its own creation step calls this first.
    void Awake() override;
    /// Raises OnDestroyed; a derived component with its own destruction step calls this last.
    void OnDestroy() override;
};

}  // namespace Save
