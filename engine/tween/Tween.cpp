/*
 * Turns static calls and transform shortcuts into tweens owned by the current World's
 * TweenManager. A shortcut wraps one transform property in a getter and setter that exchange a
 * glm::vec4, then passes that pair through TransformTween, which creates the tween, targets it and
 * binds it. The DOTween and DOVirtual functions look the manager up afresh for each request and
 * forward to it. When no World exists, the request logs an error and yields an empty handle, zero
 * or false.
 */
#include "engine/tween/Tween.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace Engine {
namespace {

// Callers must test the result for null. The name in `what` prefixes the log line, so the error
// points at the public function that was called.
TweenManager* CurrentManager(const char* what) {
    World* world = World::Current();
    if (!world) {
        Log::Error(what, ": no World exists; nothing done");
        return nullptr;
    }
    return &world->Get<TweenManager>();
}

using TweenDetail::Interpolation;
using TweenDetail::ValueAccess;

// A tween of one transform property: targeted at the transform and bound to its game object.
Tween TransformTween(Transform* t, const char* what, ValueAccess access, const glm::vec4& end,
                     float duration) {
    // Tested first because the transform is dereferenced below to reach its game object. The
    // shortcuts also send their null case here, so the message is worded in one place.
    if (!t) {
        Log::Error(what, ": the transform is null; no tween created");
        return {};
    }
    TweenManager* m = CurrentManager(what);
    if (!m) return {};
    Tween tween = m->ToValue(std::move(access), end, duration);
    // The two keys differ: DOKill finds the tween by the transform, while its lifetime follows the
    // game object. The accessors hold a raw Transform pointer, so without the link they could
    // still be called after the object was destroyed.
    tween.SetTarget(t).SetLink(t->gameObject);
    return tween;
}

// The fourth channel is padding: zero on reading and dropped on writing.
ValueAccess Vec3Access(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set) {
    ValueAccess a;
    a.dims = 3;
    a.get = [get = std::move(get)] { return glm::vec4(get(), 0.0f); };
    a.set = [set = std::move(set)](const glm::vec4& v) { set(glm::vec3(v)); };
    return a;
}

// The single number always travels in x, whichever axis it stands for; the closures supplied by
// the caller choose the real component.
ValueAccess AxisAccess(std::function<float()> get, std::function<void(float)> set) {
    ValueAccess a;
    a.dims = 1;
    a.get = [get = std::move(get)] { return glm::vec4(get(), 0.0f, 0.0f, 0.0f); };
    a.set = [set = std::move(set)](const glm::vec4& v) { set(v.x); };
    return a;
}

Tween MoveAxis(Transform* t, int axis, bool local, float end, float duration, const char* what) {
    // The empty accessor is never called, because TransformTween logs and returns before using it.
    if (!t) return TransformTween(nullptr, what, {}, {}, duration);
    ValueAccess a =
        AxisAccess([t, axis, local] { return local ? t->LocalPosition()[axis] : t->Position()[axis]; },
                   [t, axis, local](float v) {
                       // The whole vector is read again at each write, so changes made meanwhile
                       // to the other two axes survive and DOMoveX can run beside DOMoveY. With
                       // the position at (2, 5, 0), axis 0 and v = 3, it writes (3, 5, 0).
                       glm::vec3 p = local ? t->LocalPosition() : t->Position();
                       p[axis] = v;
                       local ? t->SetLocalPosition(p) : t->SetPosition(p);
                   });
    // The end goes in the first channel even for y or z: DOMoveY to 4 passes {4, 0, 0, 0}, and the
    // index 1 lives only in the closures.
    return TransformTween(t, what, std::move(a), {end, 0, 0, 0}, duration);
}

Tween ScaleAxis(Transform* t, int axis, float end, float duration, const char* what) {
    if (!t) return TransformTween(nullptr, what, {}, {}, duration);
    ValueAccess a = AxisAccess([t, axis] { return t->LocalScale()[axis]; },
                               [t, axis](float v) {
                                   // Reading the current scale first keeps the other two
                                   // components, so tweens on different axes can overlap.
                                   glm::vec3 s = t->LocalScale();
                                   s[axis] = v;
                                   t->SetLocalScale(s);
                               });
    return TransformTween(t, what, std::move(a), {end, 0, 0, 0}, duration);
}

Tween RotateTween(Transform* t, const glm::vec3& endEuler, float duration, RotateMode mode, bool local,
                  const char* what) {
    if (!t) return TransformTween(nullptr, what, {}, {}, duration);
    ValueAccess a;
    a.dims = 3;
    // These two modes share their accessors and differ only in the path taken. From 350 to 10
    // degrees, Fast turns 20 degrees forward through 360, while FastBeyond360 runs 340 degrees
    // back.
    if (mode == RotateMode::Fast || mode == RotateMode::FastBeyond360) {
        a.interpolation = mode == RotateMode::Fast ? Interpolation::ShortestAngles : Interpolation::Linear;
        a.get = [t, local] { return glm::vec4(local ? t->LocalEulerAngles() : t->EulerAngles(), 0.0f); };
        a.set = [t, local](const glm::vec4& v) {
            local ? t->SetLocalEulerAngles(glm::vec3(v)) : t->SetEulerAngles(glm::vec3(v));
        };
    } else {
        // Axis-add modes turn away from the rotation found at the start by the tweened Euler offset.
        auto base = std::make_shared<glm::quat>(1.0f, 0.0f, 0.0f, 0.0f);
        // Independent of `local`: this picks the axes the offset turns about, while `local` picks
        // which rotation is read and written.
        const bool localAxes = mode == RotateMode::LocalAxisAdd;
        // This getter has a side effect: it records the starting rotation and reports zero, so the
        // tween runs from no offset to the full one. It must run before the setter, which would
        // otherwise build on the identity. The shared pointer lets both closures, and any copies
        // of them, see the same recorded rotation.
        a.get = [t, local, base] {
            *base = local ? t->LocalRotation() : t->Rotation();
            return glm::vec4(0.0f);
        };
        a.set = [t, local, base, localAxes](const glm::vec4& v) {
            // The offset is measured from the recorded start, not from the previous step, so
            // rounding errors don't build up. With a 90 degree turn about y, the halfway value is
            // (0, 45, 0).
            const glm::quat offset = EulerToQuat(glm::vec3(v));
            // Quaternion order matters. With the offset on the right, the turn is about the
            // object's own axes; on the left, it is about the axes of the space the rotation is
            // expressed in, which is the parent's when `local` is set.
            const glm::quat q = localAxes ? *base * offset : offset * *base;
            local ? t->SetLocalRotation(q) : t->SetRotation(q);
        };
    }
    // In the Euler modes this is the angle to arrive at; in the axis-add modes it is the total
    // amount to turn.
    return TransformTween(t, what, std::move(a), glm::vec4(endEuler, 0.0f), duration);
}

Tween QuaternionTween(Transform* t, const glm::quat& end, float duration, bool local, const char* what) {
    if (!t) return TransformTween(nullptr, what, {}, {}, duration);
    ValueAccess a;
    a.dims = 4;
    a.interpolation = Interpolation::Slerp;
    a.get = [t, local] {
        const glm::quat q = local ? t->LocalRotation() : t->Rotation();
        // Channels are stored x, y, z, w, but the glm::quat constructor takes w first, so the
        // setter has to reorder them.
        return glm::vec4(q.x, q.y, q.z, q.w);
    };
    a.set = [t, local](const glm::vec4& v) {
        // Normalised because a blended value may not have unit length, and only a unit quaternion
        // is a pure rotation.
        const glm::quat q = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
        local ? t->SetLocalRotation(q) : t->SetRotation(q);
    };
    return TransformTween(t, what, std::move(a), glm::vec4(end.x, end.y, end.z, end.w), duration);
}

}  // namespace

