/*
 * Turns each input vector into a heading and a step of the character mover. ApplyTransform,
 * subscribed to the input controller, rotates first and moves second, because the step follows the
 * transform's forward and would otherwise lag one call behind the stick. The speed is a product of
 * separately stored factors, so bonus, upgrade and skin can change in any order without disturbing
 * one another. The stick's deflection is passed on through the static event, which the audio
 * controller is hooked to here.
 */
#include "arcade/PlayerController.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "arcade/BonusItemDataContainer.h"
#include "arcade/PlayerData.h"
#include "arcade/PlayerInputController.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/EventManager.h"
#include "ui/audio/AudioController.h"

MM_REFLECT(ArcadeIdle::Scripts::Player::PlayerController, "ArcadePlayerController") {
    using T = ArcadeIdle::Scripts::Player::PlayerController;
    type.Base<Engine::Component>()
        .Field("characterController", &T::characterController)
        .Field("camera", &T::camera)
        .Field("playerInputController", &T::playerInputController)
        .Field("moveSpeed", &T::moveSpeed)
        .Field("angleLerpSpeed", &T::angleLerpSpeed)
        .Field("activeMoveSpeed", &T::activeMoveSpeed, Engine::FieldNotSaved)
        .Field("rotateAngle", &T::rotateAngle, Engine::FieldNotSaved);
}

namespace ArcadeIdle::Scripts::Player {

Engine::Event<float> PlayerController::OnMoveSpeedChanged;
MM_STATIC_RESET(PlayerController::OnMoveSpeedChanged);

void PlayerController::Awake() {
    if (!playerSettings) playerSettings = Data::PlayerData::Load();
    moveSpeed = playerSettings->playerMoveSpeed;
    startPos = transform->LocalPosition();
    if (PlayerInputController* input = playerInputController.Get())
        input->OnMoveSpeedChanged.Subscribe(this, &PlayerController::ApplyTransform);
    Game::EventManager::ActivateBonus.Subscribe(this, &PlayerController::SpeedBonus);
    Game::EventManager::DeactivateBonus.Subscribe(this, &PlayerController::ResetSpeedBonus);
    // The sender is the static event and the listener is the audio controller, so this hookup is
    // made only if that controller already exists.
    if (UI::AudioController* audio = UI::AudioController::Instance)
        OnMoveSpeedChanged.Subscribe(audio, &UI::AudioController::OnPlayerMoveSpeedChanged);
}

void PlayerController::Start() {
    if (Engine::Transform* view = camera.Get()) rotateAngle = view->EulerAngles().y;
}

void PlayerController::OnDestroy() {
    if (PlayerInputController* input = playerInputController.Get())
        input->OnMoveSpeedChanged.Unsubscribe(this, &PlayerController::ApplyTransform);
    Game::EventManager::ActivateBonus.Unsubscribe(this, &PlayerController::SpeedBonus);
    Game::EventManager::DeactivateBonus.Unsubscribe(this, &PlayerController::ResetSpeedBonus);
    if (UI::AudioController* audio = UI::AudioController::Instance)
        OnMoveSpeedChanged.Unsubscribe(audio, &UI::AudioController::OnPlayerMoveSpeedChanged);
}

void PlayerController::SpeedBonus(Game::BonusItemType type, const Game::BonusItemDataContainer& data) {
    // Assigned rather than multiplied in, so a second skate bonus replaces the first.
    if (type == Game::BonusItemType::Skate) _bonusSpeed = data.amount;
}

void PlayerController::ResetSpeedBonus(Game::BonusItemType type) {
    if (type == Game::BonusItemType::Skate) _bonusSpeed = 1.0f;
}

void PlayerController::UpdateMoveSpeed(int level) {
    // Computed from 1 each time, so repeated calls do not compound: level 4 gives 1.3 whatever the
    // level was before.
    _moveSpeedMultiplier = 1.0f + 0.075f * static_cast<float>(level);
}

void PlayerController::SetPos() {
    Engine::CharacterController* mover = characterController.Get();
    if (mover) mover->SetEnabled(false);
    transform->SetLocalPosition(startPos);
    // Without this the fall built up before the reset would carry on from startPos.
    _gravityMove = glm::vec3(0.0f);
    if (mover) mover->SetEnabled(true);
}

float PlayerController::CurrentSpeed() const {
    // With a base of 8, a skate bonus of 1.5, upgrade level 2 and a neutral skin: 8 × 1.5 × 1.15 =
    // 13.8 units per second.
    return (moveSpeed + _speedIncrease) * _bonusSpeed * _moveSpeedMultiplier * _skinSpeedMultiplier;
}

void PlayerController::ApplyTransform(glm::vec3 input) {
    ApplyRotation(input);
    ApplyMove(input);
}

void PlayerController::ApplyRotation(const glm::vec3& input) {
    // An idle stick keeps the last heading; atan2 of (0, 0) would otherwise turn the player to the
    // camera's heading.
    if (glm::length(input) < 0.01f) return;
    // Clockwise from the stick's up: right 90, down 180, left 270.
    float angle = glm::degrees(std::atan2(input.x, input.y));
    if (angle < 0.0f) angle += 360.0f;
    _targetAngle = angle;
    const glm::quat wanted = glm::angleAxis(glm::radians(_targetAngle + rotateAngle), glm::vec3(0, 1, 0));
    glm::quat current = transform->Rotation();
    // At 0.02 s per frame and a factor of 5, t is 0.1, a tenth of the way. The clamp stops a long
    // frame from turning past the wanted heading.
    const float t = std::clamp(Engine::Time::DeltaTime() * angleLerpSpeed, 0.0f, 1.0f);
    // A quaternion and its negative are the same rotation; flipping the sign makes the blend take
    // the shorter way round.
    if (glm::dot(current, wanted) < 0.0f) current = -current;
    transform->SetRotation(glm::normalize(current * (1.0f - t) + wanted * t));
    _currentAngle = transform->EulerAngles().y;
}

void PlayerController::ApplyMove(const glm::vec3& input) {
    const float m = glm::length(input);
    glm::vec3 direction = transform->Forward() * m;
    Engine::CharacterController* mover = characterController.Get();
    const float dt = Engine::Time::DeltaTime();
    if (mover && mover->IsGrounded()) {
        _gravityMove = glm::vec3(0.0f);
    } else {
        // Gravity builds up as a velocity over the calls made in the air. Zero input gets here
        // too, so the player keeps falling while the stick is idle.
        _gravityMove += Engine::Physics::Gravity() * dt;
        direction += _gravityMove;
    }
    activeMoveSpeed = m;
    OnMoveSpeedChanged.Raise(m);
    if (mover) mover->Move(direction * CurrentSpeed() * dt);
}

}  // namespace ArcadeIdle::Scripts::Player
