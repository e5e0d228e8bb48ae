/*
 * Counts thrown notes against a box's health and runs the payout when the last one lands. Awake
 * settles the starting health once, and that value stays the base for the damage share.
 * OnTriggerEnter does the rest: a counted hit updates health, share and size, and the final one
 * starts two chained timers, first for the payout event, then for destroying the box.
 */
#include "runner/play/MoneyBoxController.h"

#include <algorithm>

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/LevelSaveData.h"
#include "runner/levels/StageMarkers.h"
#include "runner/play/ThrowMoney.h"

MM_REFLECT(Game::MoneyBoxController, "MoneyBoxController") {
    using C = Game::MoneyBoxController;
    type.Base<Engine::Component>()
        .Field("health", &C::health)
        .Field("money", &C::money)
        .Field("collider", &C::collider)
        .Field("constantHit", &C::constantHit);
}

namespace Game {

Engine::Event<int> MoneyBoxController::MoneyBoxExploded;
MM_STATIC_RESET(MoneyBoxController::MoneyBoxExploded);

void MoneyBoxController::Awake() {
    if (const auto* marker = gameObject->GetComponent<Runner::MoneyBoxMarker>()) {
        health = marker->health;
        money = marker->money;
        constantHit = marker->constantHit;
    }
    if (!collider) collider = gameObject->GetComponent<Engine::Collider>();
    _localScale = transform->LocalScale();
    // The marker is read first because its constantHit decides whether this draw replaces its
    // health. At level 12, level / 5 is 2, so the first call is Range(0, 3); if that gives 2, the
    // second is Range(2, 5).
    if (!constantHit) {
        const int level = std::max(0, Save::LevelSaveData::GetLevel());
        const int r = GetWorld().random.Range(0, level / 5 + 1);
        health = static_cast<float>(GetWorld().random.Range(2, 2 + r + 1));
    }
    _maxHealth = health;
}

void MoneyBoxController::OnTriggerEnter(Engine::Collider& other) {
    // The health test keeps notes that arrive after the burst from starting a second payout.
    if (other.gameObject->Layer() != ThrowMoney::kLayer || health <= 0.0f) return;
    ThrowMoney* note = other.gameObject->GetComponent<ThrowMoney>();
    const Engine::Collider* own = gameObject->GetComponent<Engine::Collider>();
    if (note && own && !note->Strike(*own)) return;  // spent on another gate or box
    health -= 1.0f;
    const float p = _maxHealth > 0.0f ? std::clamp(1.0f - health / _maxHealth, 0.0f, 1.0f) : 1.0f;
    if (health > 0.0f) {
        _tween.Kill();
        _tween = Engine::DOVirtual::Float(
            _lastPercent, p, 0.2f, [this](float v) { _damageShown = v; }, this);
        _lastPercent = p;
    } else {
        _tween.Kill();
        _lastPercent = 1.0f;
        if (Engine::Collider* c = collider.Get()) c->SetEnabled(false);
        const int paid = money;
        Engine::DOVirtual::DelayedCall(
            1.0f,
            [this, paid] {
                MoneyBoxExploded.Raise(paid);
                Engine::DOVirtual::DelayedCall(
                    1.5f, [this] { GetWorld().Destroy(gameObject); }, this, true);
            },
            this, true);
    }
    // Scaling starts from the size taken in Awake, so hits do not compound: with 4 health the
    // first hit gives p = 0.25 and 1.125 times that size.
    transform->SetLocalScale(_localScale * (1.0f + 0.5f * p));
}

}  // namespace Game
