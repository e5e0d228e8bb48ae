#pragma once
// The animator of a character built from primitives, animated procedurally from its parameters: float,
// bool and trigger parameters by id (ids from names, computed once), and layer weights. Layer 0 is the
// walk: "MoveSpeed" (0..1) swings the legs and arms and bobs the body; layer 1 is the carrying arms,
// which its weight blends from swinging to reaching forward under the pile.
//
// Parts that are not set are left alone, so a model may lack arms or legs.

#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ArcadeIdle::Scripts::Player {

class CharacterAnimator : public Engine::Component {
public:
    /// The id of a parameter name (the same name always gives the same id).
    static int StringToHash(std::string_view name);

    /// Left arm pivot (at the shoulder); it turns about its local x.
    Engine::Ref<Engine::Transform> leftArm;
    /// Right arm pivot.
    Engine::Ref<Engine::Transform> rightArm;
    /// Left leg pivot (at the hip).
    Engine::Ref<Engine::Transform> leftLeg;
    /// Right leg pivot.
    Engine::Ref<Engine::Transform> rightLeg;
    /// The part that bobs while walking (body and head).
    Engine::Ref<Engine::Transform> body;
    /// Steps per second at full walk.
    float stepsPerSecond = 3.2f;
    /// Leg swing at full walk, degrees either way.
    float legSwing = 32.0f;
    /// Arm swing at full walk, degrees either way.
    float armSwing = 26.0f;
    /// Arm angle while carrying, degrees (negative raises the arms forward).
    float carryAngle = -75.0f;
    /// Body bob at full walk, units.
    float bobHeight = 0.06f;

    /// Sets a float parameter.
    void SetFloat(int id, float value) { _floats[id] = value; }
    /// A float parameter (0 when never set).
    float GetFloat(int id) const;
    /// Sets a bool parameter.
    void SetBool(int id, bool value) { _bools[id] = value; }
    /// A bool parameter (false when never set).
    bool GetBool(int id) const;
    /// Raises a trigger parameter (it stays set until consumed by ResetTrigger).
    void SetTrigger(int id) { _bools[id] = true; }
    /// Clears a trigger parameter.
    void ResetTrigger(int id) { _bools[id] = false; }
    /// Sets the weight (0..1) of a layer; layer 0 is always fully on.
    void SetLayerWeight(int layer, float weight);
    /// The weight of a layer (0 for one never set, 1 for layer 0).
    float GetLayerWeight(int layer) const;

    /// Remembers the rest poses of the parts.
    void Awake() override;
    /// Poses the parts from the parameters.
    void Update() override;

private:
    struct Rest {
        Engine::Ref<Engine::Transform> part;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 position{0.0f};
    };
    void Pose(const Rest& rest, float pitchDegrees, float lift) const;

    std::unordered_map<int, float> _floats;
    std::unordered_map<int, bool> _bools;
    std::vector<float> _layerWeights{1.0f, 0.0f};
    std::vector<Rest> _rest;  // left arm, right arm, left leg, right leg, body
    float _phase = 0.0f;
};

}  // namespace ArcadeIdle::Scripts::Player
