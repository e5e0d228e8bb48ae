/*
 * Turns a JSON list of key rows into a rotation track per bone plus one track of hips offsets, and
 * reads eased values back out of them. FromJson does all the writing and ends by sorting the
 * tracks by time, which SampleTrack relies on. To read a keyed track, LocalTime first folds the
 * time into the clip, then SampleTrack picks two neighbouring keys and mixes them.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonGlm.h"
#include "engine/core/Transform.h"

namespace Engine {

// The result is never null: a faulty document yields a clip with whatever could be read, possibly
// without keys, so problems show only in `errors`.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& document, std::string name,
                                                       std::vector<std::string>& errors) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    if (!document.is_object()) {
        errors.push_back("expected an object with \"length\" and \"keys\"");
        return clip;
    }
    // The length has to be settled before the rows because key times are clamped to it, and it
    // must stay above zero because LocalTime divides by it.
    if (auto it = document.find("length"); it != document.end()) {
        if (it->is_number() && it->get<float>() > 0.0f)
            clip->length = it->get<float>();
        else
            errors.push_back("\"length\" must be a positive number; 1 s is used");
    }
    if (auto it = document.find("loop"); it != document.end()) {
        if (it->is_boolean())
            clip->loop = it->get<bool>();
        else
            errors.push_back("\"loop\" must be true or false");
    }
    const auto keys = document.find("keys");
    if (keys == document.end() || !keys->is_array()) {
        errors.push_back("\"keys\" must be a list of rows");
        return clip;
    }
    for (size_t row = 0; row < keys->size(); ++row) {
        const nlohmann::json& k = (*keys)[row];
        const std::string where = "keys[" + std::to_string(row) + "]";
        if (!k.is_object() || !k.contains("t") || !k["t"].is_number()) {
            errors.push_back(where + ": a row needs a time \"t\"");
            continue;
        }
        const float t = std::clamp(k["t"].get<float>(), 0.0f, clip->length);
        for (auto field = k.begin(); field != k.end(); ++field) {
            if (field.key() == "t") continue;
            try {
                if (field.key() == "HipsOffset") {
                    clip->_hips.push_back({t, field.value().get<glm::vec3>()});
                    continue;
                }
                const auto bone = HumanBoneFromName(field.key());
                if (!bone) {
                    errors.push_back(where + ": unknown bone '" + field.key() + "'");
                    continue;
                }
                // A malformed value throws here, before the key is added and the bit set, so a
                // bone in _mask has at least one key.
                const glm::vec3 euler = field.value().get<glm::vec3>();
                clip->_tracks[static_cast<int>(*bone)].push_back({t, EulerToQuat(euler)});
                clip->_mask |= BoneBit(*bone);
            } catch (const std::exception& e) {
                errors.push_back(where + ": '" + field.key() + "': " + e.what());
            }
        }
    }
    // Rows may come in any order. The stable sort keeps row order among equal times, which
    // clamping can also produce, so at a track's end the later row wins.
    for (auto& track : clip->_tracks)
        std::stable_sort(track.begin(), track.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(clip->_hips.begin(), clip->_hips.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    return clip;
}

// In a looping 0.8 s clip, -0.2 s becomes 0.6 and exactly 0.8 s becomes 0. Without looping the
// same inputs give 0 and 0.8.
float AnimationClip::LocalTime(float seconds) const {
    if (loop) {
        const float t = std::fmod(seconds, length);
        return t < 0.0f ? t + length : t;
    }
    return std::clamp(seconds, 0.0f, length);
}

template <class Key, class Mix>
auto AnimationClip::SampleTrack(const std::vector<Key>& keys, float t, Mix mix) const
    -> decltype(keys[0].value) {
    if (keys.size() == 1 || t <= keys.front().time) {
        if (!loop || keys.size() == 1 || t >= keys.front().time) return keys.front().value;
        // Before the first key of a looping clip: wrapping in from the last key.
        const float span = keys.front().time + (length - keys.back().time);
        // Keys at 0.2 and 0.8 in a 1 s clip leave a wrap of 0.4 s. At t = 0.1, 0.3 s have passed
        // since the last key, so u is 0.75 and eases to about 0.84. The branch below covers the
        // start of the same wrap: t = 0.9 gives u = 0.25.
        const float u = span > 0.0f ? (t + length - keys.back().time) / span : 0.0f;
        return mix(keys.back().value, keys.front().value, u * u * (3.0f - 2.0f * u));
    }
    if (t >= keys.back().time) {
        if (!loop) return keys.back().value;
        const float span = keys.front().time + (length - keys.back().time);
        const float u = span > 0.0f ? (t - keys.back().time) / span : 0.0f;
        return mix(keys.back().value, keys.front().value, u * u * (3.0f - 2.0f * u));
    }
    // Few keys per track: a linear scan beats a binary search here.
    size_t i = 1;
    // Here t lies strictly between the first and last key times, so the scan stops inside the
    // track without a bounds check.
    while (keys[i].time < t)
        ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    const float span = b.time - a.time;
    const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
    return mix(a.value, b.value, u * u * (3.0f - 2.0f * u));
}

glm::quat AnimationClip::SampleRotation(HumanBone bone, float seconds) const {
    const auto& keys = _tracks[static_cast<int>(bone)];
    if (keys.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return SampleTrack(keys, LocalTime(seconds),
                       [](const glm::quat& a, const glm::quat& b, float u) { return glm::slerp(a, b, u); });
}

glm::vec3 AnimationClip::SampleHipsOffset(float seconds) const {
    if (_hips.empty()) return glm::vec3(0.0f);
    return SampleTrack(_hips, LocalTime(seconds),
                       [](const glm::vec3& a, const glm::vec3& b, float u) { return a + (b - a) * u; });
}

void AnimationClip::Sample(float seconds, HumanPose& pose) const {
    for (int b = 0; b < kHumanBoneCount; ++b)
        pose.rotations[static_cast<size_t>(b)] = SampleRotation(static_cast<HumanBone>(b), seconds);
    pose.hipsOffset = SampleHipsOffset(seconds);
}

}  // namespace Engine
