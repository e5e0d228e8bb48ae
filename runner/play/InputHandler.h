#pragma once
// The finger as the runner reads it: how far the first touch moved since the previous frame, in pixels and
// in inches of the screen. One per scene; the values are static so that any component can read them, and
// they are reset when the World ends. A press that began over UI moves nothing. Without a finger on the
// screen the left and right arrow keys steer instead.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace Engine {
class World;
}

namespace Game {

class InputHandler : public Engine::Component {
public:
    /// Dots per inch of the screen, read once when the component wakes.
    static float ScreenDPI;
    /// Pixels the first touch moved since the previous frame; (0, 0) without a touch.
    static glm::vec2 DeltaMousePosition;
    /// Where the first touch was on the previous frame (pixels).
    static glm::vec2 LastMousePosition;
    /// Where the current touch began (pixels).
    static glm::vec2 FirstMousePosition;

    /// How fast a held left or right arrow key steers: the drag it stands for, in inches per second.
    static constexpr float KeySteerInchesPerSecond = 2.5f;

    /// DeltaMousePosition / ScreenDPI per axis.
    static glm::vec2 DeltaMouseInchesPosition();

    void Awake() override;
    void Update() override;
};

/// Registers the console command `drag DX S`: a horizontal drag of DX inches of the first finger spread
/// evenly over S seconds of frames, fed to the Input as a finger would (down, moves, up).
void RegisterDragCommand(Engine::World& world);

}  // namespace Game
