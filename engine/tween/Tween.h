#pragma once
// Handles to tweens and delayed calls, and the entry points that create them.
//
// Contracts:
// - A Tween is a small copyable handle. It stays safe after the tween has ended (or after its World is
//   gone): queries then read as inactive and control calls do nothing.
// - Tweens are stepped at Phase::Tweens: game-time tweens (World::time.deltaTime, follows timeScale)
//   first, then real-time ones (SetUpdate(true), unscaledDeltaTime). A tween created before the tween
//   phase of a frame is first stepped in that frame; one created during the tween phase (in a tween
//   callback) is first stepped in the next frame.
// - The start value is read from the getter when the tween starts (its first step after the delay),
//   unless From(...) set it. Relative end values are resolved at that moment too.
// - Owner: a tween bound to an owner (SetLink, or the owner argument) dies silently once the owner is
//   destroyed: no further step and no callback, not even OnKill. Transform tweens are bound to the
//   transform's game object and targeted at the transform, so DOKill(transform) stops them.
// - Callbacks run on the main thread inside the tween phase; they may create, kill or complete any
//   tween, this one included.
// - Order of callbacks in one step: OnStart (first step after the delay), OnUpdate, OnStepComplete
//   (each finished loop), OnComplete (once, when the last loop ends), OnKill (when the tween is killed
//   or ends with auto-kill on).

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Ease.h"

namespace Engine {

class Object;
class Transform;
class Sequence;

using TweenCallback = std::function<void()>;

/// How a tween with several loops plays each loop after the first.
enum class LoopType {
    Restart,      ///< every loop plays from the start value to the end value
    Yoyo,         ///< odd loops play backwards, from the end value to the start value
    Incremental,  ///< every loop continues from where the previous one ended (start + change × loop)
};

/// How a rotation tween turns.
enum class RotateMode {
    Fast,           ///< Euler angles, each axis the short way round (never more than 180°)
    FastBeyond360,  ///< Euler angles as given: rotating from 0 to 720 about z spins twice
    WorldAxisAdd,   ///< adds the given Euler angles to the start rotation about world axes
    LocalAxisAdd,   ///< adds the given Euler angles to the start rotation about local axes
};

/// Identifies a tween inside its manager; all zero means "none".
struct TweenId {
    uint32_t manager = 0;
    uint32_t index = 0;
    uint32_t generation = 0;
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

namespace TweenDetail {

/// How a value of type T is stored in the tween's four channels.
template <class T>
struct ValueTraits;
template <>
struct ValueTraits<float> {
    static constexpr int dims = 1;
    static glm::vec4 Pack(float v) { return {v, 0, 0, 0}; }
    static float Unpack(const glm::vec4& v) { return v.x; }
};
template <>
struct ValueTraits<double> {
    static constexpr int dims = 1;
    static glm::vec4 Pack(double v) { return {static_cast<float>(v), 0, 0, 0}; }
    static double Unpack(const glm::vec4& v) { return v.x; }
};
template <>
struct ValueTraits<int> {
    static constexpr int dims = 1;
    static glm::vec4 Pack(int v) { return {static_cast<float>(v), 0, 0, 0}; }
    static int Unpack(const glm::vec4& v) { return static_cast<int>(std::lround(v.x)); }
};
template <>
struct ValueTraits<glm::vec2> {
    static constexpr int dims = 2;
    static glm::vec4 Pack(const glm::vec2& v) { return {v, 0, 0}; }
    static glm::vec2 Unpack(const glm::vec4& v) { return {v.x, v.y}; }
};
template <>
struct ValueTraits<glm::vec3> {
    static constexpr int dims = 3;
    static glm::vec4 Pack(const glm::vec3& v) { return {v, 0}; }
    static glm::vec3 Unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct ValueTraits<glm::vec4> {
    static constexpr int dims = 4;
    static glm::vec4 Pack(const glm::vec4& v) { return v; }
    static glm::vec4 Unpack(const glm::vec4& v) { return v; }
};

/// How the channels are interpolated.
enum class Interpolation { Linear, ShortestAngles, Slerp };

/// Type-erased access to the tweened value (channels beyond `dims` are ignored).
struct ValueAccess {
    int dims = 1;
    Interpolation interpolation = Interpolation::Linear;
    std::function<glm::vec4()> get;
    std::function<void(const glm::vec4&)> set;
};

template <class T, class G, class S>
ValueAccess MakeAccess(G&& getter, S&& setter) {
    ValueAccess a;
    a.dims = ValueTraits<T>::dims;
    a.get = [g = std::forward<G>(getter)]() { return ValueTraits<T>::Pack(static_cast<T>(g())); };
    a.set = [s = std::forward<S>(setter)](const glm::vec4& v) { s(ValueTraits<T>::Unpack(v)); };
    return a;
}

}  // namespace TweenDetail

/// Options and control shared by tweens and sequences. Setters return the handle for chaining and do
/// nothing on an empty or dead handle.
template <class Self>
class TweenHandleBase {
public:
    /// Seconds to wait before the first loop starts (a nested tween's delay shifts it in its sequence).
    Self& SetDelay(float seconds);
    /// Eases the tween (a sequence eases its whole timeline; sequences default to Linear).
    Self& SetEase(Ease ease);
    /// Eases with a Back overshoot or an Elastic amplitude (and Elastic period).
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    /// Eases with a custom curve (t in [0, 1] -> fraction).
    Self& SetEase(EaseFunction curve);
    /// Number of loops (1 plays once, -1 loops until killed) and how they repeat.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// With true, the end value given at creation is added to the start value read when it starts.
    Self& SetRelative(bool relative = true);
    /// true: steps in real time, ignoring timeScale; false (default): game time.
    Self& SetUpdate(bool realTime);
    /// Binds the tween to `owner` (component or game object): it dies silently with the owner.
    Self& SetLink(const Object* owner);
    /// Key for DOTween::Kill(target) and friends; transform tweens target their transform.
    Self& SetTarget(const void* target);
    /// Key for DOTween::KillById.
    Self& SetId(std::string id);
    /// With false the tween survives its completion (and can be restarted) until killed.
    Self& SetAutoKill(bool autoKill);

