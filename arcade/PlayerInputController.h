#pragma once
// The arcade player's stick input: every frame (x, y, 0) from the HUD's joystick, or zero when the
// deflection is shorter than the dead zone or the joystick is not live (the HUD is hidden), raised
// through OnMoveSpeedChanged, zero included.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace ArcadeIdle::Scripts {
class VirtualJoystick;
}

namespace ArcadeIdle::Scripts::Player {

class PlayerInputController : public Engine::Component {
public:
    /// Deflections shorter than this read as zero.
    static constexpr float DeadZone = 0.1f;

    /// This frame's input: (horizontal, vertical, 0).
    Engine::Event<glm::vec3> OnMoveSpeedChanged;

    /// The last input raised.
    glm::vec3 LastInput() const { return _lastInput; }

    /// Takes the HUD's joystick.
    void Start() override;
    /// Raises this frame's input.
    void Update() override;

private:
    Engine::Ref<VirtualJoystick> _joystick;
    glm::vec3 _lastInput{0.0f};
};

}  // namespace ArcadeIdle::Scripts::Player
