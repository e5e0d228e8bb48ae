/*
 * Moves an upright capsule through the solids around it without tunnelling in ordinary moves, and
 * reports what it touched. Move collects the blockers once, then tries a plain slide, a step up
 * and a snap down, each made of Slide calls that advance in substeps and let Resolve push the
 * capsule out. Resolve reads _blockers, _moveBaseY and _resolveIterations, so Move must set them
 * before the first Slide. The attempts work on plain positions, and the transform is written once,
 * with the chosen result.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

MM_REFLECT(Engine::CharacterController, "CharacterController") {
    using C = Engine::CharacterController;
    type.Base<Engine::Collider>()
        .Field("radius", &C::radius)
        .Field("height", &C::height)
        .Field("slopeLimit", &C::slopeLimit)
        .Field("stepOffset", &C::stepOffset)
        .Field("skinWidth", &C::skinWidth)
        .Field("minMoveDistance", &C::minMoveDistance);
}

namespace Engine {

namespace {

constexpr float kPenetrationSlop = 1e-5f;  // overlaps shallower than this are left alone
constexpr int kMaxSubsteps = 64;
constexpr float kCeilingNormalY = -0.7f;  // normals pointing further down than this are ceilings

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

CharacterController::Capsule CharacterController::CurrentCapsule() const {
    const glm::vec3 s = glm::abs(transform->LossyScale());
    Capsule c;
    c.offset = transform->TransformVector(center);
    c.radius = std::abs(radius) * std::max(s.x, s.z);
    // This is half the segment between the cap centres: radius 0.5 and height 2 at scale 1 give
    // 0.5. A height below two radii gives 0, a sphere.
    c.half = std::max(std::abs(height) * s.y * 0.5f - c.radius, 0.0f);
    return c;
}

WorldShape CharacterController::BuildShape(const glm::mat4& localToWorld) const {
    const Capsule c = CurrentCapsule();
    WorldShape shape;
    shape.type = ShapeType::Capsule;
    // Only the translation is taken from the matrix, and the segment runs along world Y, so the
    // capsule stays upright when the object tilts.
    shape.center = glm::vec3(localToWorld[3]) + c.offset;
    shape.p0 = shape.center - glm::vec3(0.0f, c.half, 0.0f);
    shape.p1 = shape.center + glm::vec3(0.0f, c.half, 0.0f);
    shape.radius = c.radius;
    return shape;
}

void CharacterController::Resolve(glm::vec3& position, CollisionFlags& flags, const Capsule& capsule) const {
    // A limit of 45 degrees needs a normal with y of at least about 0.707. Clamping at 89 keeps
    // the threshold above zero, so a vertical face is never ground.
    const float walkableY = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 89.0f)));
    const float r = capsule.radius;
    // Pushing out of one shape can push into another, so passes repeat until one moves nothing or
    // the limit is reached.
    for (int iteration = 0; iteration < _resolveIterations; ++iteration) {
        bool pushed = false;
        for (const WorldShape& shape : _blockers) {
            // Recomputed for each shape because the previous one may have moved the position.
            const glm::vec3 mid = position + capsule.offset;
            const glm::vec3 axis(0.0f, capsule.half, 0.0f);
            Penetration pen;
            if (!CapsulePenetration(mid - axis, mid + axis, r, shape, pen)) continue;
            if (pen.depth <= kPenetrationSlop) continue;
            const glm::vec3 n = pen.normal;
            // Ground: a walkable face, or the edge of a walkable top no higher than a step above where
            // the move started (measured from there, so an edge cannot be climbed bit by bit).
            const bool ground = pen.surfaceNormal.y >= walkableY &&
                                (!pen.onEdge || pen.point.y - _moveBaseY <= stepOffset + 1e-4f);
            if (ground) {
                // Straight up by what clears the surface, so standing still never slides.
                flags |= CollisionFlags::Below;
                // Rising by h clears h * n.y along the normal, so depth 0.1 on a 45 degree slope
                // needs about 0.141. The floor of 0.2 caps this at five times the depth.
                float lift = pen.depth / std::max(n.y, 0.2f);
                if (pen.onEdge) {
                    // The point on the capsule's segment nearest the edge. The cap rests on the
                    // edge when this point is sqrt(r² - across²) above it: with r 0.5 and across
                    // 0.3 that is 0.4, so a point now 0.35 above rises by 0.05.
                    const glm::vec3 onAxis = pen.point + n * (r - pen.depth);
                    const float across =
                        glm::length(glm::vec2(onAxis.x - pen.point.x, onAxis.z - pen.point.z));
                    if (across < r * 0.99f)
                        lift = std::sqrt(r * r - across * across) - (onAxis.y - pen.point.y);
                }
                position.y += std::max(pen.depth, std::min(lift, 2.0f * r));
            } else if (n.y <= kCeilingNormalY) {
                flags |= CollisionFlags::Above;
                position += n * pen.depth;
            } else {
                // Wall or steep slope: sideways only, so it cannot be climbed.
                flags |= CollisionFlags::Sides;
                const glm::vec3 flat(n.x, 0.0f, n.z);
                const float len = glm::length(flat);
                if (len < 1e-4f)
                    position += n * pen.depth;
                else
                    position += flat / len * (pen.depth / std::max(len, 0.3f));
            }
            pushed = true;
        }
        if (!pushed) break;
    }
}

CharacterController::Result CharacterController::Slide(const glm::vec3& from, const glm::vec3& delta,
                                                       const Capsule& capsule) const {
    Result r{from, CollisionFlags::None};
    const float length = glm::length(delta);
    const float maxStep = std::max(capsule.radius * 0.5f, 0.01f);
    // Substeps of at most half a radius keep the capsule from skipping past thin solids: radius
    // 0.5 and a delta of 1 give 4 steps. Beyond 64 steps each one grows longer instead. The
    // minimum of 1 avoids dividing by zero and still resolves overlaps for a zero delta.
    const int steps = std::clamp(static_cast<int>(std::ceil(length / maxStep)), 1, kMaxSubsteps);
    const glm::vec3 step = delta / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        r.position += step;
        Resolve(r.position, r.flags, capsule);
    }
    return r;
}

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
    if (!IsSimulated()) {
        if (!_reportedInactive) {
            _reportedInactive = true;
            Log::Error("CharacterController.Move on '", gameObject->Path(),
                       "': the controller is disabled or its object is inactive; it does not move");
        }
        return CollisionFlags::None;
    }
    if (!Finite(motion)) {
        Log::Error("CharacterController.Move on '", gameObject->Path(),
                   "': the motion is not a number; ignored");
        return CollisionFlags::None;
    }
    // Re-arms the error, so each new spell of inactivity is reported once.
    _reportedInactive = false;
    PhysicsWorld& physics = GetWorld().Get<PhysicsWorld>();
    const Capsule capsule = CurrentCapsule();
    const glm::vec3 start = transform->Position();
    const float frameTime = GetWorld().time.deltaTime;

    // Solids that the move, a step up or a step down can reach.
    const glm::vec3 axis(0.0f, capsule.half, 0.0f);
    const glm::vec3 mid = start + capsule.offset;
    Aabb region{glm::min(mid - axis, mid - axis + motion), glm::max(mid + axis, mid + axis + motion)};
    // The later step and snap slides reuse these blockers, so the margin has to cover their reach
    // as well as the radius.
    region = region.Expanded(capsule.radius + std::max(stepOffset, 0.0f) + std::max(skinWidth, 0.0f) + 0.01f);
    _blockers.clear();
    physics.CollectBlockers(*this, region, _blockers);

    // The height of the feet before the move. It stays fixed through all the attempts, so a raised
    // slide cannot gain extra step height.
    _moveBaseY = mid.y - capsule.half - capsule.radius;
    _resolveIterations = std::clamp(physics.defaultSolverIterations, 1, 32);
    const bool moving = glm::length(motion) >= minMoveDistance;
    Result best = moving ? Slide(start, motion, capsule) : Result{start, CollisionFlags::None};
    const glm::vec3 horizontal(motion.x, 0.0f, motion.z);
    const float horizontalLength = glm::length(horizontal);
    const bool onGround = _grounded || HasFlags(best.flags, CollisionFlags::Below);

    // Blocked while walking on the ground: try up by stepOffset, across, and back down onto the ledge.
    if (moving && stepOffset > 0.0f && HasFlags(best.flags, CollisionFlags::Sides) &&
        horizontalLength > 1e-6f && motion.y <= 1e-6f && onGround) {
        const Result up = Slide(start, {0.0f, stepOffset, 0.0f}, capsule);
        // A low ceiling can stop the rise early, so the way down is measured from the height
        // really gained.
        const float climbed = up.position.y - start.y;
        if (climbed > 1e-4f) {
            const Result across = Slide(up.position, horizontal, capsule);
            const Result down = Slide(
                across.position, {0.0f, -(climbed + skinWidth) + std::min(motion.y, 0.0f), 0.0f}, capsule);
            const glm::vec3 dir = horizontal / horizontalLength;
            const float plain = glm::dot(best.position - start, dir);
            const float stepped = glm::dot(down.position - start, dir);
            // The step is taken only if it lands on ground, gets further along the walking
            // direction than the plain slide, and ends no higher than stepOffset.
            if (HasFlags(down.flags, CollisionFlags::Below) && stepped > plain + 1e-4f &&
                down.position.y - start.y <= stepOffset + 1e-3f)
                best = {down.position, (across.flags & CollisionFlags::Sides) | down.flags};
        }
    }

    // Ground within skinWidth below settles the feet onto it; while grounded, so does a drop of up to
    // stepOffset (walking down stairs or off a kerb keeps the feet on the ground instead of hopping).
    if (motion.y <= 0.0f && !HasFlags(best.flags, CollisionFlags::Below)) {
        // With skinWidth 0.08 and stepOffset 0.3 the reach is 0.08 in the air and 0.38 when the
        // last move ended grounded.
        const float reach = std::max(skinWidth, 0.0f) + (_grounded ? std::max(stepOffset, 0.0f) : 0.0f);
        if (reach > 0.0f) {
            const Result snap = Slide(best.position, {0.0f, -reach, 0.0f}, capsule);
            // Without ground in reach the probe is discarded, so the character keeps the position
            // from its own motion.
            if (HasFlags(snap.flags, CollisionFlags::Below)) best = {snap.position, best.flags | snap.flags};
        }
    }

    // Updated only now because the step and snap tests above need the previous move's value.
    _grounded = HasFlags(best.flags, CollisionFlags::Below);
    _flags = best.flags;
    // Taken from the distance really covered, so walking into a wall gives no speed towards it; a
    // zero frame time gives zero.
    _velocity = frameTime > 0.0f ? (best.position - start) / frameTime : glm::vec3(0.0f);
    if (best.position != start) transform->SetPosition(best.position);
    return _flags;
}

}  // namespace Engine
