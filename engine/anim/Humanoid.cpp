/*
 * Holds the fixed tables of the skeleton and works out where the joints sit for a given body. The
 * name and parent tables are indexed by the value of HumanBone, so a change to the order of the
 * enum must be made in both tables too. Lookups answer an out-of-range bone or unknown name with a
 * fallback value.
 */
#include "engine/anim/Humanoid.h"

namespace Engine {

namespace {
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
    "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot"};
// Every parent has a lower index than its children (LeftUpperArm is 5, its parent Chest 2), so a
// loop in enum order meets the parent first. CreateBones depends on this.
constexpr std::array<HumanBone, kHumanBoneCount> kParents = {
    HumanBone::Count,        HumanBone::Hips,          HumanBone::Spine,         HumanBone::Chest,
    HumanBone::Neck,         HumanBone::Chest,         HumanBone::LeftUpperArm,  HumanBone::LeftLowerArm,
    HumanBone::Chest,        HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::Hips,
    HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg,  HumanBone::Hips,          HumanBone::RightUpperLeg,
    HumanBone::RightLowerLeg};
}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
    const int i = static_cast<int>(bone);
    return i >= 0 && i < kHumanBoneCount ? kNames[static_cast<size_t>(i)] : std::string_view("None");
}

std::optional<HumanBone> HumanBoneFromName(std::string_view name) {
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (kNames[static_cast<size_t>(i)] == name) return static_cast<HumanBone>(i);
    return std::nullopt;
}

HumanBone HumanBoneParent(HumanBone bone) {
    const int i = static_cast<int>(bone);
    return i >= 0 && i < kHumanBoneCount ? kParents[static_cast<size_t>(i)] : HumanBone::Count;
}

std::array<glm::vec3, kHumanBoneCount> HumanRestOffsets(float height, float build) {
    const float h = height;
    const float w = build;
    std::array<glm::vec3, kHumanBoneCount> o{};
    auto set = [&o](HumanBone b, glm::vec3 v) { o[static_cast<size_t>(b)] = v; };
    set(HumanBone::Hips, {0.0f, 0.94f * h, 0.0f});
    set(HumanBone::Spine, {0.0f, 0.12f * h, 0.0f});
    set(HumanBone::Chest, {0.0f, 0.2f * h, 0.0f});
    set(HumanBone::Neck, {0.0f, 0.25f * h, 0.0f});
    set(HumanBone::Head, {0.0f, 0.09f * h, 0.0f});
    set(HumanBone::LeftUpperArm, {-0.2f * w * h, 0.2f * h, 0.0f});
    set(HumanBone::RightUpperArm, {0.2f * w * h, 0.2f * h, 0.0f});
    set(HumanBone::LeftLowerArm, {0.0f, -0.28f * h, 0.0f});
    set(HumanBone::RightLowerArm, {0.0f, -0.28f * h, 0.0f});
    set(HumanBone::LeftHand, {0.0f, -0.25f * h, 0.0f});
    set(HumanBone::RightHand, {0.0f, -0.25f * h, 0.0f});
    set(HumanBone::LeftUpperLeg, {-0.1f * w * h, -0.04f * h, 0.0f});
    set(HumanBone::RightUpperLeg, {0.1f * w * h, -0.04f * h, 0.0f});
    set(HumanBone::LeftLowerLeg, {0.0f, -0.42f * h, 0.0f});
    set(HumanBone::RightLowerLeg, {0.0f, -0.42f * h, 0.0f});
    set(HumanBone::LeftFoot, {0.0f, -0.4f * h, 0.0f});
    set(HumanBone::RightFoot, {0.0f, -0.4f * h, 0.0f});
    return o;
}

}  // namespace Engine
