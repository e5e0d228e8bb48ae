#pragma once
// The animator of a machine part built from primitives. Its "Produce" state poses the part along its
// `motion` curve (normalised time -> weight 0..1): weight 1 moves it by `offset` and turns it by `euler`
// from its rest pose. While "Speed" is above 0 the part also spins `spin` degrees per second about its
// local y (a turntable, a fan). The press's ram, the painter's nozzle and the assembler's arm are such
// parts.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "arcade/AnimationCurve.h"
#include "engine/core/Component.h"

namespace ArcadeIdle::Scripts::ProductionLine {

class MachineAnimator : public Engine::Component {
public:
    /// Local move at weight 1.
    glm::vec3 offset{0.0f};
    /// Local turn at weight 1, degrees.
    glm::vec3 euler{0.0f};
    /// Weight over the state's normalised time.
    ::ArcadeIdle::Data::AnimationCurve motion{{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}};
    /// Spin about local y while running, degrees per second.
    float spin = 0.0f;

    /// Sets a float parameter ("Speed").
    void SetFloat(int id, float value);
    /// Plays a state at normalised time `time` ("Produce" on layer 0).
    void Play(int stateId, int layer, float time);
    float Speed() const { return _speed; }
    float Weight() const { return _weight; }

    void Awake() override;
    void Update() override;

private:
    void Pose();
    glm::vec3 _restPosition{0.0f};
    glm::quat _restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _speed = 0.0f;
    float _weight = 0.0f;
    float _spinAngle = 0.0f;
};

}  // namespace ArcadeIdle::Scripts::ProductionLine
