/*
 * Runs a coroutine that throws notes at an interval until it is stopped. Events from the run, the
 * gates, the rewards and the upgrades change the interval, the range, the pool or the
 * single/double mode. The coroutine reads interval and range afresh for each throw, so those
 * changes need no restart; the mode and the pool are picked up when a sequence starts, so changing
 * them goes through StartThrow.
 */
#include "runner/play/MoneyThrower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/RemoteConfigValues.h"
#include "runner/play/FeedbackController.h"
#include "runner/play/MoneyPool.h"
#include "runner/play/PlayerController.h"
#include "runner/play/PlayerPointController.h"
#include "runner/play/RunnerSettings.h"
#include "runner/play/RunnerUpgradeController.h"
#include "runner/play/ThrowMoney.h"

MM_REFLECT(Game::MoneyThrower, "MoneyThrower") {
    using C = Game::MoneyThrower;
    type.Base<Engine::Component>()
        .Field("moneyPool", &C::moneyPool)
        .Field("goldenMoneyPool", &C::goldenMoneyPool)
        .Field("feedbackController", &C::feedbackController)
        .Field("playerController", &C::playerController)
        .Field("doubleFireParticle", &C::doubleFireParticle)
        .Field("distance", &C::distance)
        .Field("duration", &C::duration)
        .Field("currentRange", &C::currentRange, Engine::FieldNotSaved);
}

