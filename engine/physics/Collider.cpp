/*
 * Keeps a collider's world shape cached and ties its lifecycle to the PhysicsWorld that simulates
 * it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

MM_REFLECT(Engine::Collider, "Collider") {
    type.Base<Engine::Component>()
        .Field("isTrigger", &Engine::Collider::isTrigger)
        .Field("center", &Engine::Collider::center);
}

namespace Engine {

Collider::~Collider() {
    if (_physics) _physics->Forget(*this);
}

const WorldShape& Collider::ComputeWorldShape() const {
    const uint64_t version = transform->WorldVersion();
    const glm::vec4 fields = ShapeFields();
    // Fields are compared by value, so plain writes to them are noticed. A subclass field that
    // shapes the result but is missing from ShapeFields would leave a stale shape.
    if (!_shapeBuilt || version != _shapeWorldVersion || center != _shapeCenter || fields != _shapeFields) {
        _shape = BuildShape(transform->LocalToWorldMatrix());
        _shapeWorldVersion = version;
        _shapeCenter = center;
        _shapeFields = fields;
        _shapeBuilt = true;
        // Data derived from the shape can compare this stamp to detect a rebuild.
        ++_shapeStamp;
    }
    return _shape;
}

void Collider::OnEnable() {
    GetWorld().Get<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (_physics) _physics->Remove(*this, gameObject->IsDestroying());
}

void Collider::OnDestroy() {
    // Looked up through the World because _physics is held only while the collider is simulated.
    if (PhysicsWorld* physics = GetWorld().Find<PhysicsWorld>()) physics->FlushExitsOf(GetHandle());
}

}  // namespace Engine
