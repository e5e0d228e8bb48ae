/*
 * Turns trigger contacts into game effects: the other object's layer picks a handler, which passes
 * the outcome on to the points, the runner's movement, the thrower, the camera, sound and haptics.
 * Gates and money are filtered by their own state (isActive, IsCollected), while obstacle hits are
 * filtered by _isInObstacle, which is held from the hit until a delayed call ends the knock-back.
 * The points, player, thrower and particle controller may each be absent, and the step that needs
 * one is then skipped.
 */
#include "runner/play/PlayerCollisionHandler.h"

#include <algorithm>

#include "ads/TavlinSDKManager.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/services/Analytics.h"
#include "engine/tween/Tween.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/RemoteConfigValues.h"
#include "runner/play/CollectableController.h"
#include "runner/play/GateChild.h"
#include "runner/play/MoneyThrower.h"
#include "runner/play/ParticlePoolController.h"
#include "runner/play/PlayerController.h"
#include "runner/play/PlayerPointController.h"
#include "ui/audio/AudioController.h"
#include "ui/audio/HapticManager.h"

MM_REFLECT(Game::PlayerCollisionHandler, "PlayerCollisionHandler") {
    using C = Game::PlayerCollisionHandler;
    type.Base<Engine::Component>()
        .Field("playerPointController", &C::playerPointController)
        .Field("playerController", &C::playerController)
        .Field("moneyThrower", &C::moneyThrower);
}