    /// Runs once, on the first step after the delay (a nested tween: when the play head reaches it).
    Self& OnStart(TweenCallback callback);
    /// Runs after every step that moved the tween, once its value is applied.
    Self& OnUpdate(TweenCallback callback);
    /// Runs each time a loop ends (the last one included).
    Self& OnStepComplete(TweenCallback callback);
    /// Runs once, when the last loop ends (or Complete/Kill(true) jumps there).
    Self& OnComplete(TweenCallback callback);
    /// Runs when the tween is killed or auto-killed at its end; never when its owner is destroyed.
    Self& OnKill(TweenCallback callback);

    /// Stops the tween. With `complete`, it first jumps to its end (end value applied, callbacks of the
    /// skipped part and OnComplete fired). OnKill fires either way.
    void Kill(bool complete = false);
    /// Jumps to the end and fires OnComplete (an endless tween ends at the end of its current loop).
    void Complete();
    /// Holds the tween where it is (delay included) until Play.
    void Pause();
    /// Resumes a paused tween.
    void Play();
    /// Pause when playing, Play when paused.
    void TogglePause();
    /// Plays again from the start (with the delay again when `includeDelay`).
    void Restart(bool includeDelay = true);
    /// Moves to `seconds` of elapsed time (loops included, delay excluded) without firing callbacks.
    void Goto(float seconds, bool andPlay = false);

    /// True until the tween is killed (or ends with auto-kill on) or its owner is destroyed.
    bool IsActive() const;
    /// Active, not paused and not complete.
    bool IsPlaying() const;
    /// The last loop has ended.
    bool IsComplete() const;
    /// Seconds played (after the delay), loops included unless told otherwise.
    float Elapsed(bool includeLoops = true) const;
    /// Duration of one loop, or of all loops (-1 for endless ones).
    float Duration(bool includeLoops = true) const;
    /// Elapsed / Duration in [0, 1] (of the current loop for endless tweens).
    float ElapsedPercentage(bool includeLoops = true) const;
    /// Loops that have ended so far.
    int CompletedLoops() const;
    /// Loop count as set (-1: endless).
    int Loops() const;
    /// Delay before the first loop, in seconds.
    float Delay() const;

    /// The tween's identity (zero when empty).
    TweenId GetId() const { return _id; }
    /// Same as IsActive().
    explicit operator bool() const { return IsActive(); }
    /// Handles are equal when they refer to the same tween.
    friend bool operator==(const TweenHandleBase& a, const TweenHandleBase& b) { return a._id == b._id; }

protected:
    TweenHandleBase() = default;
    explicit TweenHandleBase(TweenId id) : _id(id) {}
    Self& Me() { return static_cast<Self&>(*this); }
    TweenId _id;
};

/// A value tween or delayed call (or a sequence, stored as a Tween).
class Tween : public TweenHandleBase<Tween> {
public:
    /// An empty handle (inactive).
    Tween() = default;
    /// The handle of tween `id` (handed out by TweenManager).
    explicit Tween(TweenId id) : TweenHandleBase(id) {}

