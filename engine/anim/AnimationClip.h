#pragma once
// A keyframed clip of bone rotations. Data files ("Animations/Clips/Walk") list rows of keys:
//
//   {"length": 0.8, "loop": true,
//    "keys": [{"t": 0,   "LeftUpperLeg": [-28, 0, 0], "Hips": [0, 4, 0], "HipsOffset": [0, 0.02, 0]},
//             {"t": 0.4, "LeftUpperLeg": [28, 0, 0]}]}
//
// A bone value is Euler degrees [x, y, z] (applied Z, then X, then Y) relative to the bone's rest; a bone
// is keyed only at the rows that name it and keeps a constant value outside its first and last key. A
// looping clip wraps from its last key to the first over the rest of its length. Between keys values ease
// in and out (smoothstep), so swings settle at their extremes. Bones no row names stay at rest.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/Humanoid.h"

namespace Engine {

class AnimationClip {
public:
    struct RotationKey {
        float time = 0.0f;
        glm::quat value{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct OffsetKey {
        float time = 0.0f;
        glm::vec3 value{0.0f};
    };

    /// The clip's name (its file name).
    std::string name;
    /// Seconds.
    float length = 1.0f;
    bool loop = true;

    /// Reads a clip document; bad entries are reported in `errors` ("keys[2]: ...") and skipped.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& document, std::string name,
                                                   std::vector<std::string>& errors);

    /// True when the clip keys `bone`.
    bool Animates(HumanBone bone) const { return (_mask & BoneBit(bone)) != 0; }
    /// The bones the clip keys.
    HumanBoneMask Mask() const { return _mask; }
    /// The bone's rotation at `seconds` (identity for bones the clip does not key).
    glm::quat SampleRotation(HumanBone bone, float seconds) const;
    /// The hips offset at `seconds`.
    glm::vec3 SampleHipsOffset(float seconds) const;
    /// The whole pose at `seconds` into `pose`.
    void Sample(float seconds, HumanPose& pose) const;

private:
    float LocalTime(float seconds) const;
    template <class Key, class Mix>
    auto SampleTrack(const std::vector<Key>& keys, float t, Mix mix) const -> decltype(keys[0].value);

    std::vector<RotationKey> _tracks[kHumanBoneCount];
    std::vector<OffsetKey> _hips;
    HumanBoneMask _mask = 0;
};

}  // namespace Engine