namespace Game {

Engine::Event<> PlayerCollisionHandler::OnDiamondCollected;
MM_STATIC_RESET(PlayerCollisionHandler::OnDiamondCollected);

namespace {

// Effects play at the runner's chest height rather than at its feet.
constexpr glm::vec3 kEffectLift{0.0f, 1.0f, 0.0f};

GameplayController* Gameplay() {
    return GameManager::Instance ? GameManager::Instance->gameplayController.Get() : nullptr;
}

}  // namespace

void PlayerCollisionHandler::OnTriggerEnter(Engine::Collider& other) {
    Engine::GameObject& go = *other.gameObject;
    switch (go.Layer()) {
        case static_cast<int>(Layers::Gate):
            // The layer alone is not enough: an object on this layer without a GateChild is
            // ignored.
            if (GateChild* gate = go.GetComponent<GateChild>()) HandleGate(*gate);
            break;
        case static_cast<int>(Layers::Collectable):
            OnDiamondCollected.Raise();
            UI::HapticManager::Haptic(Engine::HapticType::LightImpact);
            break;
        case static_cast<int>(Layers::RunnerObstacle):
            HandleObstacle();
            break;
        case static_cast<int>(Layers::Money):
            HandleMoney(go);
            break;
        default:
            break;
    }
}

void PlayerCollisionHandler::HandleGate(GateChild& gate) {
    if (!gate.isActive) return;
    UI::HapticManager::Haptic(Engine::HapticType::LightImpact);
    if (!gate.RewardedGate) {
        TriggerGate(gate);
        return;
    }
    TavlinSDK::TavlinSDKManager* ads = TavlinSDK::TavlinSDKManager::Current();
    if (!ads) return;  // no ad service: a rewarded gate has no effect
    // The callback can run after the level has been torn down, so it holds Refs instead of raw
    // pointers and gives up if either the handler or the gate is gone by then.
    Engine::Ref<PlayerCollisionHandler> self(this);
    Engine::Ref<GateChild> gateRef(&gate);
    ads->ShowRewarded({}, [self, gateRef] {
        PlayerCollisionHandler* handler = self.Get();
        GateChild* g = gateRef.Get();
        if (!handler || !g) return;
        handler->TriggerGate(*g);
        handler->GetWorld().Get<Engine::Analytics>().DesignEvent("Rewarded:RewardGate");
    });
}

void PlayerCollisionHandler::TriggerGate(GateChild& gate) {
    gate.TriggerGate();
    if (PlayerPointController* points = playerPointController.Get())
        points->HandleGateOperation(gate.GetOperation());
}

void PlayerCollisionHandler::HandleMoney(Engine::GameObject& other) {
    CollectableController* pickup = other.GetComponentInParent<CollectableController>();
    // The pickup is looked up through the parents because the collider may sit on a child object.
    // IsCollected keeps a second contact from paying twice, and a zero or negative amount is
    // ignored without being collected.
    if (!pickup || pickup->amount <= 0 || pickup->IsCollected()) return;
    UI::HapticManager::Haptic(Engine::HapticType::LightImpact);
    pickup->Collect();
    if (ParticlePoolController* effects = ParticlePoolController::Current())
        effects->Play(ParticlePoolController::EffectType::MoneyPickup,
                      pickup->transform->Position() + kEffectLift);
    if (!TavlinSDK::RemoteConfigValues::isMoneyThrowSpeed) {
        if (PlayerPointController* points = playerPointController.Get()) points->AddPoint(pickup->amount);
    } else if (MoneyThrower* thrower = moneyThrower.Get()) {
        // One pickup counts for between 1 and 5 steps of throw speed: an amount of 3 passes 3, an
        // amount of 20 passes 5.
        thrower->IncreaseThrowSpeed(static_cast<float>(std::clamp(pickup->amount, 1, 5)));
    }
}

void PlayerCollisionHandler::HandleObstacle() {
    GameplayController* gameplay = Gameplay();
    // Must come before any side effect: while the flag is set, a further contact takes no value
    // and does not restart the knock-back.
    if (_isInObstacle || !gameplay || !gameplay->IsActive()) return;
    PlayerController* player = playerController.Get();
    if (player) player->SetInput(false);
    _isInObstacle = true;
    UI::HapticManager::Haptic(Engine::HapticType::Warning);

    PlayerPointController* points = playerPointController.Get();
    if (points) points->RemovePointPercent(0.2f, 80);
    if (gameplay->cameraController) gameplay->cameraController->ShakeGameCamera(1.0f, 0.25f);
    if (ParticlePoolController* effects = ParticlePoolController::Current())
        effects->PlayObstacleHit(transform->Position() + kEffectLift);
    if (UI::AudioController* audio = UI::AudioController::Instance)
        audio->RequestAudio(UI::AudioType::ObstacleHit);

    // Read after the loss above has been applied, so this hit itself can end the level. This
    // branch leaves _isInObstacle set and input off, and schedules no recovery, so nothing here
    // sets the runner going again.
    if (points && points->totalPoint <= 0.0f) {
        if (player) {
            // The negative factor makes the runner slide backwards while StopPlayer eases the
            // forward speed to 0 over a quarter of a second.
            player->speedMultiplier = -2.0f;
            player->StopPlayer(0.25f);
        }
        gameplay->FinishGameplay(false, 2.0f, {});
        UI::HapticManager::Haptic(Engine::HapticType::Failure);
        return;
    }
    // With no runner there is no knock-back to wait for, so the flag is released at once and the
    // next obstacle counts.
    if (!player) {
        _isInObstacle = false;
        return;
    }
    // The speed to come back to is the road's, not the current one: a hit met during the ramp of the
    // previous knock-back (or on its last backward frame) would otherwise keep the runner slow or running
    // backwards for good.
    _speedRamp.Kill();
    // Taken from the road position, so it is 1 or 0.5 even when speedMultiplier is, say, 0.3
    // halfway through a ramp.
    const float remembered = player->RoadSpeedMultiplier();
    player->speedMultiplier = -1.2f;
    // The runner moves backwards at 1.2 times its speed for 0.75 s, then ramps from 0 to the
    // remembered factor in 0.5 s, so full speed returns 1.25 s after the hit. The flag clears
    // before the ramp starts, which means a new obstacle can hit during the ramp; that hit kills
    // the ramp so the two do not both write speedMultiplier.
    Engine::DOVirtual::DelayedCall(
        0.75f,
        [this, remembered] {
            _isInObstacle = false;
            if (PlayerController* p = playerController.Get()) {
                Engine::Ref<PlayerController> ref(p);
                _speedRamp = Engine::DOVirtual::Float(
                    0.0f, remembered, 0.5f,
                    [ref](float v) {
                        if (PlayerController* pc = ref.Get()) pc->speedMultiplier = v;
                    },
                    p);
                p->SetInput(true);
            }
        },
        this);
}

}  // namespace Game
