#pragma once
// The gauge over a machine that shows who works: its needle rests at pinRange.x and points 40 % of the
// range further for a worker and 60 % for the player (100 % for both), easing towards that angle by
// 5 × deltaTime of the way per frame.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ArcadeIdle::Scripts::ProductionLine {

class SpeedMeter : public Engine::Component {
public:
    /// The dial shown while the gauge is active.
    Engine::Ref<Engine::GameObject> canvas;
    /// The needle; turned about its local z.
    Engine::Ref<Engine::Transform> pin;
    /// Needle angle at rest and at full, degrees.
    glm::vec2 pinRange{60.0f, -60.0f};

    /// Shows the dial.
    void Activate();
    /// Hides the dial and puts the needle back to rest.
    void Deactivate();
    /// The needle's target from who runs the machine.
    void SetSpeed(bool hasWorker, bool hasPlayer);
    float TargetAngle() const { return _targetAngle; }
    float CurrentAngle() const { return _currentAngle; }

    void Awake() override;
    void Update() override;

private:
    float _distance = 0.0f;
    float _targetAngle = 0.0f;
    float _currentAngle = 0.0f;
};

}  // namespace ArcadeIdle::Scripts::ProductionLine
