/*
 * Turns a normalised time into an eased fraction by closed formulas, and converts eases to and
 * from their names. EvaluateEase clamps the time and fills in default parameters before it picks a
 * formula, so the elastic and bounce helpers receive times in [0, 1]. The In and InOut bounces are
 * mirrored and scaled from the one Out curve. Nothing here holds mutable state; the name table is
 * tied to the enum by position alone.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness, each shifted so that neighbours meet at 1, the bounce points.
// The added constants are the lowest value of each arc. For example, t = 0.5 falls in the second
// arc: t becomes about -0.04545, and 7.5625 * t * t + 0.75 gives 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic with amplitude a (>= 1) and period p, as in the classic Penner equations.
float ElasticShift(float a, float p) {
    // Picks the phase so that a * sin(2 * pi * shift / p) is 1, which makes the curve land on its
    // end value. asin accepts arguments up to 1, so amplitudes of 1 or less take the quarter
    // period, the same value the formula gives for a = 1.
    return a <= 1.0f ? p / 4.0f : p / (2.0f * kPi) * std::asin(1.0f / a);
}

// The end points are returned exactly because the formula does not reach them cleanly: at t = 0
// the envelope is still 2^-10, about 0.001, not 0.
float InElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float s = ElasticShift(a, p);
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / p));
}

float OutElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float s = ElasticShift(a, p);
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / p) + 1.0f;
}

float InOutElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float s = ElasticShift(a, p);
    // Maps the time to [-1, 1) so that each half runs its own envelope; at the seam, t = 0, both
    // halves give 0.5 for amplitudes of at least 1.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / p));
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / p) * 0.5f + 1.0f;
}

// Indexed by the numeric value of Ease, so the order must match the enum exactly. Inserting or
// moving an ease in one place alone shifts the names read and written after it.
constexpr std::array<std::string_view, 32> kNames = {
    "Unset",     "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart",
    "InQuint",   "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",
    "OutCirc",   "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",
    "InOutBack", "InBounce",  "OutBounce",  "InOutBounce",
};

}  // namespace

float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period) {
    if (!(t > 0.0f)) t = 0.0f;  // also maps NaN to 0
    if (t > 1.0f) t = 1.0f;
    // One parameter serves two families, so both readings are prepared here and the chosen case
    // uses at most one. The comparison is false for NaN as well, which therefore also selects the
    // defaults.
    const float s = overshootOrAmplitude > 0.0f ? overshootOrAmplitude : kDefaultBackOvershoot;
    const float a = overshootOrAmplitude > 0.0f ? overshootOrAmplitude : 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::Unset:
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            const float u = 1.0f - t;
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            const float u = 1.0f - t;
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            const float u = 1.0f - t;
            return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - 16.0f * u * u * u * u * u;
        }
        case Ease::InExpo:
            // The power at t = 0 is 2^-10 rather than 0, hence the exact start value.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt((2.0f - t) * t);
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                            : 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
        case Ease::InElastic:
            return InElastic(t, a, period > 0.0f ? period : 0.3f);
        case Ease::OutElastic:
            return OutElastic(t, a, period > 0.0f ? period : 0.3f);
        case Ease::InOutElastic:
            return InOutElastic(t, a, period > 0.0f ? period : 0.45f);
        case Ease::InBack:
            // The bracket is negative while t < s / (s + 1), which pulls the curve below 0 first.
            // With the default overshoot, t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            const float s2 = s * 1.525f;
            // Both halves give 0.5 at the middle whatever s2 is, because its terms cancel at u = 1
            // and at u = -1.
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Reached by values outside the enum, such as a bad number cast to Ease; they behave like
    // OutQuad.
    return t * (2.0f - t);
}

std::string_view EaseName(Ease ease) {
    // A negative value becomes a huge unsigned index, so the single upper bound check covers both
    // ends.
    const auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

// Leaves `out` untouched on failure. "Unset" is a known name, so it succeeds and yields
// Ease::Unset.
bool TryParseEase(std::string_view name, Ease& out) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

}  // namespace Engine
