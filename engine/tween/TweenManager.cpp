/*
 * Animates values over time, runs delayed calls and plays sequences that nest both. Once a frame
 * the manager steps its top-level tweens: a step uses up the delay, reads the start value, moves
 * the play head and writes the result, while a sequence passes the move on to the tweens nested in
 * it. Tween state lives in pooled slots owned by the manager, and a handle finds its slot by
 * manager id, index and generation, so a handle to a dead tween reaches nothing. A kill just marks
 * the slot dead; the end of an update returns it to the pool, which lets callbacks kill tweens in
 * mid-step. A sequence has to be built before it is first stepped or nested.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace Engine {

namespace {

constexpr double kEpsilon = 1e-7;  // seconds: a step that ends this close to a boundary reaches it
// Bounds the loops a single step may finish, so a tiny loop length with a large delta cannot stall
// the frame. Forward drops the time left over when it hits this limit.
constexpr int kMaxCyclesPerStep = 100000;

// Interval tweens only let time pass, which is how delayed calls work; they have no getter or
// setter.
enum class TweenKind : uint8_t { Value, Interval, Sequence };

// Maps manager ids to live managers. Being a function-local static, the list is built on first
// use, so a manager constructed during static initialisation can still register.
std::vector<std::pair<uint32_t, TweenManager*>>& Registry() {
    static std::vector<std::pair<uint32_t, TweenManager*>> registry;
    return registry;
}
// Starts at 1 because FromId treats 0 as "no manager".
uint32_t g_nextManagerId = 1;

}  // namespace

struct TweenCore;

// One item on a sequence's timeline, with its time measured from the start of a loop. The tween
// pointer does not own its slot: the manager does, and Release hands it back together with the
// sequence.
struct SequenceEntry {
    double at = 0.0;
    TweenCore* tween = nullptr;  // null for a callback
    TweenCallback callback;
};

// The state behind a handle. Slots are reused, so a new field needs a default that suits a fresh
// tween: ResetForReuse puts back the defaults and keeps only index and generation.
struct TweenCore {
    uint32_t index = 0;
    // Goes up by one at each death. An id stores the value it was made with, so ids from an
    // earlier use of the slot stop matching.
    uint32_t generation = 1;
    bool alive = false;
    TweenKind kind = TweenKind::Value;
    TweenCore* parent = nullptr;  // the sequence this tween is nested in

    // Settings.
    double duration = 0.0;  // one loop
    // Set to 0 when the tween joins a sequence, since AddTween works it into the entry's time
    // instead.
    double delay = 0.0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float easeOvershoot = 0.0f;
    float easePeriod = 0.0f;
    EaseFunction easeCurve;
    bool relative = false;
    bool realTime = false;
    bool autoKill = true;
    // Zero means no owner, and such a tween lives until it is killed. Otherwise the tween dies
    // once the handle no longer resolves.
    Handle owner = 0;
    const void* target = nullptr;
    std::string id;

    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;
    TweenCallback payload;  // a delayed call's callback

    // Value tweens.
    TweenDetail::ValueAccess access;
    // The change is derived from the other two by ComputeChange, so code that alters start or end
    // after startup has to call that again.
    glm::vec4 start{0.0f}, end{0.0f}, change{0.0f};
    bool startSet = false;     // From(...) fixed the start value
    bool endConsumed = false;  // From() turned the end value into the start

    // Sequences.
    std::vector<SequenceEntry> entries;
    std::vector<Handle> nestedOwners;  // owners of every tween nested at any depth
    // Where the last added tween was placed, before its own delay; Join puts the next tween at the
    // same time.
    double lastInsert = 0.0;

    // Play state.
    bool paused = false;
    bool stepped = false;  // received a step (building and nesting are locked from then on)
    bool delayDone = false;
    double delayElapsed = 0.0;
    bool started = false;  // start values read and OnStart fired
    bool complete = false;
    bool cycleFresh = true;  // the current loop has not yet fired its callbacks at time 0
    // Zero-based index of the loop being played. It stays on the last loop at completion, while
    // completedLoops goes one further: after 3 of 3 loops it is 2 and completedLoops is 3.
    int cycle = 0;
    // Time inside the current loop, from 0 to duration. It grows on the backward half of a Yoyo
    // too; ApplyValue and MoveCycle do the mirroring.
    double cyclePos = 0.0;
    int completedLoops = 0;

    // Keeping the generation is what stops old handles from matching the slot's next tween.
    void ResetForReuse() {
        const uint32_t keepIndex = index;
        const uint32_t keepGeneration = generation;
        *this = TweenCore{};
        index = keepIndex;
        generation = keepGeneration;
    }
};

// All the tween logic, with access to the manager's private parts.
struct TweenOps {
    using Member = TweenCallback TweenCore::*;

    // Turns an id into its manager and tween. The tween is null when the manager is gone, the
    // tween has died or the slot has been reused, so callers test that second value before using
    // either.
    static std::pair<TweenManager*, TweenCore*> Get(TweenId id) {
        TweenManager* m = TweenManager::FromId(id.manager);
        return {m, m ? m->Resolve(id) : nullptr};
    }

    static bool OwnerAlive(Handle h) { return h == 0 || Object::Resolve(h) != nullptr; }

    // A sequence depends on the owners of everything nested in it: losing one of them ends the
    // whole sequence, not just that part.
    static bool OwnersAlive(const TweenCore& c) {
        if (!OwnerAlive(c.owner)) return false;
        for (Handle h : c.nestedOwners)
            if (!OwnerAlive(h)) return false;
        return true;
    }

    // Nested tweens are not marked dead when their sequence dies, so whether one is still live has
    // to be asked of the outermost sequence.
    static TweenCore& Root(TweenCore& c) {
        TweenCore* r = &c;
        while (r->parent)
            r = r->parent;
        return *r;
    }

    static bool IsActive(TweenCore& c) {
        TweenCore& root = Root(c);
        return c.alive && root.alive && OwnersAlive(root);
    }

    // A tween of zero length counts as one loop whatever was asked for. With endless loops it
    // would otherwise finish loop after loop without using up any time.
    static int EffectiveLoops(const TweenCore& c) { return c.duration <= 0.0 ? 1 : c.loops; }

    // Infinity stands for endless. Three loops of 2 s give 6, and a zero-length endless tween
    // gives 0 because its loops are cut to one first.
    static double FullDuration(const TweenCore& c) {
        const int loops = EffectiveLoops(c);
        return loops < 0 ? std::numeric_limits<double>::infinity() : c.duration * loops;
    }

    // Total play time without the delay. In the third loop of 2 s at position 0.5 this is 2 * 2 +
    // 0.5 = 4.5.
    static double Elapsed(const TweenCore& c) { return c.cycle * c.duration + c.cyclePos; }

    // Runs a callback from a local copy. The callback may set a new one on the same tween, which
    // would otherwise destroy the function while it runs; the emptied slot also keeps a nested
    // call from running it twice.
    static void Fire(TweenCore& c, Member member) {
        if (!(c.*member)) return;
        TweenCallback fn = std::move(c.*member);
        c.*member = nullptr;
        fn();
        if (!(c.*member)) c.*member = std::move(fn);  // unless the callback installed a new one
    }

    // A custom curve wins over the named ease, which is why SetEase(Ease) has to clear the curve.
    static float Eased(const TweenCore& c, float t) {
        if (c.easeCurve) return c.easeCurve(t);
        return EvaluateEase(c.ease, t, c.easeOvershoot, c.easePeriod);
    }

    // Brings an angle into the range above -180 up to and including 180: 350 becomes -10, -190
    // becomes 170 and -180 becomes 180. One correction is enough because fmod leaves a value
    // between -360 and 360.
    static float WrapAngle(float degrees) {
        float d = std::fmod(degrees, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d <= -180.0f) d += 360.0f;
        return d;
    }

    // With shortest angles the end value itself may not be reached literally: going from 0 to 350
    // gives a change of -10, so the tween ends at -10, the same direction.
    static void ComputeChange(TweenCore& c) {
        c.change = c.end - c.start;
        if (c.access.interpolation == TweenDetail::Interpolation::ShortestAngles)
            for (int i = 0; i < 4; ++i)
                c.change[i] = WrapAngle(c.change[i]);
    }

    // Runs once per tween, when it first plays rather than when it is created, so the start value
    // is the one current at that moment. With fire false OnStart is skipped for good, because
    // started is already set.
    static void Startup(TweenCore& c, bool fire) {
        c.started = true;
        if (c.kind == TweenKind::Value) {
            if (!c.startSet) c.start = c.access.get();
            // A relative end is an offset. With a preset start it counts from the current value:
            // current 5 and end 3 give 8. Otherwise the start just read is that value. After
            // From() or a changed end value the end is already absolute and must not be offset
            // again.
            if (c.relative && !c.endConsumed) c.end += c.startSet ? c.access.get() : c.start;
            ComputeChange(c);
        }
        if (fire) Fire(c, &TweenCore::onStart);
    }

    // Writes the value for the current loop and position. It depends on state alone, not on the
    // previous value, so the play head can jump anywhere and call this once.
    static void ApplyValue(TweenCore& c) {
        if (c.kind != TweenKind::Value || !c.access.set) return;
        // A zero-length tween has no fraction to compute and goes straight to its end.
        float t = c.duration > 0.0 ? static_cast<float>(c.cyclePos / c.duration) : 1.0f;
        // Mirrored before easing, so the way back retraces the same curve: position 0.25 in an odd
        // loop is evaluated at 0.75.
        if (c.loopType == LoopType::Yoyo && (c.cycle & 1)) t = 1.0f - t;
        const float e = Eased(c, t);
        if (c.access.interpolation == TweenDetail::Interpolation::Slerp) {
            // The vec4 holds x, y, z, w, while the glm::quat constructor takes w first.
            const glm::quat a(c.start.w, c.start.x, c.start.y, c.start.z);
            const glm::quat b(c.end.w, c.end.x, c.end.y, c.end.z);
            const glm::quat q = glm::slerp(a, b, e);
            c.access.set(glm::vec4(q.x, q.y, q.z, q.w));
            return;
        }
        glm::vec4 v = c.start + c.change * e;
        // Each finished loop shifts the range by one full change. From 0 with a change of 10,
        // halfway through loop index 2 with a linear ease gives 5 + 20 = 25.
        if (c.loopType == LoopType::Incremental) v += c.change * static_cast<float>(c.cycle);
        c.access.set(v);
    }

    // ------------------------------------------------------------ sequences

    // Moves a sequence's play head inside one loop from p0 to p1 (loop positions).
    static void MoveCycle(TweenManager& m, TweenCore& seq, double p0, double p1, bool fire) {
        // Forward calls this for every kind of tween; value and interval tweens have no timeline
        // to walk.
        if (seq.kind != TweenKind::Sequence) return;
        // Taken and cleared before anything runs, so callbacks at time 0 are let in for the first
        // move of a loop and not for the next one.
        const bool inclusive = seq.cycleFresh;
        seq.cycleFresh = false;
        const bool backward = seq.loopType == LoopType::Yoyo && (seq.cycle & 1);
        const double d = seq.duration;
        // On the way back of a Yoyo, loop positions turn into timeline positions counted from the
        // end: in a 2 s loop, 0.5 to 0.8 becomes 1.5 to 1.2.
        double s0 = backward ? d - p0 : p0;
        double s1 = backward ? d - p1 : p1;
        // An ease on a sequence bends its whole timeline, changing the speed of everything in it.
        // Linear skips the conversion to float and the precision it would cost.
        if (d > 0.0 && (seq.easeCurve || seq.ease != Ease::Linear)) {
            s0 = d * Eased(seq, static_cast<float>(s0 / d));
            s1 = d * Eased(seq, static_cast<float>(s1 / d));
        }
        ApplySequence(m, seq, s0, s1, inclusive, fire);
    }

    // Brings every entry into line with a move of the play head from s0 to s1 on the sequence's
    // timeline. Entries are visited in list order, not sorted by time. The list cannot grow during
    // the walk, since building is refused once a sequence has been stepped or nested.
    static void ApplySequence(TweenManager& m, TweenCore& seq, double s0, double s1, bool inclusive,
                              bool fire) {
        // Taken from the eased positions, so an ease that overshoots can make the timeline run
        // backward even inside a forward loop.
        const bool forward = s1 >= s0;
        const size_t n = seq.entries.size();
        for (size_t k = 0; k < n; ++k) {
            SequenceEntry& e = seq.entries[forward ? k : n - 1 - k];
            if (e.tween) {
                TweenCore& child = *e.tween;
                // The start value must not be read before the play head gets here: an earlier
                // entry may still be changing the same property.
                if (!child.started && s1 < e.at) continue;
                // Checked again for each entry, because a callback fired a moment ago may have
                // destroyed this owner.
                if (!OwnersAlive(child)) {
                    Die(Root(seq));
                    return;
                }
                // The child's own time, held inside its length. For a 1 s tween placed at 2, a
                // play head at 2.4 gives 0.4 and one at 5 gives 1, its end, so a large step cannot
                // leave it unfinished.
                const double local = std::clamp(s1 - e.at, 0.0, FullDuration(child));
                if (!child.started) {
                    Startup(child, fire);
                    if (!Root(seq).alive) return;
                } else if (std::abs(local - Elapsed(child)) <= 0.0) {
                    continue;
                }
                GotoCore(m, child, local, fire);
            } else if (fire && e.callback) {
                // The end of the move counts and its start does not, so a callback on the border
                // of two steps fires once: at 1.0 it fires in 0.8 to 1.0 but not in 1.0 to 1.2.
                // The same rule gives one call at each turn of a Yoyo. Time 0 has no earlier move
                // to fall into, hence the inclusive case.
                const bool crossed = forward ? ((e.at > s0 || (inclusive && e.at >= s0)) && e.at <= s1)
                                             : (e.at < s0 && e.at >= s1);
                if (!crossed) continue;
                // Moved out while it runs, for the same reason as in Fire.
                TweenCallback fn = std::move(e.callback);
                e.callback = nullptr;
                fn();
                if (!e.callback) e.callback = std::move(fn);
            }
            // Whatever just ran may have killed the outermost sequence, and the rest of the
            // entries must then stay untouched.
            if (!Root(seq).alive) return;
        }
    }

    // Puts every nested tween back to its start (latest first), firing nothing.
    static void RewindChildren(TweenManager& m, TweenCore& seq) {
        // Latest first matters when two nested tweens drive the same property: the earliest one
        // writes last, which leaves its start value in place.
        for (size_t k = seq.entries.size(); k-- > 0;) {
            TweenCore* child = seq.entries[k].tween;
            if (child && child->started) Backward(m, *child, 0.0);
        }
    }

    // ------------------------------------------------------------ play head

    // Moves forward by `amount` seconds (delay excluded); fires callbacks when `fire`.
    static void Forward(TweenManager& m, TweenCore& c, double amount, bool fire) {
        const int loops = EffectiveLoops(c);
        double remaining = amount;
        int finishedLoops = 0;
        bool justCompleted = false;
        for (int guard = 0;; ++guard) {
            const double room = c.duration - c.cyclePos;
            // The tolerance keeps rounding from costing an extra frame: with 0.3 s of room, a step
            // of 0.29999999 already finishes the loop.
            if (remaining + kEpsilon < room) {
                MoveCycle(m, c, c.cyclePos, c.cyclePos + remaining, fire);
                c.cyclePos += remaining;
                break;
            }
            MoveCycle(m, c, c.cyclePos, c.duration, fire);
            if (!c.alive) return;
            remaining = std::max(0.0, remaining - room);
            // Set exactly to the end, so rounding does not build up and a completed tween reports
            // its full duration.
            c.cyclePos = c.duration;
            ++c.completedLoops;
            ++finishedLoops;
            if (loops >= 0 && c.completedLoops >= loops) {
                c.complete = true;
                justCompleted = true;
                break;
            }
            if (guard >= kMaxCyclesPerStep) break;
            ++c.cycle;
            c.cyclePos = 0.0;
            // Restarting loops put the children back first, and time 0 becomes fresh again. A Yoyo
            // keeps them where they are, as the next loop plays them backward.
            if (c.kind == TweenKind::Sequence && c.loopType != LoopType::Yoyo) {
                RewindChildren(m, c);
                c.cycleFresh = true;
            }
            if (!c.alive) return;
        }
        if (!c.alive) return;
        ApplyValue(c);
        if (fire) {
            Fire(c, &TweenCore::onUpdate);
            // Each call is guarded by alive, as any callback may kill the tween.
            for (int i = 0; i < finishedLoops && c.alive; ++i)
                Fire(c, &TweenCore::onStepComplete);
            if (justCompleted && c.alive) {
                Fire(c, &TweenCore::payload);
                if (c.alive) Fire(c, &TweenCore::onComplete);
            }
        }
        // Complete is tested again because a callback may have restarted the tween. Nested tweens
        // are kept, since their sequence may loop or be rewound and needs them again.
        if (justCompleted && c.alive && c.autoKill && !c.parent && c.complete) KillCore(m, c, false);
    }

    // Moves back to `target` seconds without firing callbacks.
    static void Backward(TweenManager& m, TweenCore& c, double target) {
        c.complete = false;
        if (c.kind != TweenKind::Sequence) {
            const int loops = EffectiveLoops(c);
            // Value and interval tweens can jump directly: with loops of 2 s, a target of 5 gives
            // floor(2.5) = 2 and position 5 - 4 = 1.
            int cyc = c.duration > 0.0 ? static_cast<int>(std::floor(target / c.duration)) : 0;
            // Holds a target at the very end in the last loop instead of one past it.
            if (loops > 0) cyc = std::min(cyc, loops - 1);
            c.cycle = std::max(cyc, 0);
            c.cyclePos = std::clamp(target - c.cycle * c.duration, 0.0, c.duration);
            c.completedLoops = c.cycle;
            ApplyValue(c);
            return;
        }
        // A sequence is rewound and replayed silently, so every nested tween ends where it should.
        RewindChildren(m, c);
        c.cycle = 0;
        c.cyclePos = 0.0;
        c.completedLoops = 0;
        c.cycleFresh = true;
        // Runs with fire off, so the replay moves the nested tweens without firing OnUpdate,
        // OnStepComplete or timeline callbacks a second time.
        if (target > 0.0) Forward(m, c, target, false);
    }

    // Moves the play head to an absolute time without the delay, clamped to the tween's length.
    // Going back is silent whatever fire says, and a completed tween is not moved forward. A
    // target equal to the current time still writes the value.
    static void GotoCore(TweenManager& m, TweenCore& c, double target, bool fire) {
        target = std::clamp(target, 0.0, FullDuration(c));
        const double now = Elapsed(c);
        if (target < now)
            Backward(m, c, target);
        else if (!c.complete)
            Forward(m, c, target - now, fire);
    }

    // One frame of a top-level tween; nested ones are moved by their sequence through GotoCore
    // instead.
    static void Step(TweenManager& m, TweenCore& c, double dt) {
        c.stepped = true;
        if (!c.delayDone) {
            c.delayElapsed += dt;
            if (c.delayElapsed + kEpsilon < c.delay) return;
            // Time beyond the delay goes into play, so the frame rate does not shift the start: a
            // delay of 0.5 with 0.4 elapsed and a step of 0.2 leaves 0.1.
            dt = std::max(0.0, c.delayElapsed - c.delay);
            c.delayElapsed = c.delay;
            c.delayDone = true;
        }
        if (!c.started) {
            Startup(c, true);
            if (!OwnersAlive(c)) Die(c);  // OnStart destroyed the owner at once
            // OnStart may also have killed or paused the tween, and then this frame must not move
            // it.
            if (!c.alive || c.paused) return;
        }
        Forward(m, c, dt, true);
    }

    // Jumps to the end through the normal forward path, so skipped loops still run their callbacks
    // and auto-kill applies. The delay is skipped too.
    static void CompleteCore(TweenManager& m, TweenCore& c, bool fire) {
        if (!c.alive || c.complete || !OwnersAlive(c)) return;
        c.stepped = true;
        c.delayDone = true;
        if (!c.started) {
            Startup(c, fire);
            if (!c.alive) return;
        }
        // Needed before the next line, which would otherwise ask for an infinite move. In loop
        // index 4 the count becomes 5.
        if (EffectiveLoops(c) < 0) c.loops = c.cycle + 1;  // an endless tween ends with its current loop
        Forward(m, c, FullDuration(c) - Elapsed(c), fire);
    }

    // ------------------------------------------------------------ lifetime

    static void Die(TweenCore& c) {
        if (!c.alive) return;
        c.alive = false;
        ++c.generation;
    }

    static void KillCore(TweenManager& m, TweenCore& c, bool complete) {
        if (!c.alive) return;
        if (!OwnersAlive(c)) {  // its setters and callbacks would touch a destroyed object
            Die(c);
            return;
        }
        if (complete) {
            CompleteCore(m, c, true);
            // With auto-kill on, completing has already killed the tween and fired OnKill; going
            // on would be a second kill.
            if (!c.alive) return;
        }
        // Dead before OnKill runs, so the tween's handle is inactive inside the callback and
        // killing it again there has no effect.
        Die(c);
        if (OwnersAlive(c)) Fire(c, &TweenCore::onKill);
    }

    // Returns a tween and everything nested in it to the pool. The slot must already be out of
    // _active, or it would be listed twice once NewCore reuses it.
    static void Release(TweenManager& m, TweenCore& c) {
        for (SequenceEntry& e : c.entries)
            if (e.tween) Release(m, *e.tween);
        if (c.alive) Die(c);
        c.ResetForReuse();
        m._freeCores.push_back(c.index);
    }

    // A dead tween is refused silently, as handles commonly outlive their tweens, while a nested
    // one is reported because its sequence owns the play head.
    static bool UsableTopLevel(TweenCore* c, const char* what) {
        if (!c) return false;
        if (c->parent) {
            Log::Error(what, ": the tween is nested in a sequence; control the sequence instead");
            return false;
        }
        return true;
    }

    // ------------------------------------------------------------ sequence building

    static TweenCore* BuildableSequence(TweenManager* m, TweenId id, const char* what) {
        TweenCore* s = m ? m->Resolve(id) : nullptr;
        if (!s) {
            Log::Error(what, ": the sequence is not active");
            return nullptr;
        }
        if (s->kind != TweenKind::Sequence) {
            Log::Error(what, ": the handle is not a sequence");
            return nullptr;
        }
        // Adding entries after the first step would change the length and the entry list under a
        // moving play head. Once nested, the outer sequence has already taken this one's length
        // and owners into account.
        if (s->stepped || s->parent) {
            Log::Error(what, s->parent
                                 ? ": the sequence is nested in another one; build it before nesting"
                                 : ": the sequence has already started; build it before it first plays");
            return nullptr;
        }
        return s;
    }

    // The last insert time moves along, so a Join after PrependInterval still lines up with the
    // tween it was meant for.
    static void ShiftEntries(TweenCore& s, double by) {
        for (SequenceEntry& e : s.entries)
            e.at += by;
        s.lastInsert += by;
    }

    enum class Place { Append, Prepend, Join, Insert };

    // Places a tween on the timeline and hands control of it to the sequence. The time argument
    // counts only for Insert; the other places work it out themselves. Ids of another manager do
    // not resolve here and are reported as not active.
    static void AddTween(TweenManager* m, TweenId seqId, TweenId tweenId, Place place, double at,
                         const char* what) {
        TweenCore* s = BuildableSequence(m, seqId, what);
        if (!s) return;
        TweenCore* t = m->Resolve(tweenId);
        if (!t) {
            Log::Error(what, ": the tween to add is not active");
            return;
        }
        // Testing for the sequence itself is enough to prevent cycles, because a sequence that is
        // already nested was refused as a build target above.
        if (t == s) {
            Log::Error(what, ": a sequence cannot contain itself");
            return;
        }
        if (t->parent || t->stepped) {
            Log::Error(what, t->parent ? ": the tween is already nested in a sequence"
                                       : ": the tween has already started playing on its own");
            return;
        }
        if (t->loops < 0) {
            Log::Error(what, ": endless loops inside a sequence play once");
            // Has to come before the length is taken, or the sequence would become infinitely
            // long.
            t->loops = 1;
        }
        const double full = FullDuration(*t);
        switch (place) {
            case Place::Append:
                at = s->duration;
                break;
            case Place::Join:
                at = s->lastInsert;
                break;
            case Place::Prepend:
                ShiftEntries(*s, full);
                s->duration += full;
                at = 0.0;
                break;
            case Place::Insert:
                // Written as a negated comparison so that NaN is caught as well.
                if (!(at >= 0.0)) {
                    Log::Error(what, ": insert time ", at, " is negative; using 0");
                    at = 0.0;
                }
                break;
        }
        // The delay becomes part of the position. Appending a 1 s tween with a delay of 0.5 to a 2
        // s sequence places it at 2.5 and makes the sequence 3.5 s long, while Join still sees 2.
        const double placed = at + t->delay;
        t->delay = 0.0;
        t->delayDone = true;
        t->parent = s;
        SequenceEntry entry;
        entry.at = placed;
        entry.tween = t;
        if (place == Place::Prepend)
            s->entries.insert(s->entries.begin(), std::move(entry));
        else
            s->entries.push_back(std::move(entry));
        s->lastInsert = at;
        s->duration = std::max(s->duration, placed + full);
        if (t->owner) s->nestedOwners.push_back(t->owner);
        // Owners are copied up a level, so a check on the outermost sequence covers every depth
        // without walking the tree.
        s->nestedOwners.insert(s->nestedOwners.end(), t->nestedOwners.begin(), t->nestedOwners.end());
    }

    // Leaves lastInsert alone, so a Join after a callback still lines up with the tween before it.
    // A prepended callback shifts nothing; it goes to the front of the list at time 0.
    static void AddCallback(TweenManager* m, TweenId seqId, TweenCallback cb, Place place, double at,
                            const char* what) {
        TweenCore* s = BuildableSequence(m, seqId, what);
        if (!s) return;
        if (!cb) {
            Log::Error(what, ": the callback is empty");
            return;
        }
        if (place == Place::Append) at = s->duration;
        if (place == Place::Prepend) at = 0.0;
        if (!(at >= 0.0)) {
            Log::Error(what, ": callback time ", at, " is negative; using 0");
            at = 0.0;
        }
        SequenceEntry entry;
        entry.at = at;
        entry.callback = std::move(cb);
        if (place == Place::Prepend)
            s->entries.insert(s->entries.begin(), std::move(entry));
        else
            s->entries.push_back(std::move(entry));
        // Stretches the sequence if needed so the play head gets there: a callback at 5 in a 3 s
        // sequence makes it 5 s long.
        s->duration = std::max(s->duration, at);
    }

    // An interval has no entry of its own. At the end it just lengthens the sequence, which puts
    // off later appends and completion; at the front it moves the existing entries back.
    static void AddInterval(TweenManager* m, TweenId seqId, double seconds, bool prepend, const char* what) {
        TweenCore* s = BuildableSequence(m, seqId, what);
        if (!s) return;
        if (!(seconds >= 0.0)) {
            Log::Error(what, ": interval ", seconds, " is negative; ignored");
            return;
        }
        if (prepend) ShiftEntries(*s, seconds);
        s->duration += seconds;
    }
};

// ---------------------------------------------------------------- manager

TweenManager::TweenManager(World& world) : _world(world), _managerId(g_nextManagerId++) {
    Registry().emplace_back(_managerId, this);
    _systemId = _world.AddSystem(Phase::Tweens,
                                 [this] { Update(_world.time.deltaTime, _world.time.unscaledDeltaTime); });
}

TweenManager::~TweenManager() {
    _world.RemoveSystem(_systemId);
    auto& reg = Registry();
    std::erase_if(reg, [this](const auto& p) { return p.second == this; });
}

// Handles keep a number instead of a pointer, so one that outlives its manager gets null here
// rather than a dangling address.
TweenManager* TweenManager::FromId(uint32_t id) {
    if (id == 0) return nullptr;
    for (const auto& [i, m] : Registry())
        if (i == id) return m;
    return nullptr;
}

TweenCore* TweenManager::Resolve(TweenId id) const {
    if (id.manager != _managerId || id.index >= _cores.size()) return nullptr;
    TweenCore* c = _cores[id.index].get();
    return c->alive && c->generation == id.generation ? c : nullptr;
}

// Takes a free slot or makes a new one. Slots sit behind unique_ptr, so the raw pointers in
// _active, parents and sequence entries stay valid when _cores grows.
TweenCore* TweenManager::NewCore() {
    TweenCore* c;
    if (!_freeCores.empty()) {
        c = _cores[_freeCores.back()].get();
        _freeCores.pop_back();
    } else {
        _cores.push_back(std::make_unique<TweenCore>());
        c = _cores.back().get();
        c->index = static_cast<uint32_t>(_cores.size() - 1);
    }
    c->alive = true;
    c->ease = defaultEase == Ease::Unset ? Ease::OutQuad : defaultEase;
    _active.push_back(c);
    return c;
}

TweenId TweenManager::IdOf(const TweenCore& core) const {
    return {_managerId, core.index, core.generation};
}

namespace {
double CheckedDuration(float duration, const char* what) {
    // The negated comparison also catches NaN. Infinity is refused because such a loop would never
    // end; endless play is asked for through SetLoops.
    if (!(duration >= 0.0f) || std::isinf(duration)) {
        Log::Error(what, ": duration ", duration, " is not a finite number >= 0; using 0");
        return 0.0;
    }
    return duration;
}
}  // namespace

Tween TweenManager::ToValue(TweenDetail::ValueAccess access, const glm::vec4& end, float duration) {
    if (!access.get || !access.set) {
        Log::Error("DOTween::To: the getter or setter is empty; no tween created");
        return {};
    }
    TweenCore* c = NewCore();
    c->kind = TweenKind::Value;
    c->access = std::move(access);
    c->end = end;
    c->duration = CheckedDuration(duration, "DOTween::To");
    return Tween(IdOf(*c));
}

// A tween with no value, whose payload Forward runs on completion, just before OnComplete. It
// therefore pauses, loops and nests like the others, and the callback runs once, after the last
// loop.
Tween TweenManager::DelayedCall(float seconds, TweenCallback callback, const Object* owner, bool realTime) {
    if (!callback) {
        Log::Error("DOVirtual::DelayedCall: the callback is empty; no delayed call created");
        return {};
    }
    TweenCore* c = NewCore();
    c->kind = TweenKind::Interval;
    c->duration = CheckedDuration(seconds, "DOVirtual::DelayedCall");
    c->payload = std::move(callback);
    c->owner = owner ? owner->GetHandle() : 0;
    c->realTime = realTime;
    return Tween(IdOf(*c));
}

Sequence TweenManager::NewSequence(const Object* owner) {
    TweenCore* c = NewCore();
    c->kind = TweenKind::Sequence;
    // Overrides the manager's default ease, which would otherwise bend the sequence's whole
    // timeline.
    c->ease = Ease::Linear;
    c->owner = owner ? owner->GetHandle() : 0;
    return Sequence(IdOf(*c));
}

// Applies an action to each matching live top-level tween and returns how many it reached. Ids are
// resolved again before each visit: if three tweens match and the first one's OnKill kills the
// second, the result is 2.
template <class F>
int TweenManager::ForEachTopLevel(F&& visit) {
    // Collect first: the visits fire callbacks that may create or kill tweens.
    std::vector<TweenId> matches;
    for (TweenCore* c : _active)
        if (c->alive && !c->parent && TweenOps::OwnersAlive(*c) && visit.matches(*c))
            matches.push_back(IdOf(*c));
    int count = 0;
    for (const TweenId& id : matches)
        if (TweenCore* c = Resolve(id)) {
            visit.apply(*this, *c);
            ++count;
        }
    return count;
}

namespace {
// Bundles the test and the action, so one argument carries two lambdas of unnamed types into
// ForEachTopLevel.
template <class M, class A>
struct Visit {
    M matches;
    A apply;
};
template <class M, class A>
Visit<M, A> MakeVisit(M m, A a) {
    return {std::move(m), std::move(a)};
}
}  // namespace

int TweenManager::Kill(const void* target, bool complete) {
    // Tweens without a target hold null, so a null argument would otherwise match all of them. The
    // other target functions have the same guard.
    if (!target) return 0;
    return ForEachTopLevel(
        MakeVisit([target](const TweenCore& c) { return c.target == target; },
                  [complete](TweenManager& m, TweenCore& c) { TweenOps::KillCore(m, c, complete); }));
}

int TweenManager::KillById(std::string_view id, bool complete) {
    return ForEachTopLevel(
        MakeVisit([id](const TweenCore& c) { return !c.id.empty() && c.id == id; },
                  [complete](TweenManager& m, TweenCore& c) { TweenOps::KillCore(m, c, complete); }));
}

// Compares the tween's own owner only; a sequence is not matched through the owners of tweens
// nested in it.
int TweenManager::KillOwnedBy(const Object* owner, bool complete) {
    if (!owner) return 0;
    const Handle h = owner->GetHandle();
    return ForEachTopLevel(
        MakeVisit([h](const TweenCore& c) { return c.owner == h; },
                  [complete](TweenManager& m, TweenCore& c) { TweenOps::KillCore(m, c, complete); }));
}

int TweenManager::KillAll(bool complete) {
    return ForEachTopLevel(
        MakeVisit([](const TweenCore&) { return true; },
                  [complete](TweenManager& m, TweenCore& c) { TweenOps::KillCore(m, c, complete); }));
}

int TweenManager::Complete(const void* target) {
    if (!target) return 0;
    return ForEachTopLevel(
        MakeVisit([target](const TweenCore& c) { return c.target == target; },
                  [](TweenManager& m, TweenCore& c) { TweenOps::CompleteCore(m, c, true); }));
}

int TweenManager::Pause(const void* target) {
    if (!target) return 0;
    return ForEachTopLevel(MakeVisit([target](const TweenCore& c) { return c.target == target; },
                                     [](TweenManager&, TweenCore& c) { c.paused = true; }));
}

int TweenManager::Play(const void* target) {
    if (!target) return 0;
    return ForEachTopLevel(MakeVisit([target](const TweenCore& c) { return c.target == target; },
                                     [](TweenManager&, TweenCore& c) { c.paused = false; }));
}

// A completed tween kept alive by SetAutoKill(false) still counts, unless the flag asks for tweens
// that are actually playing.
bool TweenManager::IsTweening(const void* target, bool alsoCheckIfIsPlaying) const {
    if (!target) return false;
    for (TweenCore* c : _active)
        if (c->alive && !c->parent && c->target == target && TweenOps::OwnersAlive(*c) &&
            (!alsoCheckIfIsPlaying || (!c->paused && !c->complete)))
            return true;
    return false;
}

int TweenManager::TotalActiveTweens() const {
    int n = 0;
    for (TweenCore* c : _active)
        if (c->alive && !c->parent && TweenOps::OwnersAlive(*c)) ++n;
    return n;
}

void TweenManager::Update(float gameDelta, float realDelta) {
    // A callback may run the world's systems again; a nested update would step tweens twice and
    // release slots still in use further up.
    if (_updating) return;
    _updating = true;
    const size_t count = _active.size();  // tweens created by callbacks start next frame
    // Game-time tweens go first, then those on unscaled time, which keep moving while the game is
    // slowed or stopped.
    for (int pass = 0; pass < 2; ++pass) {
        const bool realTime = pass == 1;
        const double dt = realTime ? realDelta : gameDelta;
        for (size_t i = 0; i < count; ++i) {
            // Fetched by index each time, because a callback that creates a tween can make the
            // vector reallocate.
            TweenCore* c = _active[i];
            // Nested tweens are skipped, so they follow the clock of their outermost sequence and
            // their own realTime setting has no effect.
            if (!c->alive || c->parent || c->realTime != realTime) continue;
            // A destroyed owner ends the tween without OnKill, since the callback might touch that
            // object.
            if (!TweenOps::OwnersAlive(*c)) {
                TweenOps::Die(*c);
                continue;
            }
            if (c->paused || c->complete) continue;
            TweenOps::Step(*this, *c, dt);
        }
    }
    _updating = false;
    // Drop dead and nested tweens from the list, then return the dead ones (with everything nested in
    // them) to the pool; releasing only after the sweep keeps a nested tween from being seen twice.
    std::vector<TweenCore*> dead;
    size_t w = 0;
    for (size_t r = 0; r < _active.size(); ++r) {
        TweenCore* c = _active[r];
        if (c->parent) continue;
        if (!c->alive) {
            dead.push_back(c);
            continue;
        }
        _active[w++] = c;
    }
    _active.resize(w);
    for (TweenCore* c : dead)
        TweenOps::Release(*this, *c);
}

// ---------------------------------------------------------------- handles

template <class Self>
Self& TweenHandleBase<Self>::SetDelay(float seconds) {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!c) return Me();
    if (c->parent || c->stepped) {
        Log::Error("Tween::SetDelay: the tween is ", c->parent ? "nested in a sequence" : "already playing",
                   "; delay ignored");
        return Me();
    }
    if (!(seconds >= 0.0f) || std::isinf(seconds)) {
        Log::Error("Tween::SetDelay: delay ", seconds, " is not a finite number >= 0; using 0");
        seconds = 0.0f;
    }
    c->delay = seconds;
    c->delayDone = false;
    return Me();
}

template <class Self>
Self& TweenHandleBase<Self>::SetEase(Ease ease) {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!c) return Me();
    // The manager's default is looked up now, so changing it later does not affect this tween.
    c->ease = ease == Ease::Unset ? m->defaultEase : ease;
    c->easeCurve = nullptr;
    return Me();
}

template <class Self>
Self& TweenHandleBase<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    SetEase(ease);
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!c) return Me();
    c->easeOvershoot = overshootOrAmplitude;
    c->easePeriod = period;
    return Me();
}

template <class Self>
Self& TweenHandleBase<Self>::SetEase(EaseFunction curve) {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!c) return Me();
    if (!curve) {
        Log::Error("Tween::SetEase: the curve is empty; keeping the current ease");
        return Me();
    }
    c->easeCurve = std::move(curve);
    return Me();
}

template <class Self>
Self& TweenHandleBase<Self>::SetLoops(int loops, LoopType type) {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!c) return Me();
    // The sequence fixed its length from the loop count when the tween was added.
    if (c->parent) {
        Log::Error("Tween::SetLoops: the tween is nested in a sequence; loops ignored");
        return Me();
    }
    if (loops == 0 || loops < -1) {
        Log::Error("Tween::SetLoops: ", loops, " loops is not valid (1 or more, or -1 for endless); using 1");
        loops = 1;
    }
    c->loops = loops;
    c->loopType = type;
    return Me();
}

template <class Self>
Self& TweenHandleBase<Self>::SetRelative(bool relative) {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!c) return Me();
    // The flag is read once, in Startup, so a later change would do nothing.
    if (c->started) {
        Log::Error("Tween::SetRelative: the tween has already started; ignored");
        return Me();
    }
    c->relative = relative;
    return Me();
}

template <class Self>
Self& TweenHandleBase<Self>::SetLink(const Object* owner) {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!c) return Me();
    const Handle h = owner ? owner->GetHandle() : 0;
    if (c->parent) {
        // The sequences above it must know the new owner too.
        for (TweenCore* p = c->parent; p; p = p->parent)
            if (h) p->nestedOwners.push_back(h);
    }
    c->owner = h;
    return Me();
}

namespace {
// A setter that stores its argument on the tween as it is (nothing when the tween is gone).
template <class Self, class Field, class Value>
Self& Store(TweenHandleBase<Self>& handle, Field TweenCore::*field, Value&& value) {
    if (TweenCore* c = TweenOps::Get(handle.GetId()).second) c->*field = std::forward<Value>(value);
    return static_cast<Self&>(handle);
}
}  // namespace

// The handle's storing setters, one line each: method, argument type, field of the tween.
#define MM_TWEEN_STORED_SETTERS(X)                   \
    X(SetUpdate, bool, realTime)                     \
    X(SetTarget, const void*, target)                \
    X(SetId, std::string, id)                        \
    X(SetAutoKill, bool, autoKill)                   \
    X(OnStart, TweenCallback, onStart)               \
    X(OnUpdate, TweenCallback, onUpdate)             \
    X(OnStepComplete, TweenCallback, onStepComplete) \
    X(OnComplete, TweenCallback, onComplete)         \
    X(OnKill, TweenCallback, onKill)

// Each generated setter takes its argument by value and moves it into the field. Nothing is
// checked and nested tweens are accepted, so a setting that needs a rule gets a written-out method
// instead.
#define MM_TWEEN_DEFINE_STORED_SETTER(Method, Type, field)        \
    template <class Self>                                         \
    Self& TweenHandleBase<Self>::Method(Type value) {             \
        return Store(*this, &TweenCore::field, std::move(value)); \
    }
MM_TWEEN_STORED_SETTERS(MM_TWEEN_DEFINE_STORED_SETTER)
#undef MM_TWEEN_DEFINE_STORED_SETTER
#undef MM_TWEEN_STORED_SETTERS

template <class Self>
void TweenHandleBase<Self>::Kill(bool complete) {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!TweenOps::UsableTopLevel(c, "Tween::Kill")) return;
    if (!TweenOps::OwnersAlive(*c)) {
        TweenOps::Die(*c);
        return;
    }
    TweenOps::KillCore(*m, *c, complete);
}

template <class Self>
void TweenHandleBase<Self>::Complete() {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!TweenOps::UsableTopLevel(c, "Tween::Complete") || !TweenOps::OwnersAlive(*c)) return;
    TweenOps::CompleteCore(*m, *c, true);
}

template <class Self>
void TweenHandleBase<Self>::Pause() {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (TweenOps::UsableTopLevel(c, "Tween::Pause")) c->paused = true;
}

template <class Self>
void TweenHandleBase<Self>::Play() {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (TweenOps::UsableTopLevel(c, "Tween::Play")) c->paused = false;
}

template <class Self>
void TweenHandleBase<Self>::TogglePause() {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (TweenOps::UsableTopLevel(c, "Tween::TogglePause")) c->paused = !c->paused;
}

template <class Self>
void TweenHandleBase<Self>::Restart(bool includeDelay) {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!TweenOps::UsableTopLevel(c, "Tween::Restart") || !TweenOps::OwnersAlive(*c)) return;
    // The start values stay as first read and OnStart does not fire again, because started remains
    // set.
    if (c->started) TweenOps::Backward(*m, *c, 0.0);
    c->complete = false;
    c->paused = false;
    // Lets callbacks at time 0 fire again on the new run.
    c->cycleFresh = true;
    c->delayElapsed = 0.0;
    c->delayDone = !includeDelay || c->delay <= 0.0;
}

template <class Self>
void TweenHandleBase<Self>::Goto(float seconds, bool andPlay) {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!TweenOps::UsableTopLevel(c, "Tween::Goto") || !TweenOps::OwnersAlive(*c)) return;
    c->stepped = true;
    c->delayDone = true;
    if (!c->started) TweenOps::Startup(*c, false);
    if (!c->alive) return;
    TweenOps::GotoCore(*m, *c, std::max(0.0, static_cast<double>(seconds)), false);
    // A jump to the end completes the tween, and with auto-kill on that kills it, so it may be
    // gone by now.
    if (c->alive) c->paused = !andPlay;
}

template <class Self>
bool TweenHandleBase<Self>::IsActive() const {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    return c && TweenOps::IsActive(*c);
}

template <class Self>
bool TweenHandleBase<Self>::IsPlaying() const {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!c || !TweenOps::IsActive(*c)) return false;
    TweenCore& root = TweenOps::Root(*c);
    // A nested tween moves only while its outermost sequence does. One still waiting in its delay
    // counts as playing.
    return !root.paused && !root.complete && !c->complete;
}

// A top-level tween with auto-kill on is killed at its end, so afterwards this reports false; it
// stays true for nested tweens or with SetAutoKill(false).
template <class Self>
bool TweenHandleBase<Self>::IsComplete() const {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    return c && TweenOps::IsActive(*c) && c->complete;
}

template <class Self>
float TweenHandleBase<Self>::Elapsed(bool includeLoops) const {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!c) return 0.0f;
    return static_cast<float>(includeLoops ? TweenOps::Elapsed(*c) : c->cyclePos);
}

template <class Self>
float TweenHandleBase<Self>::Duration(bool includeLoops) const {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!c) return 0.0f;
    if (!includeLoops) return static_cast<float>(c->duration);
    const double full = TweenOps::FullDuration(*c);
    // Minus one stands for endless, matching the value SetLoops takes.
    return std::isinf(full) ? -1.0f : static_cast<float>(full);
}

template <class Self>
float TweenHandleBase<Self>::ElapsedPercentage(bool includeLoops) const {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!c) return 0.0f;
    const double full = TweenOps::FullDuration(*c);
    // An endless tween has no total to measure against, so the current loop is used. For 3 loops
    // of 2 s at 4.5 s the full answer is 4.5 / 6 = 0.75, and for the loop alone 0.5 / 2 = 0.25.
    if (!includeLoops || std::isinf(full))
        return c->duration > 0.0 ? static_cast<float>(c->cyclePos / c->duration) : 1.0f;
    return full > 0.0 ? static_cast<float>(TweenOps::Elapsed(*c) / full) : (c->complete ? 1.0f : 0.0f);
}

template <class Self>
int TweenHandleBase<Self>::CompletedLoops() const {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    return c ? c->completedLoops : 0;
}

template <class Self>
int TweenHandleBase<Self>::Loops() const {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    return c ? c->loops : 0;
}

template <class Self>
float TweenHandleBase<Self>::Delay() const {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    return c ? static_cast<float>(c->delay) : 0.0f;
}

// The member templates are defined in this source file, so these two instantiations are what other
// files link against.
template class TweenHandleBase<Tween>;
template class TweenHandleBase<Sequence>;

// ---------------------------------------------------------------- Tween

Tween& Tween::From(bool isRelative) {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!c || !TweenOps::OwnersAlive(TweenOps::Root(*c))) return *this;
    if (c->kind != TweenKind::Value || c->started) {
        Log::Error(
            "Tween::From: ", c->started ? "the tween has already started" : "only value tweens have a start",
            "; ignored");
        return *this;
    }
    const glm::vec4 current = c->access.get();
    c->start = isRelative ? current + c->end : c->end;
    c->end = current;
    c->startSet = true;
    // The old end has been used up and the new one is a real value, so Startup must not add a
    // relative offset to it.
    c->endConsumed = true;
    c->access.set(c->start);
    return *this;
}

// Fixes the start and leaves the end alone. Without setImmediately the object keeps its value
// until the tween first plays, after any delay.
Tween& Tween::FromPacked(const glm::vec4& value, bool setImmediately) {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!c || !TweenOps::OwnersAlive(TweenOps::Root(*c))) return *this;
    if (c->kind != TweenKind::Value || c->started) {
        Log::Error(
            "Tween::From: ", c->started ? "the tween has already started" : "only value tweens have a start",
            "; ignored");
        return *this;
    }
    c->start = value;
    c->startSet = true;
    if (setImmediately) c->access.set(c->start);
    return *this;
}

Tween& Tween::ChangeEndPacked(const glm::vec4& value) {
    [[maybe_unused]] auto [m, c] = TweenOps::Get(_id);
    if (!c) return *this;
    if (!TweenOps::OwnersAlive(TweenOps::Root(*c))) return *this;
    // Refused inside a sequence because the rewind below would move the child's play head away
    // from the sequence's.
    if (c->kind != TweenKind::Value || c->parent) {
        Log::Error("Tween::ChangeEndValue: ",
                   c->parent ? "the tween is nested in a sequence" : "not a value tween", "; ignored");
        return *this;
    }
    c->end = value;
    c->endConsumed = true;  // an explicit end value is absolute
    if (c->started) {
        TweenOps::ComputeChange(*c);
        // A running tween starts over from its original start value toward the new end; the delay
        // is not repeated.
        TweenOps::Backward(*m, *c, 0.0);
        c->cycleFresh = true;
    }
    return *this;
}

// ---------------------------------------------------------------- Sequence

Sequence& Sequence::Append(Tween tween) {
    TweenOps::AddTween(TweenManager::FromId(_id.manager), _id, tween.GetId(), TweenOps::Place::Append, 0.0,
                       "Sequence::Append");
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    TweenOps::AddTween(TweenManager::FromId(_id.manager), _id, tween.GetId(), TweenOps::Place::Prepend, 0.0,
                       "Sequence::Prepend");
    return *this;
}

// Starts together with the last added tween: after appending tweens of 1 s and 2 s, a joined one
// begins at 1.
Sequence& Sequence::Join(Tween tween) {
    TweenOps::AddTween(TweenManager::FromId(_id.manager), _id, tween.GetId(), TweenOps::Place::Join, 0.0,
                       "Sequence::Join");
    return *this;
}

// Later entries are not pushed back; the tween may overlap them, and the sequence grows only if it
// ends after the current end.
Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    TweenOps::AddTween(TweenManager::FromId(_id.manager), _id, tween.GetId(), TweenOps::Place::Insert,
                       atSeconds, "Sequence::Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenOps::AddInterval(TweenManager::FromId(_id.manager), _id, seconds, false, "Sequence::AppendInterval");
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    TweenOps::AddInterval(TweenManager::FromId(_id.manager), _id, seconds, true, "Sequence::PrependInterval");
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    TweenOps::AddCallback(TweenManager::FromId(_id.manager), _id, std::move(callback),
                          TweenOps::Place::Append, 0.0, "Sequence::AppendCallback");
    return *this;
}

Sequence& Sequence::PrependCallback(TweenCallback callback) {
    TweenOps::AddCallback(TweenManager::FromId(_id.manager), _id, std::move(callback),
                          TweenOps::Place::Prepend, 0.0, "Sequence::PrependCallback");
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback callback) {
    TweenOps::AddCallback(TweenManager::FromId(_id.manager), _id, std::move(callback),
                          TweenOps::Place::Insert, atSeconds, "Sequence::InsertCallback");
    return *this;
}

}  // namespace Engine
