#include "arcade/PlayerInputController.h"

#include <glm/geometric.hpp>

#include "arcade/VirtualJoystick.h"
#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(ArcadeIdle::Scripts::Player::PlayerInputController, "ArcadePlayerInputController") {
    type.Base<Engine::Component>();
}

namespace ArcadeIdle::Scripts::Player {

void PlayerInputController::Start() {
    _joystick = Engine::Ref<VirtualJoystick>(VirtualJoystick::Instance);
}

void PlayerInputController::Update() {
    // The HUD (and its joystick) may be rebuilt after the player; look it up again when lost.
    if (!_joystick.Get()) _joystick = Engine::Ref<VirtualJoystick>(VirtualJoystick::Instance);
    glm::vec3 input(0.0f);
    if (VirtualJoystick* joystick = _joystick.Get(); joystick && joystick->IsActive()) {
        input = glm::vec3(joystick->Horizontal(), joystick->Vertical(), 0.0f);
        if (glm::length(input) < DeadZone) input = glm::vec3(0.0f);
    }
    _lastInput = input;
    OnMoveSpeedChanged.Raise(input);
}

}  // namespace ArcadeIdle::Scripts::Player