// ---------------------------------------------------------------- DOTween

Tween DOTween::ToValue(TweenDetail::ValueAccess access, const glm::vec4& end, float duration) {
    TweenManager* m = CurrentManager("DOTween::To");
    return m ? m->ToValue(std::move(access), end, duration) : Tween{};
}

// An empty std::function throws when called, so it is refused here instead of failing later during
// a step.
Tween DOTween::To(std::function<void(float)> setter, float from, float to, float duration) {
    if (!setter) {
        Log::Error("DOTween::To: the setter is empty; no tween created");
        return {};
    }
    TweenManager* m = CurrentManager("DOTween::To");
    if (!m) return {};
    ValueAccess a;
    a.dims = 1;
    // The getter is a constant, so the start is `from` whenever it is read. With SetRelative, from
    // 2 and to 3 ends at 5.
    a.get = [from] { return glm::vec4(from, 0.0f, 0.0f, 0.0f); };
    a.set = [setter = std::move(setter)](const glm::vec4& v) { setter(v.x); };
    return m->ToValue(std::move(a), {to, 0.0f, 0.0f, 0.0f}, duration);
}

Tween DOTween::ToAlpha(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                       float endAlpha, float duration) {
    if (!getter || !setter) {
        Log::Error("DOTween::ToAlpha: the getter or setter is empty; no tween created");
        return {};
    }
    TweenManager* m = CurrentManager("DOTween::ToAlpha");
    if (!m) return {};
    ValueAccess a;
    a.dims = 1;
    // The getter is copied, not moved, because the setter below needs its own copy to fetch the
    // colour.
    a.get = [getter] { return glm::vec4(getter().a, 0.0f, 0.0f, 0.0f); };
    // Only alpha is a tweened channel. With the colour now at (1, 0.5, 0, 1) and v.x = 0.25, it
    // writes (1, 0.5, 0, 0.25).
    a.set = [getter, setter = std::move(setter)](const glm::vec4& v) {
        glm::vec4 colour = getter();
        colour.a = v.x;
        setter(colour);
    };
    return m->ToValue(std::move(a), {endAlpha, 0.0f, 0.0f, 0.0f}, duration);
}

