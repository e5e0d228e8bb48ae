#pragma once
// Easing curves of the tween library. Each maps the normalised time t in [0, 1] to an eased fraction
// that is 0 at t = 0 and 1 at t = 1 (Back and Elastic overshoot in between).

#include <functional>
#include <string_view>

namespace Engine {

/// The standard eases. The numeric values follow the common authoring order (Elastic before Back) so
/// that eases stored as numbers in prefabs and scenes read as designers expect.
enum class Ease {
    Unset = 0,  ///< use the manager's default ease (OutQuad unless changed)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// A custom easing curve (for example an authored animation curve): t in [0, 1] -> eased fraction.
using EaseFunction = std::function<float(float)>;

/// Overshoot of the Back eases when none is given.
inline constexpr float kDefaultBackOvershoot = 1.70158f;

/// Evaluates `ease` at t (clamped to [0, 1]). `overshootOrAmplitude` is the Back overshoot or the
/// Elastic amplitude and `period` the Elastic period (normalised time); values <= 0 pick the defaults
/// (overshoot 1.70158, amplitude 1, period 0.3, or 0.45 for InOutElastic). Unset evaluates as OutQuad.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = 0.0f, float period = 0.0f);

/// The ease's name as written in data ("OutBack"); "Unset" for out-of-range values.
std::string_view EaseName(Ease ease);
/// Parses a name written by EaseName (case-sensitive); false when unknown.
bool TryParseEase(std::string_view name, Ease& out);

}  // namespace Engine
