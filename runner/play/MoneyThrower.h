#pragma once
// Throws banknotes forward from the running character at the interval in effect, one at a time or two
// side by side (double fire), plain or golden. The interval and range start from the runner upgrades when
// the run starts and change during it through fire gates and money pickups; the interval never leaves
// [0.1, 1] s before the remote fireSpeedMultiplier divides the upgrade value, the gates keep the range in
// [5, 30]. Only one throw sequence runs at a time: every restart stops the previous one first.

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/tween/Routine.h"
#include "game/GameTypes.h"

namespace Engine {
class ParticleSystem;
}

namespace Game {

class MoneyPool;
class FeedbackController;
class PlayerController;

class MoneyThrower : public Engine::Component {
public:
    /// Plain notes.
    Engine::Ref<MoneyPool> moneyPool;
    /// Golden notes.
    Engine::Ref<MoneyPool> goldenMoneyPool;
    /// Shows "Fire Speed UP!" for money pickups; may be empty.
    Engine::Ref<FeedbackController> feedbackController;
    /// Notes fly as children of its moving object.
    Engine::Ref<PlayerController> playerController;
    /// Plays when double fire starts and when a thrower upgrade is bought; may be empty.
    Engine::Ref<Engine::ParticleSystem> doubleFireParticle;
    /// Base range, world units.
    float distance = 5.0f;
    /// Base throw interval, seconds.
    float duration = 1.0f;
    /// The range in effect.
    float currentRange = 5.0f;

    /// Starts throwing (bound to GameplayStarted): range and interval back to the upgrade values.
    void StartThrow();
    /// Stops throwing (bound to RoadFinished).
    void FinishThrow();
    /// A fire gate was taken (bound to PlayerPointController::operationActivated).
    void Upgrade(OperationType type, float value);
    /// A runner upgrade was bought (bound to RunnerUpgradeController::runnerUpgrade).
    void UpdateThrow(RunnerUpgradeType type, float value);
    /// Double fire from a rewarded ad: what the DoubleFire gate does.
    void SetDoubleFire();
    /// Golden fire from a rewarded ad: golden notes from now on.
    void SetGoldenFire();
    /// A money pickup of `multiplier` (1..5) shortens the interval by 0.01 s per unit.
    void IncreaseThrowSpeed(float multiplier);
    /// Interval from the Speed upgrade: clamp(duration - s, 0.1, 1) / remote fireSpeedMultiplier.
    void UpdateSpeed();
    /// Range from the Range upgrade: distance + r.
    void UpdateRange();

    /// The throw interval in effect, seconds.
    float CurrentDuration() const { return _currentDuration; }
    /// One note per throw (false: double fire).
    bool SingleThrow() const { return _singleThrow; }
    /// Golden notes.
    bool IsGolden() const { return _isGolden; }
    /// True while a throw sequence runs.
    bool IsThrowing() const { return _throwRoutine.IsRunning(); }

    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine ThrowSequence();
    void ThrowOne(const glm::vec3& worldPosition);
    void StopSequence();
    void RebuildWait();
    void PlayUpgradeParticle();

    Engine::RoutineHandle _throwRoutine;
    float _waitForSeconds = 1.0f;
    float _currentDuration = 1.0f;
    bool _singleThrow = true;
    bool _isGolden = false;
    Engine::Ref<MoneyPool> _pool;
};

}  // namespace Game
