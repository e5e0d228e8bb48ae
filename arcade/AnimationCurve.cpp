/*
 * Evaluates keyed curves and converts them to and from JSON through the reflected fields. Evaluate
 * handles the trivial sizes and makes sure the keys are in order, then EvaluateSorted finds the
 * segment and blends it, with Slope supplying the tangent at each end.
 */
#include "arcade/AnimationCurve.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/ReflectionBuilder.h"

// The field names registered here are also the JSON keys, because the conversions below go through
// this registration; renaming one changes the data format.
MM_REFLECT(ArcadeIdle::Data::Keyframe, "Keyframe") {
    type.Field("time", &ArcadeIdle::Data::Keyframe::time).Field("value", &ArcadeIdle::Data::Keyframe::value);
}
MM_REFLECT(ArcadeIdle::Data::AnimationCurve, "AnimationCurve") {
    type.Field("keys", &ArcadeIdle::Data::AnimationCurve::keys);
}

namespace ArcadeIdle::Data {

namespace {
template <class T>
void FromJsonVia(const nlohmann::json& json, T& out) {
    std::vector<std::string> errors;
    Engine::DeserializeFields(*Engine::TypeRegistry::Instance().Of<T>(), &out, json, errors);
    // Only the first error is reported.
    if (!errors.empty()) throw std::runtime_error(errors.front());
}
}  // namespace

void to_json(nlohmann::json& json, const Keyframe& key) {
    json = Engine::SerializeFields(*Engine::TypeRegistry::Instance().Of<Keyframe>(), &key);
}
void from_json(const nlohmann::json& json, Keyframe& key) {
    FromJsonVia(json, key);
}
void to_json(nlohmann::json& json, const AnimationCurve& curve) {
    json = Engine::SerializeFields(*Engine::TypeRegistry::Instance().Of<AnimationCurve>(), &curve);
}
void from_json(const nlohmann::json& json, AnimationCurve& curve) {
    FromJsonVia(json, curve);
}

namespace {

// For keys (0,0), (1,1), (2,4) the slopes are 1, 2 and 3. Neighbours at the same time give 0
// instead of a division by zero.
float Slope(const std::vector<Keyframe>& k, size_t i) {
    const size_t lo = i == 0 ? 0 : i - 1;
    const size_t hi = i + 1 >= k.size() ? k.size() - 1 : i + 1;
    const float dt = k[hi].time - k[lo].time;
    return dt > 0.0f ? (k[hi].value - k[lo].value) / dt : 0.0f;
}

// Needs at least one key, in time order.
float EvaluateSorted(const std::vector<Keyframe>& k, float time) {
    if (time <= k.front().time) return k.front().value;
    if (time >= k.back().time) return k.back().value;
    const auto next =
        std::upper_bound(k.begin(), k.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    // `time` lies strictly between the first and last key here, so `next` is neither begin nor end
    // and both i and i + 1 are valid.
    const size_t i = static_cast<size_t>(next - k.begin()) - 1;
    const Keyframe& a = k[i];
    const Keyframe& b = k[i + 1];
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Slopes are per unit of time while s runs from 0 to 1, hence the factor dt. With the keys
    // (0,0), (1,1), (2,4) at time 0.5: 0.125 * 1 + 0.5 * 1 - 0.125 * 2 = 0.375.
    return h00 * a.value + h10 * dt * Slope(k, i) + h01 * b.value + h11 * dt * Slope(k, i + 1);
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1) return keys.front().value;
    if (std::is_sorted(keys.begin(), keys.end(),
                       [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; }))
        return EvaluateSorted(keys, time);
    std::vector<Keyframe> sorted = keys;
    // A stable sort keeps keys with equal times in their authored order, which decides the value
    // on each side of a jump.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return EvaluateSorted(sorted, time);
}

AnimationCurve AnimationCurve::Linear(float from, float to) {
    return AnimationCurve{{{0.0f, from}, {1.0f, to}}};
}

}  // namespace ArcadeIdle::Data
