// The bonus items in the world: the shared taking rule, the kinds' ways of leaving, and their look.

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "arcade/ArcadeGameManager.h"
#include "arcade/PlayerController.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/bonus/BonusItemAnimator.h"
#include "arcade/bonus/BonusItemBase.h"
#include "arcade/bonus/BonusItemPanel.h"
#include "arcade/bonus/CarrierBonus.h"
#include "arcade/bonus/MoneyCaseBonus.h"
#include "arcade/bonus/PlayerGlove.h"
#include "arcade/bonus/SpawnPositions.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/EventManager.h"

namespace BI = ArcadeIdle::Scripts::BonusItems;

MM_REFLECT(BI::BonusItemBase, "BonusItemBase") {
    type.Base<Engine::Component>()
        .Field("bonusItemType", &BI::BonusItemBase::bonusItemType)
        .Field("activationArea", &BI::BonusItemBase::activationArea);
}
MM_REFLECT(BI::PlayerGlove, "PlayerGlove") {
    type.Base<BI::BonusItemBase>();
}
MM_REFLECT(BI::CarrierBonus, "CarrierBonus") {
    type.Base<BI::BonusItemBase>().Field("currentID", &BI::CarrierBonus::currentID);
}
MM_REFLECT(BI::MoneyCaseBonus, "MoneyCaseBonus") {
    type.Base<BI::BonusItemBase>()
        .Field("animator", &BI::MoneyCaseBonus::animator)
        .Field("particleSystem", &BI::MoneyCaseBonus::particleSystem);
}
MM_REFLECT(BI::BonusItemAnimator, "BonusItemAnimator") {
    using T = BI::BonusItemAnimator;
    type.Base<Engine::Component>()
        .Field("bobHeight", &T::bobHeight)
        .Field("bobPeriod", &T::bobPeriod)
        .Field("spinSpeed", &T::spinSpeed)
        .Field("lid", &T::lid)
        .Field("lidOpen", &T::lidOpen);
}
MM_REFLECT(BI::SpawnPositions, "SpawnPositions") {
    type.Base<Engine::Component>().Field("positions", &BI::SpawnPositions::positions);
}