// The body spells out Engine::Sequence because inside DOTween the plain name means this function.
Sequence DOTween::Sequence(const Object* owner) {
    TweenManager* m = CurrentManager("DOTween::Sequence");
    return m ? m->NewSequence(owner) : Engine::Sequence{};
}

// Zero can mean either that nothing matched or that no World exists; only the second logs an
// error.
int DOTween::Kill(const void* target, bool complete) {
    TweenManager* m = CurrentManager("DOTween::Kill");
    return m ? m->Kill(target, complete) : 0;
}

int DOTween::KillById(std::string_view id, bool complete) {
    TweenManager* m = CurrentManager("DOTween::KillById");
    return m ? m->KillById(id, complete) : 0;
}

// Matches the link, not the target: a DOMove tween is found here by its game object and in Kill by
// its transform.
int DOTween::KillOwnedBy(const Object* owner, bool complete) {
    TweenManager* m = CurrentManager("DOTween::KillOwnedBy");
    return m ? m->KillOwnedBy(owner, complete) : 0;
}

int DOTween::KillAll(bool complete) {
    TweenManager* m = CurrentManager("DOTween::KillAll");
    return m ? m->KillAll(complete) : 0;
}

int DOTween::Complete(const void* target) {
    TweenManager* m = CurrentManager("DOTween::Complete");
    return m ? m->Complete(target) : 0;
}

int DOTween::Pause(const void* target) {
    TweenManager* m = CurrentManager("DOTween::Pause");
    return m ? m->Pause(target) : 0;
}

int DOTween::Play(const void* target) {
    TweenManager* m = CurrentManager("DOTween::Play");
    return m ? m->Play(target) : 0;
}

// Even this query logs an error when no World exists, then answers false.
bool DOTween::IsTweening(const void* target, bool alsoCheckIfIsPlaying) {
    TweenManager* m = CurrentManager("DOTween::IsTweening");
    return m && m->IsTweening(target, alsoCheckIfIsPlaying);
}

int DOTween::TotalActiveTweens() {
    TweenManager* m = CurrentManager("DOTween::TotalActiveTweens");
    return m ? m->TotalActiveTweens() : 0;
}

// ---------------------------------------------------------------- DOVirtual

Tween DOVirtual::DelayedCall(float seconds, TweenCallback callback, const Object* owner, bool realTime) {
    TweenManager* m = CurrentManager("DOVirtual::DelayedCall");
    return m ? m->DelayedCall(seconds, std::move(callback), owner, realTime) : Tween{};
}

Tween DOVirtual::Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate,
                       const Object* owner) {
    // If creation fails, the handle is empty and SetLink does nothing on it, so no check is
    // needed. Errors carry the DOTween::To name.
    Tween t = DOTween::To(std::move(onVirtualUpdate), from, to, duration);
    if (owner) t.SetLink(owner);
    return t;
}

