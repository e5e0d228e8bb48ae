#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween.
//
// Contracts:
// - Build a sequence before it first steps (in the frame it is created, before the tween phase, or in
//   the same callback); once it has started, or once it is nested in another sequence, adding to it is
//   refused with an error.
// - A tween added to a sequence must be fresh: not started, not already nested. It is then controlled
//   through the sequence only (its own Kill/Pause/... log an error). Its delay shifts it on the
//   timeline; endless loops inside a sequence play once.
// - Nested tweens read their start values when the play head first reaches them.
// - The sequence dies silently (no callback) when its owner or the owner of any tween in it is
//   destroyed, so callbacks written for those objects never run after them.
// - Callbacks on the timeline fire when the play head passes them in either direction (so yoyo loops
//   fire them on the way back as well); Complete() fires the ones it skips.

#include "engine/tween/Tween.h"

namespace Engine {

class Sequence : public TweenHandleBase<Sequence> {
public:
    /// An empty handle (inactive).
    Sequence() = default;
    /// The handle of sequence `id` (handed out by TweenManager).
    explicit Sequence(TweenId id) : TweenHandleBase(id) {}

    /// Adds `tween` at the end of the timeline.
    Sequence& Append(Tween tween);
    /// Adds `tween` at the start, moving everything else later by its duration.
    Sequence& Prepend(Tween tween);
    /// Adds `tween` at the start time of the last tween appended, prepended, inserted or joined.
    Sequence& Join(Tween tween);
    /// Adds `tween` at `atSeconds` (the timeline grows if needed).
    Sequence& Insert(float atSeconds, Tween tween);
    /// Adds an empty gap at the end.
    Sequence& AppendInterval(float seconds);
    /// Adds an empty gap at the start, moving everything else later.
    Sequence& PrependInterval(float seconds);
    /// Calls `callback` when the play head reaches the current end of the timeline.
    Sequence& AppendCallback(TweenCallback callback);
    /// Calls `callback` at the start (everything else keeps its time).
    Sequence& PrependCallback(TweenCallback callback);
    /// Calls `callback` at `atSeconds`.
    Sequence& InsertCallback(float atSeconds, TweenCallback callback);

    /// The sequence as a plain tween handle (to store, or to nest in another sequence).
    operator Tween() const { return Tween(_id); }
};

}  // namespace Engine
