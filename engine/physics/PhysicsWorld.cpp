/*
 * Turns the registered colliders into trigger contacts once per physics step and answers ray,
 * overlap and blocker queries from the same list. Step builds slightly grown world shapes, takes
 * candidate pairs from the broad phase, keeps the overlapping ones as sorted handle pairs and
 * merges them with the previous contacts; the differences become queued exits and enters that
 * Dispatch delivers. Removing a collider drops its contacts and queues their exits in the same
 * queue. The contact list has to stay sorted by key, because the merge and the binary searches
 * rely on it. Queries ask each collider for its current, ungrown shape, so they do not depend on
 * the last step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace Engine {

namespace {

// Each layer is one bit of a 32-bit mask, so callers check here before indexing the matrix or
// shifting by a layer number.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

// Rejects infinities as well as NaN; one bad component is enough to fail the whole box.
bool Finite(const Aabb& box) {
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.min.z) &&
           std::isfinite(box.max.x) && std::isfinite(box.max.y) && std::isfinite(box.max.z);
}

// The cast is unchecked, so pass only handles taken from colliders. Callers treat null as a
// collider that is gone.
Collider* ResolveCollider(Handle handle) {
    return static_cast<Collider*>(Object::Resolve(handle));
}

}  // namespace

Transform* RaycastHit::GetTransform() const {
    return collider ? collider->transform : nullptr;
}

PhysicsWorld::PhysicsWorld(World& world) : _world(world) {
    std::fill(std::begin(_matrix), std::end(_matrix), 0xFFFFFFFFu);
    // The callback captures this, so the destructor has to remove the system.
    _systemId = _world.AddSystem(Phase::Physics, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() {
    _world.RemoveSystem(_systemId);
    // Colliders that outlive this object must not keep a pointer to it; index -1 marks them as
    // unregistered.
    for (Collider* c : _colliders) {
        c->_physics = nullptr;
        c->_index = -1;
    }
}

// ---------------------------------------------------------------- collision matrix

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Physics.IgnoreLayerCollision: layers ", a, " and ", b, " must both be within 0..31");
        return;
    }
    // Both rows change so the matrix stays symmetric: ignoring layers 3 and 5 clears bit 5 (value
    // 32) in row 3 and bit 3 (value 8) in row 5.
    const uint32_t bitA = 1u << static_cast<uint32_t>(a), bitB = 1u << static_cast<uint32_t>(b);
    if (ignore) {
        _matrix[a] &= ~bitB;
        _matrix[b] &= ~bitA;
    } else {
        _matrix[a] |= bitB;
        _matrix[b] |= bitA;
    }
    // The broad-phase table is derived from the matrix, so the next Step rebuilds it. Contacts on
    // newly ignored layers end in that step too, as their pairs no longer reach the touching list.
    _classTableStale = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (_matrix[a] & (1u << static_cast<uint32_t>(b))) == 0;
}

LayerMask PhysicsWorld::CollisionMaskOf(int layer) const {
    return ValidLayer(layer) ? LayerMask(_matrix[layer]) : LayerMask();
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Add(Collider& collider) {
    // A non-negative index means already registered, so adding twice does nothing.
    if (collider._index >= 0) return;
    collider._physics = this;
    collider._index = static_cast<int>(_colliders.size());
    _colliders.push_back(&collider);
}

// Fills the freed slot with the last collider, which is constant time but changes the list's
// order, then ends the collider's contacts.
void PhysicsWorld::Remove(Collider& collider, bool destroying) {
    if (collider._index < 0) return;
    const auto slot = static_cast<size_t>(collider._index);
    Collider* last = _colliders.back();
    _colliders[slot] = last;
    last->_index = static_cast<int>(slot);
    _colliders.pop_back();
    // Must come after the last collider's index is written: when the removed collider is itself
    // the last, that write has just given it a valid index again.
    collider._index = -1;
    collider._physics = nullptr;

    const Handle h = collider.GetHandle();
    // Erasing keeps the rest in key order. A contact that was never entered queues no exit, and
    // its queued enter is later dropped because DispatchOne no longer finds the contact.
    std::erase_if(_contacts, [&](const Contact& c) {
        if (c.key.a != h && c.key.b != h) return false;
        if (c.entered) _pending.push_back({false, c.key});
        return true;
    });
    // A collider about to be freed cannot wait for the next dispatch: its handle would no longer
    // resolve and the exits would be lost.
    if (destroying) FlushExitsOf(h);
}

void PhysicsWorld::FlushExitsOf(Handle handle) {
    std::vector<ContactEvent> now;
    // Matching exits leave the queue before any handler runs, because handlers can add to or erase
    // from it. Calling DispatchOne directly lets this work even while Dispatch is already looping.
    std::erase_if(_pending, [&](const ContactEvent& e) {
        if (e.enter || (e.key.a != handle && e.key.b != handle)) return false;
        now.push_back(e);
        return true;
    });
    for (const ContactEvent& e : now)
        DispatchOne(e);
}

void PhysicsWorld::Forget(Collider& collider) {
    const Handle h = collider.GetHandle();
    // A collider that was already removed skips the list change, but its remaining contacts and
    // events are still purged below.
    if (collider._index >= 0) {
        const auto slot = static_cast<size_t>(collider._index);
        Collider* last = _colliders.back();
        _colliders[slot] = last;
        last->_index = static_cast<int>(slot);
        _colliders.pop_back();
    }
    collider._index = -1;
    collider._physics = nullptr;
    std::erase_if(_contacts, [&](const Contact& c) { return c.key.a == h || c.key.b == h; });
    std::erase_if(_pending, [&](const ContactEvent& e) { return e.key.a == h || e.key.b == h; });
}

// ---------------------------------------------------------------- step

void PhysicsWorld::Step() {
    // Both flags are checked because _stepping is already cleared when Step hands over to
    // Dispatch.
    if (_stepping || _dispatching) {
        Log::Error("PhysicsWorld.Step: called from a contact handler; the step is skipped");
        return;
    }
    _stepping = true;

    // World shapes of every simulated collider; a shape that is not finite (a NaN position, say) is
    // left out of the step and reported once.
    const size_t n = _colliders.size();
    _shapes.clear();
    _boxes.clear();
    _classes.clear();
    std::vector<uint32_t>& slots = _slots;
    slots.clear();
    // Each side grows by half the contact offset, so two colliders touch within the whole offset.
    const float grow = 0.5f * std::max(defaultContactOffset, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        Collider* c = _colliders[i];
        c->ComputeWorldShape();
        // The grown shape and its box are cached on the collider and rebuilt only when its shape
        // stamp or the growth has changed.
        if (c->_stepStamp != c->_shapeStamp || c->_stepGrow != grow) {
            // Growth goes into a copy, so the collider's own shape keeps its true size. With the
            // default offset of 0.01 each radius gains 0.005, so two spheres of radius 0.5 start
            // to touch with their centres about 1.01 apart.
            WorldShape shape = c->_shape;
            if (shape.type == ShapeType::Box)
                shape.halfExtents += glm::vec3(grow);
            else
                shape.radius += grow;
            c->_stepShape = shape;
            c->_stepBox = shape.Bounds();
            c->_stepStamp = c->_shapeStamp;
            c->_stepGrow = grow;
        }
        const WorldShape& shape = c->_stepShape;
        const Aabb& box = c->_stepBox;
        if (!Finite(box)) {
            if (!c->_reportedBadShape) {
                c->_reportedBadShape = true;
                Log::Error("Collider '", c->gameObject->Path(),
                           "' has a position or size that is not a number; ",
                           "it takes part in no contact until it is finite again");
            }
            // Being left out also ends the collider's existing contacts, since the merge below
            // finds their pairs missing.
            continue;
        }
        _shapes.push_back(shape);
        _boxes.push_back(box);
        // Layer 5 gives class 10 when solid and 11 when a trigger. The highest layer, 31, gives at
        // most 63, so a class always fits as a bit of a 64-bit table row.
        _classes.push_back(static_cast<uint8_t>(c->gameObject->Layer() * 2 + (c->isTrigger ? 1 : 0)));
        // Maps a position in the compact arrays back to _colliders. If the second of three
        // colliders was skipped, slots is {0, 2} and shape 1 belongs to collider 2.
        slots.push_back(static_cast<uint32_t>(i));
    }

    // Only pairs that can make a contact reach the narrow phase: at least one trigger, layers that
    // collide.
    if (_classTableStale) {
        // Halving a class gives its layer and the low bit says trigger. Classes 11 and 6 (layer 5
        // trigger, layer 3 solid) combine to 15, which is odd, so they pair if the layers collide;
        // 10 and 6 combine to 14, two solids, and never do.
        for (int a = 0; a < BroadPhase::kClasses; ++a) {
            uint64_t row = 0;
            for (int b = 0; b < BroadPhase::kClasses; ++b)
                if ((_matrix[a / 2] >> (b / 2) & 1u) && ((a | b) & 1)) row |= uint64_t{1} << b;
            _classTable[static_cast<size_t>(a)] = row;
        }
        _classTableStale = false;
    }
    _broadPhase.FindPairs(_boxes, _classes, _classTable, _candidates);
    _touching.clear();
    // The pair's indices refer to the compact arrays, so colliders are reached through slots.
    for (const auto& [i, j] : _candidates) {
        const Collider* a = _colliders[slots[i]];
        const Collider* b = _colliders[slots[j]];
        if (!a->isTrigger && !b->isTrigger) continue;
        // The class table knows only layers and triggers, so pairs on the same object have to be
        // dropped here.
        if (a->gameObject == b->gameObject) continue;
        if ((_matrix[a->gameObject->Layer()] & (1u << static_cast<uint32_t>(b->gameObject->Layer()))) == 0)
            continue;
        if (!ShapesOverlap(_shapes[i], _shapes[j])) continue;
        const Handle ha = a->GetHandle(), hb = b->GetHandle();
        // Putting the lower handle first gives a pair the same key in every step, whichever order
        // the broad phase reports.
        _touching.push_back({std::min(ha, hb), std::max(ha, hb)});
    }
    std::sort(_touching.begin(), _touching.end());

    // Compare with the pairs touching before: ended ones queue exits, new ones enters (after the exits).
    _merged.clear();
    _enters.clear();
    size_t oi = 0, ti = 0;
    // Walks both sorted lists together. With old pairs A, C and new pairs B, C, in that order, A
    // is behind and queues an exit, B is new and queues an enter, and C matches and is carried
    // over.
    while (oi < _contacts.size() || ti < _touching.size()) {
        if (ti == _touching.size() || (oi < _contacts.size() && _contacts[oi].key < _touching[ti])) {
            if (_contacts[oi].entered) _pending.push_back({false, _contacts[oi].key});
            ++oi;
        } else if (oi == _contacts.size() || _touching[ti] < _contacts[oi].key) {
            _merged.push_back({_touching[ti], false});
            _enters.push_back({true, _touching[ti]});
            ++ti;
        } else {
            // Keeps the old record so its entered flag survives. No event is queued, so an enter
            // that was refused is not tried again while the pair keeps touching.
            _merged.push_back(_contacts[oi]);
            ++oi;
            ++ti;
        }
    }
    // The old list's storage becomes the merge buffer of the next step.
    _contacts.swap(_merged);
    _pending.insert(_pending.end(), _enters.begin(), _enters.end());
    _stepping = false;
    // Handlers run only now, when the contact list is complete, so they can add or remove
    // colliders without disturbing the merge.
    Dispatch();
}

// ---------------------------------------------------------------- dispatch

PhysicsWorld::Contact* PhysicsWorld::FindContact(const PairKey& key) {
    // The pointer returned is valid only until _contacts next changes.
    auto it = std::lower_bound(_contacts.begin(), _contacts.end(), key,
                               [](const Contact& c, const PairKey& k) { return c.key < k; });
    return it != _contacts.end() && it->key == key ? &*it : nullptr;
}

bool PhysicsWorld::AreTouching(const Collider& a, const Collider& b) const {
    const Handle ha = a.GetHandle(), hb = b.GetHandle();
    const PairKey key{std::min(ha, hb), std::max(ha, hb)};
    auto it = std::lower_bound(_contacts.begin(), _contacts.end(), key,
                               [](const Contact& c, const PairKey& k) { return c.key < k; });
    return it != _contacts.end() && it->key == key && it->entered;
}

void PhysicsWorld::Dispatch() {
    if (_dispatching) return;  // the running loop picks up what was queued meanwhile
    _dispatching = true;
    while (!_pending.empty()) {
        // Copied and popped before the handlers run, since they may push to the queue or erase
        // from it.
        const ContactEvent event = _pending.front();
        _pending.pop_front();
        DispatchOne(event);
    }
    _dispatching = false;
}

// Checks an event against the current state before delivering it, because earlier handlers may
// have made it stale.
void PhysicsWorld::DispatchOne(const ContactEvent& event) {
    Collider* a = ResolveCollider(event.key.a);
    Collider* b = ResolveCollider(event.key.b);
    if (!a || !b) return;
    if (!event.enter) {
        // Reached only from inside the first side's enter handlers, through FlushExitsOf: a nested
        // Dispatch returns at once.
        if (_entering.active && _entering.key == event.key) {
            // The first side's enter handlers destroyed a side at once: only the first side has
            // entered, so only it gets the exit, and the second side's enter is dropped.
            _entering.interrupted = true;
            SendToObject(event.key.a, event.key.b, false);
            return;
        }
        SendToObject(event.key.a, event.key.b, false);
        SendToObject(event.key.b, event.key.a, false);
        return;
    }
    // The contact is missing if the pair ended after its enter was queued; the entered flag stops
    // a second enter.
    Contact* contact = FindContact(event.key);
    if (!contact || contact->entered) return;
    // An object already on its way out starts no contact.
    if (a->gameObject->IsDestroying() || b->gameObject->IsDestroying()) return;
    // Set before any handler runs, so that a handler disabling a collider makes Remove queue the
    // matching exit. The contact pointer must not be used after the sends, as _contacts may have
    // changed.
    contact->entered = true;
    _entering = {event.key, true, false};
    SendToObject(event.key.a, event.key.b, true);
    const bool interrupted = _entering.interrupted;
    _entering.active = false;
    // A contact ended by a disable meanwhile still completes its enter: its exit is queued after it.
    if (!interrupted) SendToObject(event.key.b, event.key.a, true);
}

// Calls the components the object had at the start; ones added by a handler do not get this event.
void PhysicsWorld::SendToObject(Handle self, Handle other, bool enter) {
    Collider* me = ResolveCollider(self);
    if (!me) return;
    // Handles, not pointers: a handler may destroy components (or the whole object) right away.
    const auto& components = me->gameObject->Components();
    // Up to eight handles stay on the stack; only larger objects allocate.
    Handle local[8];
    std::vector<Handle> many;
    Handle* handles = local;
    const size_t count = components.size();
    if (count > std::size(local)) {
        many.resize(count);
        handles = many.data();
    }
    for (size_t i = 0; i < count; ++i)
        handles[i] = components[i]->GetHandle();
    for (size_t i = 0; i < count; ++i) {
        auto* component = static_cast<Component*>(Object::Resolve(handles[i]));
        if (!component) continue;
        // Resolved again for each component: once a handler has destroyed the other collider,
        // there is nothing left to pass and the remaining components are not called.
        Collider* otherCollider = ResolveCollider(other);
        if (!otherCollider) return;
        if (enter)
            component->OnTriggerEnter(*otherCollider);
        else
            component->OnTriggerExit(*otherCollider);
    }
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Accepts(const Collider& c, LayerMask mask, QueryTriggerInteraction triggers) const {
    if (!mask.Contains(c.gameObject->Layer())) return false;
    if (!c.isTrigger) return true;
    // Only UseGlobal consults queriesHitTriggers; Ignore matches neither case and rejects the
    // trigger.
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask mask,
                                                 QueryTriggerInteraction triggers) const {
    std::vector<RaycastHit> hits;
    const float len = glm::length(direction);
    // The negated comparisons also reject NaN, while an infinite maxDistance passes.
    if (!(len > 1e-12f) || !std::isfinite(len) || !(maxDistance >= 0.0f)) return hits;
    // With a unit direction, t is a world distance: a direction of (0, 0, 2) becomes (0, 0, 1), so
    // a surface 3 units ahead gives 3, not 1.5.
    const glm::vec3 d = direction / len;
    for (Collider* c : _colliders) {
        if (!Accepts(*c, mask, triggers)) continue;
        float t;
        glm::vec3 normal;
        if (!RaycastShape(c->ComputeWorldShape(), origin, d, maxDistance, t, normal)) continue;
        hits.push_back({c, origin + d * t, normal, t});
    }
    // Hits at equal distance keep the collider list's order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) const {
    hit = RaycastHit{};
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !std::isfinite(len) || !(maxDistance >= 0.0f)) return false;
    const glm::vec3 d = direction / len;
    bool found = false;
    for (Collider* c : _colliders) {
        if (!Accepts(*c, mask, triggers)) continue;
        float t;
        glm::vec3 normal;
        if (!RaycastShape(c->ComputeWorldShape(), origin, d, maxDistance, t, normal)) continue;
        // On a tie the collider found first stays the hit.
        if (found && t >= hit.distance) continue;
        found = true;
        hit = {c, origin + d * t, normal, t};
    }
    return found;
}

std::vector<Collider*> PhysicsWorld::OverlapShape(const WorldShape& shape, LayerMask mask,
                                                  QueryTriggerInteraction triggers) const {
    std::vector<Collider*> out;
    const Aabb region = shape.Bounds();
    for (Collider* c : _colliders) {
        if (!Accepts(*c, mask, triggers)) continue;
        const WorldShape& other = c->ComputeWorldShape();
        // The cheap box test spares most distant colliders the exact one.
        if (region.Overlaps(other.Bounds()) && ShapesOverlap(shape, other)) out.push_back(c);
    }
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) const {
    WorldShape sphere;
    sphere.type = ShapeType::Sphere;
    sphere.center = sphere.p0 = sphere.p1 = center;
    // A negative radius counts by its size, so -2 finds the same colliders as 2.
    sphere.radius = std::abs(radius);
    return OverlapShape(sphere, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& rotation, LayerMask mask,
                                                QueryTriggerInteraction triggers) const {
    WorldShape box;
    box.type = ShapeType::Box;
    box.center = box.p0 = box.p1 = center;
    // Normalising first keeps the box axes at unit length when the caller's quaternion is not.
    const glm::mat3 r = glm::mat3_cast(glm::normalize(rotation));
    for (int i = 0; i < 3; ++i)
        box.axes[i] = r[i];
    box.halfExtents = glm::abs(halfExtents);
    return OverlapShape(box, mask, triggers);
}

void PhysicsWorld::CollectBlockers(const Collider& self, const Aabb& region,
                                   std::vector<WorldShape>& out) const {
    const uint32_t layers = _matrix[self.gameObject->Layer()];
    for (Collider* c : _colliders) {
        if (c->isTrigger || c == &self) continue;
        if ((layers & (1u << static_cast<uint32_t>(c->gameObject->Layer()))) == 0) continue;
        // The test goes one way only: what hangs below self cannot block it, but a solid collider
        // on a parent can.
        if (c->transform->IsChildOf(self.transform)) continue;
        const WorldShape& shape = c->ComputeWorldShape();
        const Aabb box = shape.Bounds();
        if (Finite(box) && region.Overlaps(box)) out.push_back(shape);
    }
}

}  // namespace Engine
