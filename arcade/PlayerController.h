#pragma once
// The arcade player's movement: turns towards the stick's direction (relative to the arcade camera's
// heading when the player starts) and walks forward by the stick's deflection with the character mover,
// falling with the engine's gravity while not grounded.
//
// Speed = (moveSpeed + speed increase) × bonus speed (skate) × upgrade multiplier × skin multiplier, in
// units per second at full stick; the fall is scaled by the same factors.

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/GameTypes.h"

namespace Engine {
class CharacterController;
}
namespace ArcadeIdle::Data {
struct PlayerData;
}

namespace ArcadeIdle::Scripts::Player {

class PlayerInputController;

class PlayerController : public Engine::Component {
public:
    /// The stick deflection (0 to 1) of each frame; heard by the animation and the footsteps.
    static Engine::Event<float> OnMoveSpeedChanged;

    /// Performs the moves.
    Engine::Ref<Engine::CharacterController> characterController;
    /// Source of moveSpeed; loaded from "Arcade/PlayerData" when created without one.
    std::shared_ptr<const Data::PlayerData> playerSettings;
    /// Its yaw when the player starts is the reference for stick directions.
    Engine::Ref<Engine::Transform> camera;
    /// The stick input.
    Engine::Ref<PlayerInputController> playerInputController;
    /// Base speed, replaced by the settings' playerMoveSpeed when created.
    float moveSpeed = 1.0f;
    /// Turning rate factor.
    float angleLerpSpeed = 5.0f;
    /// This frame's stick deflection.
    float activeMoveSpeed = 0.0f;
    /// The camera's yaw, degrees.
    float rotateAngle = 0.0f;
    /// Local position when created (SetPos returns there).
    glm::vec3 startPos{0.0f};

    /// Bus ActivateBonus: a skate bonus multiplies the speed by its amount.
    void SpeedBonus(Game::BonusItemType type, const Game::BonusItemDataContainer& data);
    /// Bus DeactivateBonus: the skate bonus ends.
    void ResetSpeedBonus(Game::BonusItemType type);
    /// Upgrade level of the walking speed: multiplier 1 + 0.075 × level.
    void UpdateMoveSpeed(int level);
    /// Adds `increase` to the base speed.
    void IncreaseSpeed(float increase) { _speedIncrease = increase; }
    /// Speed factor of the selected skin.
    void SetSkinSpeedMultiplier(float multiplier) { _skinSpeedMultiplier = multiplier; }
    /// Puts the player back at startPos.
    void SetPos();
    /// The speed at full stick, all factors applied.
    float CurrentSpeed() const;
    /// The wanted heading relative to the camera, degrees (0 up, 90 right).
    float TargetAngle() const { return _targetAngle; }

    /// Turning then walking with this frame's input (the input controller's handler).
    void ApplyTransform(glm::vec3 input);

    /// Copies the settings, records startPos and subscribes to the input and the bonus events.
    void Awake() override;
    /// Reads the camera's yaw.
    void Start() override;
    /// Drops the subscriptions.
    void OnDestroy() override;

private:
    void ApplyRotation(const glm::vec3& input);
    void ApplyMove(const glm::vec3& input);

    glm::vec3 _gravityMove{0.0f};
    float _targetAngle = 0.0f;
    float _currentAngle = 0.0f;
    float _moveSpeedMultiplier = 1.0f;
    float _speedIncrease = 0.0f;
    float _skinSpeedMultiplier = 1.0f;
    float _bonusSpeed = 1.0f;
};

}  // namespace ArcadeIdle::Scripts::Player
