#pragma once
// Base of the physics shapes. An enabled collider on an active object is simulated: it takes part in
// trigger contacts, queries and (when solid) blocks character movers. Its shape follows the object's
// transform, scale included, and is read afresh at every physics step and query.
//
// Contacts need no body component: a pair of colliders touches when at least one of them is a
// trigger, they sit on different objects, and their layers collide (the collision matrix of
// PhysicsWorld). Both objects' components then receive OnTriggerEnter once, and OnTriggerExit when the
// pair separates or either collider stops being simulated. Two solid colliders never report contacts.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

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

    /// The shape in world space as the transform places it now.
    WorldShape ComputeWorldShape() const;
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

private:
    friend class PhysicsWorld;
    PhysicsWorld* _physics = nullptr;  // the world simulating it, while IsSimulated()
    int _index = -1;                   // slot in the world's collider list
    bool _reportedBadShape = false;    // a non-finite shape has been logged
};

}  // namespace Engine