// Needs no World. The fraction isn't clamped, so an overshooting ease leaves the range: from 10 to
// 20, a fraction of 1.1 gives 21.
float DOVirtual::EasedValue(float from, float to, float t, Ease ease) {
    return from + (to - from) * EvaluateEase(ease, t);
}

// ---------------------------------------------------------------- transforms

Tween DOMove(Transform* t, const glm::vec3& end, float duration) {
    if (!t) return TransformTween(nullptr, "DOMove", {}, {}, duration);
    return TransformTween(
        t, "DOMove",
        Vec3Access([t] { return t->Position(); }, [t](const glm::vec3& p) { t->SetPosition(p); }),
        glm::vec4(end, 0.0f), duration);
}

Tween DOMoveX(Transform* t, float end, float duration) {
    return MoveAxis(t, 0, false, end, duration, "DOMoveX");
}
Tween DOMoveY(Transform* t, float end, float duration) {
    return MoveAxis(t, 1, false, end, duration, "DOMoveY");
}
Tween DOMoveZ(Transform* t, float end, float duration) {
    return MoveAxis(t, 2, false, end, duration, "DOMoveZ");
}

Tween DOLocalMove(Transform* t, const glm::vec3& end, float duration) {
    if (!t) return TransformTween(nullptr, "DOLocalMove", {}, {}, duration);
    return TransformTween(
        t, "DOLocalMove",
        Vec3Access([t] { return t->LocalPosition(); }, [t](const glm::vec3& p) { t->SetLocalPosition(p); }),
        glm::vec4(end, 0.0f), duration);
}

Tween DOLocalMoveX(Transform* t, float end, float duration) {
    return MoveAxis(t, 0, true, end, duration, "DOLocalMoveX");
}
Tween DOLocalMoveY(Transform* t, float end, float duration) {
    return MoveAxis(t, 1, true, end, duration, "DOLocalMoveY");
}
Tween DOLocalMoveZ(Transform* t, float end, float duration) {
    return MoveAxis(t, 2, true, end, duration, "DOLocalMoveZ");
}

Tween DORotate(Transform* t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return RotateTween(t, endEuler, duration, mode, false, "DORotate");
}

// With WorldAxisAdd the offset is applied to the local rotation, so it turns about the parent's
// axes.
Tween DOLocalRotate(Transform* t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return RotateTween(t, endEuler, duration, mode, true, "DOLocalRotate");
}

Tween DORotateQuaternion(Transform* t, const glm::quat& end, float duration) {
    return QuaternionTween(t, end, duration, false, "DORotateQuaternion");
}

Tween DOLocalRotateQuaternion(Transform* t, const glm::quat& end, float duration) {
    return QuaternionTween(t, end, duration, true, "DOLocalRotateQuaternion");
}

Tween DOScale(Transform* t, const glm::vec3& end, float duration) {
    if (!t) return TransformTween(nullptr, "DOScale", {}, {}, duration);
    return TransformTween(
        t, "DOScale",
        Vec3Access([t] { return t->LocalScale(); }, [t](const glm::vec3& s) { t->SetLocalScale(s); }),
        glm::vec4(end, 0.0f), duration);
}

// Uniform scaling is one three-channel tween: an end of 2 becomes (2, 2, 2).
Tween DOScale(Transform* t, float end, float duration) {
    return DOScale(t, glm::vec3(end), duration);
}
Tween DOScaleX(Transform* t, float end, float duration) {
    return ScaleAxis(t, 0, end, duration, "DOScaleX");
}
Tween DOScaleY(Transform* t, float end, float duration) {
    return ScaleAxis(t, 1, end, duration, "DOScaleY");
}
Tween DOScaleZ(Transform* t, float end, float duration) {
    return ScaleAxis(t, 2, end, duration, "DOScaleZ");
}

// Null returns quietly, unlike the creating functions, and never reaches the manager as a key.
int DOKill(Transform* t, bool complete) {
    if (!t) return 0;
    return DOTween::Kill(t, complete);
}

int DOComplete(Transform* t) {
    if (!t) return 0;
    return DOTween::Complete(t);
}

}  // namespace Engine
