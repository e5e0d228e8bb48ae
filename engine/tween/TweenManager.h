#pragma once
// The World service that owns and steps every tween, sequence and delayed call of that World.
// `world.Get<TweenManager>()` creates it on first use; it registers itself at Phase::Tweens and steps
// game-time tweens by World::time.deltaTime, then real-time ones by unscaledDeltaTime. DOTween,
// DOVirtual and the DO* transform functions of Tween.h are shortcuts to World::Current()'s manager.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {

struct TweenCore;

class TweenManager : public Service {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Ease given to new tweens that set none (sequences use Linear).
    Ease defaultEase = Ease::OutQuad;

    /// See DOTween::To.
    template <std::invocable G, class S, class V>
    Tween To(G&& getter, S&& setter, const V& end, float duration) {
        using T = std::decay_t<std::invoke_result_t<G&>>;
        return ToValue(TweenDetail::MakeAccess<T>(std::forward<G>(getter), std::forward<S>(setter)),
                       TweenDetail::ValueTraits<T>::Pack(static_cast<T>(end)), duration);
    }
    /// Type-erased value tween.
    Tween ToValue(TweenDetail::ValueAccess access, const glm::vec4& end, float duration);
    /// See DOVirtual::DelayedCall.
    Tween DelayedCall(float seconds, TweenCallback callback, const Object* owner = nullptr,
                      bool realTime = false);
    /// A new empty sequence, optionally bound to `owner`.
    Sequence NewSequence(const Object* owner = nullptr);

    /// Kills every tween with this target; returns how many.
    int Kill(const void* target, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    int KillOwnedBy(const Object* owner, bool complete = false);
    int KillAll(bool complete = false);
    int Complete(const void* target);
    int Pause(const void* target);
    int Play(const void* target);
    bool IsTweening(const void* target, bool alsoCheckIfIsPlaying = false) const;
    /// Active top-level tweens and sequences (nested ones count with their sequence).
    int TotalActiveTweens() const;

    /// Steps game-time tweens by `gameDelta`, then real-time ones by `realDelta` (the Phase::Tweens
    /// system calls this once per frame with the frame's deltas).
    void Update(float gameDelta, float realDelta);

    World& GetWorld() const { return _world; }
    /// The manager with this id while it is alive, else nullptr (how handles find their manager).
    static TweenManager* FromId(uint32_t id);

private:
    template <class Self>
    friend class TweenHandleBase;
    friend class Tween;
    friend class Sequence;
    friend struct TweenOps;

    TweenCore* Resolve(TweenId id) const;
    TweenCore* NewCore();
    TweenId IdOf(const TweenCore& core) const;
    template <class F>
    int ForEachTopLevel(F&& visit);

    World& _world;
    uint32_t _managerId;
    int _systemId;
    bool _updating = false;
    std::vector<std::unique_ptr<TweenCore>> _cores;  // never shrinks; indices are stable
    std::vector<uint32_t> _freeCores;
    std::vector<TweenCore*> _active;  // top-level tweens, in creation order
};

}  // namespace Engine
