/*
 * Turns a component's creation, destruction and explicit save request into two events that carry
 * the component, leaving the reading and writing of its fields to the subscribers.
 */
#include "game/SaveData.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"

namespace Save {

Engine::Event<SaveData*> SaveData::OnCreated;
Engine::Event<SaveData*> SaveData::OnDestroyed;
MM_STATIC_RESET(SaveData::OnCreated);
MM_STATIC_RESET(SaveData::OnDestroyed);

MM_REFLECT(SaveData, "SaveData") {
    type.Base<Engine::Component>();
}

void SaveData::Save() {
    // The component lives on after this call, so a subscriber must not take OnDestroyed as proof
    // that the object is going away.
    OnDestroyed.Raise(this);
}

void SaveData::Awake() {
    OnCreated.Raise(this);
}

void SaveData::OnDestroy() {
    OnDestroyed.Raise(this);
}

}  // namespace Save
