#pragma once
// One score board of the points finish: shows a number of points, in `lowColor` below LowPointLimit and
// in `highColor` otherwise, and tips back to face the camera as it does. ResetRotation stands it up again
// as it was when it was created.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {
class TextMesh;
}

namespace Game {

class PointBoardController : public Engine::Component {
public:
    /// Points below this are shown in `lowColor`.
    static constexpr int LowPointLimit = 6;
    /// Seconds the board takes to tip back.
    static constexpr float TurnDuration = 0.5f;

    // Serialised fields.
    /// The board's number.
    Engine::Ref<Engine::TextMesh> pointText;
    /// Colour of LowPointLimit points and more.
    glm::vec4 highColor{0.2f, 0.75f, 0.3f, 1.0f};
    /// Colour of fewer than LowPointLimit points.
    glm::vec4 lowColor{0.9f, 0.25f, 0.2f, 1.0f};

    /// Records the start rotation.
    void Awake() override;
    /// Shows `point` and turns to local rotation (−22°, 180°, z) in TurnDuration, z kept.
    void SetPoint(int point);
    /// Back to the start rotation at once (nothing for a board never woken, which never turned).
    void ResetRotation();
    /// The local rotation in degrees when the board was created.
    const glm::vec3& StartRotation() const { return _startRot; }

private:
    glm::vec3 _startRot{0.0f};
    bool _awake = false;
};

}  // namespace Game
