#pragma once
// The humanoid skeleton every character of the game shares: seventeen bones in one fixed hierarchy,
// named as clips, masks and look files spell them. A pose is one local rotation per bone (relative to
// the bone's rest orientation, which is the identity: every rig is built standing, arms down) plus an
// offset of the hips from their rest position.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

enum class HumanBone : uint8_t {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    Count
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBone::Count);

/// The name of `bone` ("LeftUpperArm").
std::string_view HumanBoneName(HumanBone bone);
/// The bone named `name`, or nothing.
std::optional<HumanBone> HumanBoneFromName(std::string_view name);
/// The parent of `bone`; HumanBone::Count for the hips (the rig's root bone).
HumanBone HumanBoneParent(HumanBone bone);

/// A set of bones, one bit per bone.
using HumanBoneMask = uint32_t;
inline constexpr HumanBoneMask kAllHumanBones = (1u << kHumanBoneCount) - 1u;
inline constexpr HumanBoneMask BoneBit(HumanBone bone) {
    return 1u << static_cast<int>(bone);
}

struct HumanPose {
    /// Local rotation of each bone relative to its rest orientation.
    std::array<glm::quat, kHumanBoneCount> rotations;
    /// Offset of the hips from their rest position, in the character's space.
    glm::vec3 hipsOffset{0.0f};

    HumanPose() { rotations.fill(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }
};

/// Rest offsets of the bones from their parents (the hips' from the character's origin), in metres, for
/// a rig of `height` (1 for the standard 1.8 m adult) and `build` (shoulder and hip width factor).
std::array<glm::vec3, kHumanBoneCount> HumanRestOffsets(float height, float build);

}  // namespace Engine
