#pragma once
// A curve of keys (time, value) evaluated smoothly between them: cubic Hermite pieces whose tangents are
// the slopes between the neighbouring keys (one-sided at both ends, so two keys make a line), clamped to the
// first and last value outside the keys. The arcade uses curves for the height profile of an item's flight
// and the speed profile of money flying into a carrier; designers author them as lists of keys.

#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ArcadeIdle::Data {

/// One key of a curve.
struct Keyframe {
    /// Where the key sits on the curve's time axis.
    float time = 0.0f;
    /// The curve's value at `time`.
    float value = 0.0f;
};

struct AnimationCurve {
    /// The keys, in increasing time (Evaluate sorts a copy when they are not).
    std::vector<Keyframe> keys;

    /// The value at `time`; 0 for a curve without keys, the key's value for a single key.
    float Evaluate(float time) const;
    /// A straight line from (0, `from`) to (1, `to`).
    static AnimationCurve Linear(float from, float to);
};

/// A curve reads and writes as {"keys": [{"time": t, "value": v}, ...]} (bad keys throw, naming why).
void to_json(nlohmann::json& json, const Keyframe& key);
void from_json(const nlohmann::json& json, Keyframe& key);
void to_json(nlohmann::json& json, const AnimationCurve& curve);
void from_json(const nlohmann::json& json, AnimationCurve& curve);

}  // namespace ArcadeIdle::Data