    /// Plays from the given end value to the current one: the current value is read now and becomes
    /// the end, and the target jumps to the old end value (added to the current with `isRelative`).
    Tween& From(bool isRelative = false);
    /// Plays from `value` to the end value; with `setImmediately` the target jumps to `value` now.
    template <class V>
    Tween& From(const V& value, bool setImmediately = true) {
        return FromPacked(TweenDetail::ValueTraits<V>::Pack(value), setImmediately);
    }
    /// Sets an absolute end value; a tween that has started is rewound and plays again from its start
    /// value towards `value`.
    template <class V>
    Tween& ChangeEndValue(const V& value) {
        return ChangeEndPacked(TweenDetail::ValueTraits<V>::Pack(value));
    }

private:
    Tween& FromPacked(const glm::vec4& value, bool setImmediately);
    Tween& ChangeEndPacked(const glm::vec4& value);
};

/// Static entry points on World::Current()'s TweenManager (an error is logged, and an empty handle
/// returned, when no World exists).
class DOTween {
public:
    /// Tweens the value read by `getter` and written by `setter` to `end` in `duration` seconds. The
    /// value type is the getter's return type: float, double, int (rounded), glm::vec2, vec3 or vec4.
    template <std::invocable G, class S, class V>
    static Tween To(G&& getter, S&& setter, const V& end, float duration) {
        using T = std::decay_t<std::invoke_result_t<G&>>;
        return ToValue(TweenDetail::MakeAccess<T>(std::forward<G>(getter), std::forward<S>(setter)),
                       TweenDetail::ValueTraits<T>::Pack(static_cast<T>(end)), duration);
    }
    /// Tweens a number from `from` to `to`, handing each value to `setter`.
    static Tween To(std::function<void(float)> setter, float from, float to, float duration);
    /// Tweens only the alpha of a colour (RGB is read afresh each step, so it may change meanwhile).
    static Tween ToAlpha(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                         float endAlpha, float duration);
    /// A new empty sequence, optionally bound to `owner`.
    static Engine::Sequence Sequence(const Object* owner = nullptr);

    /// Kills every tween with this target; returns how many.
    static int Kill(const void* target, bool complete = false);
    /// Kills every tween with this id; returns how many.
    static int KillById(std::string_view id, bool complete = false);
    /// Kills every tween bound to `owner`; returns how many.
    static int KillOwnedBy(const Object* owner, bool complete = false);
    /// Kills every tween of the current World.
    static int KillAll(bool complete = false);
    /// Completes every tween with this target; returns how many.
    static int Complete(const void* target);
    static int Pause(const void* target);
    static int Play(const void* target);
    /// True when an active tween has this target (and, if asked, is playing).
    static bool IsTweening(const void* target, bool alsoCheckIfIsPlaying = false);
    /// Number of active top-level tweens and sequences.
    static int TotalActiveTweens();

    /// Type-erased value tween (what To builds on).
    static Tween ToValue(TweenDetail::ValueAccess access, const glm::vec4& end, float duration);
};

/// Tweens and timers that drive no property of their own.
class DOVirtual {
public:
    /// Calls `callback` after `seconds` of game time (or real time with `realTime`). Bound to `owner`
    /// when given. The handle can be killed (Kill(true) runs the callback at once), paused and queried.
    static Tween DelayedCall(float seconds, TweenCallback callback, const Object* owner = nullptr,
                             bool realTime = false);
    /// Tweens a number from `from` to `to`, handing each value to `onVirtualUpdate`.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate,
                       const Object* owner = nullptr);
    /// from + (to - from) × ease(t).
    static float EasedValue(float from, float to, float t, Ease ease);
};

// ---------------------------------------------------------------- transform tweens
// Each targets the transform and is bound to its game object; a null transform logs an error and
// returns an empty handle.

/// World position.
Tween DOMove(Transform* transform, const glm::vec3& end, float duration);
Tween DOMoveX(Transform* transform, float end, float duration);
Tween DOMoveY(Transform* transform, float end, float duration);
Tween DOMoveZ(Transform* transform, float end, float duration);
/// Local position.
Tween DOLocalMove(Transform* transform, const glm::vec3& end, float duration);
Tween DOLocalMoveX(Transform* transform, float end, float duration);
Tween DOLocalMoveY(Transform* transform, float end, float duration);
Tween DOLocalMoveZ(Transform* transform, float end, float duration);
/// World rotation to Euler angles in degrees.
Tween DORotate(Transform* transform, const glm::vec3& endEuler, float duration,
               RotateMode mode = RotateMode::Fast);
/// Local rotation to Euler angles in degrees.
Tween DOLocalRotate(Transform* transform, const glm::vec3& endEuler, float duration,
                    RotateMode mode = RotateMode::Fast);
/// World rotation along the shortest arc (spherical interpolation).
Tween DORotateQuaternion(Transform* transform, const glm::quat& end, float duration);
Tween DOLocalRotateQuaternion(Transform* transform, const glm::quat& end, float duration);
/// Local scale.
Tween DOScale(Transform* transform, const glm::vec3& end, float duration);
Tween DOScale(Transform* transform, float end, float duration);
Tween DOScaleX(Transform* transform, float end, float duration);
Tween DOScaleY(Transform* transform, float end, float duration);
Tween DOScaleZ(Transform* transform, float end, float duration);
/// Kills the tweens targeting `transform`; returns how many.
int DOKill(Transform* transform, bool complete = false);
/// Completes the tweens targeting `transform`; returns how many.
int DOComplete(Transform* transform);

}  // namespace Engine