namespace ArcadeIdle::Scripts::BonusItems {

// ---------------------------------------------------------------- BonusItemBase

Engine::Event<Game::BonusItemType> BonusItemBase::PanelRequested;
MM_STATIC_RESET(BonusItemBase::PanelRequested);

void BonusItemBase::OnPanelRequested(BonusItemType type) {
    PanelRequested.Raise(type);
}

void BonusItemBase::Awake() {
    if (ActivationArea* pad = activationArea.Get()) {
        // OnTriggered is virtual, so this one subscription runs the override of the item's own
        // kind. Take depends on SetPlayer having run before a pad tick.
        pad->areaUpdate.Subscribe(this, &BonusItemBase::OnTriggered);
        pad->areaActivated.Subscribe(this, &BonusItemBase::SetPlayer);
    }
    _selfDestroy = Engine::DOVirtual::DelayedCall(
        LifeSeconds, [this] { DestroyItself(); }, this, true);
}

void BonusItemBase::SetPlayer() {
    // Without a handler the remembered player stays as it was; if there is none, Take refuses.
    if (auto* handler = Managers::ArcadeGameManager::playerReferenceHandler)
        _playerController = handler->playerController;
}

float BonusItemBase::SecondsLeft() const {
    // A taken item no longer expires, so it reports 0 without looking at the timer.
    if (_isActive || !_selfDestroy.IsActive()) return 0.0f;
    return std::max(0.0f, _selfDestroy.Duration() - _selfDestroy.Elapsed());
}

bool BonusItemBase::Take() {
    const Player::PlayerController* player = _playerController.Get();
    // The limit itself counts as walking: a speed of 0.01 is refused, 0.009 is accepted.
    if (!player || player->activeMoveSpeed >= StandingSpeed || _isActive) return false;
    // The expiry goes first, since DestroyItself would raise bonusDeactivated a second time. The
    // item is marked as taken before the events, so a handler that leads back here gets false.
    _selfDestroy.Kill();
    _isActive = true;
    OnPanelRequested(bonusItemType);
    bonusDeactivated.Raise(bonusItemType);
    return true;
}

void BonusItemBase::OnTriggered() {
    // Destroying comes after Take has raised its events, so the handlers still find the item in
    // place.
    if (Take()) GetWorld().Destroy(gameObject);
}

// Does not check whether the item was taken; it relies on Take having killed the timer that calls
// it.
void BonusItemBase::DestroyItself() {
    bonusDeactivated.Raise(bonusItemType);
    GetWorld().Destroy(gameObject);
}

// ---------------------------------------------------------------- CarrierBonus

int CarrierBonus::ID = 0;
MM_STATIC_RESET(CarrierBonus::ID);

void CarrierBonus::OnTriggered() {
    if (!Take()) return;
    // Set after Take, so handlers of PanelRequested and bonusDeactivated still see the previous
    // value. A refused step leaves ID unchanged.
    ID = currentID;
    GetWorld().Destroy(gameObject);
}

// ---------------------------------------------------------------- MoneyCaseBonus

void MoneyCaseBonus::Start() {
    // Both outcomes of an offer are watched: ActivateBonus for the paid one, offerEnded for the
    // unpaid one.
    Game::EventManager::ActivateBonus.Subscribe(this, &MoneyCaseBonus::CheckBonus);
    BonusItemPanel::offerEnded.Subscribe(this, &MoneyCaseBonus::OnOfferEnded);
}

void MoneyCaseBonus::OnTriggered() {
    if (!Take()) return;
    // Unlike the other kinds, the case is hidden and not destroyed, because it must come back to
    // open itself if the reward is paid. The flag tells this case from others still standing
    // untaken, which hear the same events.
    _waiting = true;
    // Turned off one by one because CheckBonus makes the object active again for the show, and the
    // pad should not react to the player then.
    for (Engine::Collider* collider : gameObject->GetComponents<Engine::Collider>())
        collider->SetEnabled(false);
    gameObject->SetActive(false);
}

void MoneyCaseBonus::CheckBonus(Game::BonusItemType type, const Game::BonusItemDataContainer&) {
    if (type != BonusItemType::Money || !_waiting) return;
    _waiting = false;
    // The object must be active again before the animation and the particles start.
    gameObject->SetActive(true);
    if (BonusItemAnimator* a = animator.Get()) a->Play("MoneyCase", 0, 0.0f);
    if (Engine::ParticleSystem* p = particleSystem.Get()) p->Play();
    // The case has had its answer, so later money offers no longer concern it while it plays out
    // its last ShowSeconds.
    Game::EventManager::ActivateBonus.Unsubscribe(this, &MoneyCaseBonus::CheckBonus);
    BonusItemPanel::offerEnded.Unsubscribe(this, &MoneyCaseBonus::OnOfferEnded);
    Engine::DOVirtual::DelayedCall(
        ShowSeconds, [this] { Destroyed(); }, this, true);
}

void MoneyCaseBonus::OnOfferEnded(Game::BonusItemType type) {
    // An unpaid offer removes the hidden case at once, without the opening show.
    if (type == BonusItemType::Money && _waiting) Destroyed();
}

void MoneyCaseBonus::Destroyed() {
    _waiting = false;
    GetWorld().Destroy(gameObject);
}

// ---------------------------------------------------------------- BonusItemAnimator

void BonusItemAnimator::Awake() {
    // Update writes the position as rest plus offset, never as a step from the last one, so the
    // hover cannot drift.
    _rest = transform->LocalPosition();
    // Items of one kind spawn at the same spot; a phase from the position keeps neighbours apart.
    _time = std::fmod(std::abs(transform->Position().x + transform->Position().z), bobPeriod);
}

void BonusItemAnimator::Update() {
    if (_opened) return;
    const float dt = Engine::Time::DeltaTime();
    _time += dt;
    // Wrapped at 360 so the angle stays small and precise; at 40 degrees per second a turn takes 9
    // seconds.
    _angle = std::fmod(_angle + spinSpeed * dt, 360.0f);
    // One full sine wave per bobPeriod: with 1.8 seconds, the top of 0.08 is reached at 0.45
    // seconds. A period of 0 gives phase 0 and holds the model at its rest height.
    const float phase = bobPeriod > 0.0f ? _time / bobPeriod * 6.2831853f : 0.0f;
    transform->SetLocalPosition(_rest + glm::vec3(0.0f, bobHeight * std::sin(phase), 0.0f));
    transform->SetLocalRotation(glm::angleAxis(glm::radians(_angle), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void BonusItemAnimator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (stateName != "MoneyCase" || layer != 0) return;
    // Stops Update, which would otherwise overwrite the position and rotation set below on every
    // frame.
    _opened = true;
    constexpr float kOpenSeconds = 0.35f;
    // Turns the normalized start into seconds: 0.5 skips 0.175 of the 0.35 seconds, and values
    // outside 0 to 1 are clamped.
    const float skip = std::clamp(normalizedTime, 0.0f, 1.0f) * kOpenSeconds;
    // Turn the front (+z) to the factory camera, which looks along +z, jump up a little and throw the
    // lid open towards the back, so the notes inside show.
    transform->SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    // Drops whatever hover offset was left, so the jump starts from the rest height and always
    // covers the same 0.35 units.
    transform->SetLocalPosition(_rest);
    Engine::DOLocalMoveY(transform, _rest.y + 0.35f, kOpenSeconds).SetUpdate(true).Goto(skip, true);
    // lidOpen is added to the lid's current angles, so its authored pose counts as closed. OutBack
    // swings a little past the target and settles back.
    if (Engine::Transform* part = lid.Get())
        Engine::DOLocalRotate(part, part->LocalEulerAngles() + lidOpen, kOpenSeconds)
            .SetEase(Engine::Ease::OutBack)
            .SetUpdate(true)
            .Goto(skip, true);
}

}  // namespace ArcadeIdle::Scripts::BonusItems