namespace Game {

namespace {

constexpr float kMinInterval = 0.1f;
constexpr float kMaxInterval = 1.0f;
constexpr float kMinRange = 5.0f;
constexpr float kMaxRange = 30.0f;
constexpr float kDoubleSpacing = 0.25f;

GameplayController* Gameplay() {
    return GameManager::Instance ? GameManager::Instance->gameplayController.Get() : nullptr;
}

// Zero, negative and NaN values count as 1, because callers divide by the result.
float RemoteFireSpeedMultiplier() {
    const float m = TavlinSDK::RemoteConfigValues::fireSpeedMultiplier;
    return m > 0.0f ? m : 1.0f;
}

const RunnerSettings& Settings() {
    // Static because a reference to it is returned and must outlive the call.
    static const RunnerSettings defaults;
    GameplayController* gameplay = Gameplay();
    return gameplay && gameplay->runnerSettings ? *gameplay->runnerSettings : defaults;
}

}  // namespace

void MoneyThrower::Start() {
    EventManager::DoubleFireRewardGiven.Subscribe(this, &MoneyThrower::SetDoubleFire);
    EventManager::GoldenFireRewardGiven.Subscribe(this, &MoneyThrower::SetGoldenFire);
    PlayerPointController::operationActivated.Subscribe(this, &MoneyThrower::Upgrade);
    EventManager::RoadFinished.Subscribe(this, &MoneyThrower::FinishThrow);
    EventManager::GameplayStarted.Subscribe(this, &MoneyThrower::StartThrow);
    RunnerUpgradeController::runnerUpgrade.Subscribe(this, &MoneyThrower::UpdateThrow);
    _currentDuration = duration / RemoteFireSpeedMultiplier();
    RebuildWait();
    currentRange = distance;
    // A thrower built after the run began missed its start: it throws from now on.
    if (GameManager::IsGameplayUnderWay()) StartThrow();
}

// The events are static and outlive this component, so each Subscribe in Start needs its match
// here, or an event would call into a destroyed object.
void MoneyThrower::OnDestroy() {
    EventManager::DoubleFireRewardGiven.Unsubscribe(this, &MoneyThrower::SetDoubleFire);
    EventManager::GoldenFireRewardGiven.Unsubscribe(this, &MoneyThrower::SetGoldenFire);
    PlayerPointController::operationActivated.Unsubscribe(this, &MoneyThrower::Upgrade);
    EventManager::RoadFinished.Unsubscribe(this, &MoneyThrower::FinishThrow);
    EventManager::GameplayStarted.Unsubscribe(this, &MoneyThrower::StartThrow);
    RunnerUpgradeController::runnerUpgrade.Unsubscribe(this, &MoneyThrower::UpdateThrow);
}

// The sequence reads this value when a wait begins, so a wait already under way keeps its old
// length.
void MoneyThrower::RebuildWait() {
    _waitForSeconds = _currentDuration;
}

void MoneyThrower::UpdateSpeed() {
    const float s = RunnerUpgradeController::Percentage(RunnerUpgradeType::Speed);
    // Clamps first and divides afterwards, so the limits apply to the upgrade value alone. With
    // duration 1, an upgrade of 0.3 and a remote multiplier of 2 the interval is 0.7 / 2 = 0.35 s.
    _currentDuration = std::clamp(duration - s, kMinInterval, kMaxInterval) / RemoteFireSpeedMultiplier();
    RebuildWait();
}

void MoneyThrower::UpdateRange() {
    currentRange = distance + RunnerUpgradeController::Percentage(RunnerUpgradeType::Range);
}

void MoneyThrower::StartThrow() {
    // Both values are rebuilt from the base numbers and the upgrades, which replaces what gates
    // and pickups had changed.
    UpdateRange();
    UpdateSpeed();
    _pool = _isGolden ? goldenMoneyPool : moneyPool;
    // The old sequence has to end before the new one starts, or two loops would throw side by
    // side.
    StopSequence();
    _throwRoutine = Engine::StartRoutine(this, ThrowSequence());
}

void MoneyThrower::FinishThrow() {
    StopSequence();
}

void MoneyThrower::StopSequence() {
    _throwRoutine.Stop();
    _throwRoutine = {};
}

void MoneyThrower::ThrowOne(const glm::vec3& worldPosition) {
    MoneyPool* pool = _pool.Get();
    PlayerController* player = playerController.Get();
    if (!pool) return;
    // Without a player the pool puts the note under its own parent.
    ThrowMoney* note = pool->GetObjectFromPool(player ? player->transform : nullptr);
    if (!note) return;
    // Set after parenting, because the pool keeps the local pose and the note would otherwise
    // start at an offset from the player. Throw comes last, with the note in place.
    note->transform->SetPosition(worldPosition);
    note->Throw(currentRange);
}

// Throws the first note at once and waits afterwards. The gameplay and pool checks are made only
// on entry; from then on the loop has no exit of its own and runs until StopSequence.
Engine::Routine MoneyThrower::ThrowSequence() {
    GameplayController* gameplay = Gameplay();
    if (!gameplay || !gameplay->IsActive()) co_return;
    const bool single = _singleThrow;
    if (!_pool) {
        Engine::Log::Error("MoneyThrower on '", gameObject->Path(), "': no ", _isGolden ? "golden " : "",
                           "money pool; nothing is thrown");
        co_return;
    }
    for (;;) {
        const glm::vec3 at = transform->Position();
        if (single) {
            ThrowOne(at);
        } else {
            const glm::vec3 right = transform->Right();
            // The two notes start 0.5 units apart, centred on the thrower.
            ThrowOne(at - right * kDoubleSpacing);
            ThrowOne(at + right * kDoubleSpacing);
        }
        co_await Engine::WaitForSeconds{_waitForSeconds};
    }
}

void MoneyThrower::IncreaseThrowSpeed(float multiplier) {
    if (FeedbackController* feedback = feedbackController.Get())
        feedback->ShowCustomFeedback("Fire Speed UP!");
    // A multiplier of 5 takes 0.8 s down to 0.75 s. The message is shown even when the interval is
    // already at its lower limit.
    _currentDuration = std::clamp(_currentDuration - 0.01f * multiplier, kMinInterval, kMaxInterval);
    RebuildWait();
}

void MoneyThrower::Upgrade(OperationType type, float value) {
    switch (type) {
        case OperationType::FireSpeed: {
            const RunnerSettings& settings = Settings();
            // The cut is a share of the current interval, so equal gates take off less time as the
            // interval shrinks. For example, with value 4, a power of 0.5 and a settings
            // multiplier of 10, v is 2 and 0.8 s becomes 0.8 - 0.8 * 2 / 10 = 0.64 s.
            const float v = std::pow(value, settings.fireSpeedGatePow);
            _currentDuration =
                std::clamp(_currentDuration - _currentDuration * v / settings.fireSpeedMultiplier,
                           kMinInterval, kMaxInterval);
            RebuildWait();
            break;
        }
        case OperationType::Range:
            // A gate of +5 at range 28 gives 30, not 33; a negative value can lower the range to
            // no less than 5.
            currentRange = std::clamp(currentRange + value, kMinRange, kMaxRange);
            break;
        case OperationType::DoubleFire:
            SetDoubleFire();
            break;
        case OperationType::GoldenFire:
            SetGoldenFire();
            break;
        default:
            break;  // Power acts on the gates
    }
}

void MoneyThrower::SetDoubleFire() {
    _singleThrow = false;
    PlayUpgradeParticle();
    StartThrow();
}

void MoneyThrower::SetGoldenFire() {
    // The flag must be set before StartThrow, which chooses the pool by it.
    _isGolden = true;
    StartThrow();
}

void MoneyThrower::PlayUpgradeParticle() {
    if (Engine::ParticleSystem* particles = doubleFireParticle.Get()) particles->Play();
}

// The event's value is left unnamed, because UpdateRange and UpdateSpeed read the upgrade
// percentages themselves.
void MoneyThrower::UpdateThrow(RunnerUpgradeType type, float) {
    switch (type) {
        case RunnerUpgradeType::Range:
            UpdateRange();
            PlayUpgradeParticle();
            break;
        case RunnerUpgradeType::Power:
            PlayUpgradeParticle();
            break;
        case RunnerUpgradeType::Speed:
            UpdateSpeed();
            PlayUpgradeParticle();
            break;
        default:
            break;
    }
}

}  // namespace Game
