#pragma once
// A collision-aware character mover: an upright capsule that Move()s by a displacement and slides along
// the solid colliders in its way instead of passing through them. It is also a solid collider itself, so
// trigger volumes (pads, pickups) report contacts with it.
//
// What it does: sub-steps long moves so it does not tunnel through walls thinner than its radius; pushes
// out of every solid it overlaps (walkable ground lifts it straight up, so it neither slides down gentle
// slopes nor climbs steep ones); walks up ledges no taller than `stepOffset`; follows the ground down
// small drops while grounded. What it leaves to the caller: gravity and any speed or acceleration — it
// moves exactly by what it is given, minus what the world blocks. Solids are taken as they are at the
// start of the move (they are not pushed). Its rotation turns `center` but the capsule stays upright.

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

/// Which sides of the capsule touched something during the last move.
enum class CollisionFlags : uint8_t {
    None = 0,
    Sides = 1,  ///< a wall or a slope too steep to walk
    Above = 2,  ///< a ceiling
    Below = 4,  ///< walkable ground
};
/// Both sets of flags.
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
/// The flags in both.
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
/// Adds flags.
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
/// True when `flags` holds every flag of `which`.
constexpr bool HasFlags(CollisionFlags flags, CollisionFlags which) {
    return (flags & which) == which;
}

class CharacterController : public Collider {
public:
    // Serialised fields.
    /// Capsule radius; scales with the larger of the transform's x and z scales.
    float radius = 0.5f;
    /// Full capsule height including the caps; scales with the y scale.
    float height = 2.0f;
    /// Steepest slope, in degrees, that counts as ground: it holds the character and can be walked up.
    float slopeLimit = 45.0f;
    /// Tallest ledge the character walks up onto while moving on the ground.
    float stepOffset = 0.3f;
    /// Ground this far below the capsule at the end of a downward or level move is settled onto, so
    /// IsGrounded stays steady at rest.
    float skinWidth = 0.08f;
    /// Moves shorter than this only refresh the grounded state.
    float minMoveDistance = 0.001f;

    /// Moves by `motion` (world units), sliding along solids; returns what was touched. A disabled
    /// controller or one on an inactive object does not move (logged once until it moves again).
    CollisionFlags Move(const glm::vec3& motion);
    /// True when the last move ended touching walkable ground.
    bool IsGrounded() const { return _grounded; }
    /// The flags of the last move.
    CollisionFlags GetCollisionFlags() const { return _flags; }
    /// Displacement of the last move divided by that frame's deltaTime (zero when time stood still).
    glm::vec3 Velocity() const { return _velocity; }

protected:
    WorldShape BuildShape(const glm::mat4& localToWorld) const override;
    glm::vec4 ShapeFields() const override { return glm::vec4(radius, height, 0.0f, 0.0f); }

private:
    struct Capsule {
        glm::vec3 offset;  // from the transform's position to the capsule's middle
        float radius;
        float half;  // half the length of the inner segment
    };
    struct Result {
        glm::vec3 position;
        CollisionFlags flags;
    };
    Capsule CurrentCapsule() const;
    Result Slide(const glm::vec3& from, const glm::vec3& delta, const Capsule& capsule) const;
    void Resolve(glm::vec3& position, CollisionFlags& flags, const Capsule& capsule) const;

    bool _grounded = false;
    CollisionFlags _flags = CollisionFlags::None;
    glm::vec3 _velocity{0.0f};
    bool _reportedInactive = false;
    std::vector<WorldShape> _blockers;  // solids near the current move
    float _moveBaseY = 0.0f;            // height of the capsule's bottom when the current move began
    int _resolveIterations = 6;         // push-out passes per sub-step, from the physics settings
};

}  // namespace Engine
