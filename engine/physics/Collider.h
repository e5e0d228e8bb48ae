#pragma once
// Base of the physics shapes. An enabled collider on an active object is simulated: it takes part in
// trigger contacts, queries and (when solid) blocks character movers. Its shape follows the object's
// transform, scale included; it is rebuilt when the transform or the collider's fields change.
//
// Contacts need no body component: a pair of colliders touches when at least one of them is a
// trigger, they sit on different objects, and their layers collide (the collision matrix of
// PhysicsWorld). Both objects' components then receive OnTriggerEnter once, and OnTriggerExit when the
// pair separates or either collider stops being simulated. Two solid colliders never report contacts.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Geometry.h"

namespace Engine {

class PhysicsWorld;

class Collider : public Component {
public:
    /// Leaves the simulation if it is still in it (without dispatching anything).
    ~Collider() override;

    // Serialised fields.
    /// A trigger reports contacts and blocks nothing; a solid collider blocks character movers.
    bool isTrigger = false;
    /// Centre of the shape in the object's local space.
    glm::vec3 center{0.0f};

    /// The shape in world space as the transform places it now. Kept between calls while the
    /// transform's world matrix and the collider's fields stay the same, so a collider that does not
    /// move costs a comparison per step and query.
    const WorldShape& ComputeWorldShape() const;
    /// The axis-aligned box around the world shape.
    Aabb WorldBounds() const { return ComputeWorldShape().Bounds(); }
    /// True while the collider takes part in the simulation (enabled, object active, not destroyed).
    bool IsSimulated() const { return _index >= 0; }

    /// Joins the world's simulation.
    void OnEnable() final;
    /// Leaves it; contacts end (exits are dispatched at the next step, or at once when destroyed).
    void OnDisable() final;
    /// Dispatches any exit still pending for this collider while it is alive.
    void OnDestroy() final;

protected:
    /// The shape for the given local-to-world matrix.
    virtual WorldShape BuildShape(const glm::mat4& localToWorld) const = 0;
    /// The subclass's own shape fields (size, radius, ...) packed in four floats, so a kept shape can
    /// tell that one of them changed.
    virtual glm::vec4 ShapeFields() const = 0;

private:
    friend class PhysicsWorld;
    PhysicsWorld* _physics = nullptr;  // the world simulating it, while IsSimulated()
    int _index = -1;                   // slot in the world's collider list
    bool _reportedBadShape = false;    // a non-finite shape has been logged
    // The kept world shape and what it was built from.
    mutable WorldShape _shape;
    mutable uint64_t _shapeWorldVersion = 0;
    mutable glm::vec3 _shapeCenter{0.0f};
    mutable glm::vec4 _shapeFields{0.0f};
    mutable bool _shapeBuilt = false;
    mutable uint32_t _shapeStamp = 0;  // grows with every rebuild of `_shape`
    // The step's grown shape and its box, kept while `_shape` and the contact offset hold.
    WorldShape _stepShape;
    Aabb _stepBox;
    uint32_t _stepStamp = 0;
    float _stepGrow = -1.0f;
};

}  // namespace Engine
