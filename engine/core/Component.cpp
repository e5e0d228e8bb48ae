/*
 * Keeps a component's enabled flag and reports changes to the World, but only while the game
 * object is active in the hierarchy. Name and world queries go through the game object too; the
 * base Update and LateUpdate just record that they ran.
 */
#include "engine/core/Component.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace Engine {

Component::~Component() = default;

void Component::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    if (!gameObject || !gameObject->ActiveInHierarchy()) return;
    if (value)
        gameObject->GetWorld().Activate(*this);
    else
        gameObject->GetWorld().Deactivate(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && gameObject && gameObject->ActiveInHierarchy();
}

World& Component::GetWorld() const {
    return gameObject->GetWorld();
}

const std::string& Component::Name() const {
    return gameObject ? gameObject->Name() : Object::Name();
}

std::string_view Component::TypeName() const {
    // typeid on *this gives the derived class, so this works through a base pointer.
    if (const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(*this))))
        return info->name;
    return typeid(*this).name();
}

void Component::Update() {
    _noUpdate = true;
}

void Component::LateUpdate() {
    _noLateUpdate = true;
}

}  // namespace Engine
