#pragma once
// The physics of one World: the simulated colliders, the layer collision matrix, trigger contacts and
// queries. Created on first use (the first enabled collider creates it); its step runs at
// Phase::Physics.
//
// Contacts. Each step finds the overlapping pairs (sweep-and-prune broad phase, exact narrow phase),
// compares them with the pairs touching after the previous step and buffers the differences; once the
// step is complete it dispatches them, exits first, then enters, in a deterministic order. Every
// component of each object of the pair is called (OnTriggerEnter / OnTriggerExit with the other
// collider), whether or not it is enabled. A handler may move, disable, deactivate or destroy anything;
// the dispatch reads colliders and components through handles, so nothing freed is ever touched.
//
// A collider that stops being simulated ends its contacts:
//   - disabled, or its object deactivated: the exits are dispatched at the next step (or later in the
//     dispatch that is running);
//   - destroyed: the exits are dispatched at once, while both sides still exist (during the
//     destruction at the end of the frame, inside DestroyImmediate, when its scene is unloaded or
//     when the World ends).
// No callback reaches a collider's object after its exit, and each side gets an exit exactly when it
// got an enter: a pair whose enter was never dispatched (because it ended first, or because one of its
// objects was already being destroyed) gets no exit, and when the first side's enter handler destroys
// the second side at once, the second side gets neither.

#include <cstdint>
#include <deque>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/LayerMask.h"

namespace Engine {

class Collider;
class Transform;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal = 0,  ///< follow PhysicsWorld::queriesHitTriggers
    Ignore = 1,     ///< never report triggers
    Collide = 2,    ///< always report triggers
};

/// What a ray hit.
struct RaycastHit {
    Collider* collider = nullptr;  ///< null when nothing was hit
    glm::vec3 point{0.0f};         ///< where the ray met the surface
    glm::vec3 normal{0.0f};        ///< the surface normal there, unit length
    float distance = 0.0f;         ///< from the ray's origin to `point`
    /// The hit collider's transform (null when nothing was hit).
    Transform* GetTransform() const;
};

class PhysicsWorld : public Service {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Acceleration of gravity that callers apply to what they move (the character mover adds none).
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Whether queries report triggers by default.
    bool queriesHitTriggers = true;
    /// Passes a character mover makes to push itself out of what it overlaps after each sub-step.
    int defaultSolverIterations = 6;
    /// Colliders closer than this (world units) already count as touching: contacts begin a little
    /// before the surfaces meet.
    float defaultContactOffset = 0.01f;

    // ---------------------------------------------------------------- collision matrix
    /// Makes layers `a` and `b` (0..31) stop (or start again) producing contacts and blocking movers.
    /// Every pair collides by default. A layer outside 0..31 is logged and ignored.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// True when the two layers do not collide.
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// The layers that `layer` collides with, as a mask.
    LayerMask CollisionMaskOf(int layer) const;

    // ---------------------------------------------------------------- simulation
    /// Finds contacts and dispatches them (runs at Phase::Physics; tests and tools may call it).
    void Step();
    /// Number of simulated colliders.
    size_t ColliderCount() const { return _colliders.size(); }
    /// The simulated colliders (order changes as colliders come and go).
    const std::vector<Collider*>& Colliders() const { return _colliders; }
    /// Number of touching pairs after the last step.
    size_t ContactCount() const { return _contacts.size(); }
    /// True when the two colliders touch and their enter has been dispatched.
    bool AreTouching(const Collider& a, const Collider& b) const;

    // ---------------------------------------------------------------- queries
    /// The closest collider hit by the ray within `maxDistance`, on a layer in `mask`. `direction`
    /// need not be normalised (a zero direction hits nothing). Colliders the ray starts in are skipped.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    /// Every collider the ray hits within `maxDistance`, nearest first.
    std::vector<RaycastHit> RaycastAll(
        const glm::vec3& origin, const glm::vec3& direction,
        float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    /// Colliders touching the sphere, in simulation order.
    std::vector<Collider*> OverlapSphere(
        const glm::vec3& center, float radius, LayerMask mask = LayerMask::Everything(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    /// Colliders touching the oriented box (`halfExtents` along the axes of `rotation`).
    std::vector<Collider*> OverlapBox(
        const glm::vec3& center, const glm::vec3& halfExtents,
        const glm::quat& rotation = glm::quat(1, 0, 0, 0), LayerMask mask = LayerMask::Everything(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    /// Colliders touching an arbitrary world shape (the other queries use it).
    std::vector<Collider*> OverlapShape(
        const WorldShape& shape, LayerMask mask = LayerMask::Everything(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

    /// The solid colliders that can block a mover of `self`'s layer inside `region`: not triggers, not
    /// on `self`'s object or its descendants, on layers that collide with `self`'s. Appends their
    /// current world shapes to `out`.
    void CollectBlockers(const Collider& self, const Aabb& region, std::vector<WorldShape>& out) const;

private:
    friend class Collider;
    struct PairKey {
        Handle a;  // the lower handle
        Handle b;
        friend bool operator<(const PairKey& x, const PairKey& y) {
            return x.a < y.a || (x.a == y.a && x.b < y.b);
        }
        friend bool operator==(const PairKey& x, const PairKey& y) { return x.a == y.a && x.b == y.b; }
    };
    struct Contact {
        PairKey key;
        bool entered = false;  // its enter has been dispatched
    };
    struct ContactEvent {
        bool enter;
        PairKey key;
    };

    void Add(Collider& collider);
    // Ends the collider's contacts; when `destroying`, dispatches its pending exits at once.
    void Remove(Collider& collider, bool destroying);
    // Dispatches, now, every pending exit that involves `handle` (the collider is about to be freed).
    void FlushExitsOf(Handle handle);
    // Forgets a collider being freed without dispatching anything (last-resort safety).
    void Forget(Collider& collider);
    void Dispatch();
    void DispatchOne(const ContactEvent& event);
    static void SendToObject(Handle objectCollider, Handle otherCollider, bool enter);
    Contact* FindContact(const PairKey& key);
    bool Accepts(const Collider& c, LayerMask mask, QueryTriggerInteraction triggers) const;

    World& _world;
    int _systemId = 0;
    uint32_t _matrix[32];  // bit b of _matrix[a]: layers a and b collide
    std::vector<Collider*> _colliders;
    std::vector<Contact> _contacts;  // sorted by key
    std::deque<ContactEvent> _pending;
    bool _stepping = false;
    bool _dispatching = false;
    struct {
        PairKey key{0, 0};
        bool active = false;       // the first side of this pair is receiving its enter
        bool interrupted = false;  // the pair's exit was dispatched meanwhile
    } _entering;

    // Step buffers, kept to avoid allocating every frame.
    BroadPhase _broadPhase;
    std::vector<WorldShape> _shapes;
    std::vector<Aabb> _boxes;
    std::vector<uint32_t> _slots;          // collider index of each shape
    std::vector<uint8_t> _classes;         // broad-phase class of each shape: layer * 2 + trigger
    BroadPhase::ClassTable _classTable{};  // which classes can make contacts, from the matrix
    bool _classTableStale = true;
    std::vector<BroadPhase::Pair> _candidates;
    std::vector<PairKey> _touching;
    std::vector<Contact> _merged;
    std::vector<ContactEvent> _enters;
};

}  // namespace Engine
