#pragma once
// Plays an AnimatorController on the HumanoidRig of its object (or of the first child that has one).
//
// Parameters are floats, bools and triggers by id (AnimatorStringToHash of the name; the name overloads
// hash on every call, so hot code keeps ids). A trigger stays set until a transition consumes it or
// ResetTrigger clears it. Layer 0 is always fully on; the weights of the others blend their bones over it.
//
// The animation pass (AnimationSystem, after the camera and before destruction and rendering) advances
// every enabled animator: transitions, cross-fades, clip sampling and layer blending; then it raises
// `onAnimatorIK`, in which handlers set IK goals and the look-at target for this pass; then it bends the
// limbs towards the goals by their weights and writes the bones' local transforms. Goals are in world
// space and last one pass: every weight is 0 again when the next pass begins, so a handler that stops
// setting its goals releases the limbs.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Engine {

class HumanoidRig;

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

class Animator : public Component {
public:
    /// The controller played: a resource path ("Animations/Customer").
    std::string controller;
    /// Playback speed factor of every layer.
    float speed = 1.0f;

    /// The id of a parameter name.
    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    /// A float parameter (0 when never set).
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetTrigger(int id) { SetBool(id, true); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id) { SetBool(id, false); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    /// True while the trigger is set and not consumed.
    bool IsTriggerSet(std::string_view name) const { return GetBool(name); }

    /// The number of layers of the loaded controller.
    int LayerCount() const;
    void SetLayerWeight(int layer, float weight);
    /// The weight of a layer (1 for layer 0, 0 for one that does not exist).
    float GetLayerWeight(int layer) const;
    /// Jumps `layer` to the state `name` at `normalizedTime` (0..1); an unknown name is logged once.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    /// Cross-fades `layer` to the state `name` over `seconds`.
    void CrossFade(std::string_view stateName, float seconds, int layer = 0);
    /// The name of the state `layer` plays or fades to ("" without a controller).
    std::string_view CurrentStateName(int layer = 0) const;
    /// How far the current state of `layer` has played, in play-throughs.
    float CurrentNormalizedTime(int layer = 0) const;
    /// True while `layer` cross-fades.
    bool IsInTransition(int layer = 0) const;

    void SetIKPosition(AvatarIKGoal goal, const glm::vec3& worldPosition);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotation(AvatarIKGoal goal, const glm::quat& worldRotation);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    void SetLookAtPosition(const glm::vec3& worldPosition);
    void SetLookAtWeight(float weight);
    float GetLookAtWeight() const { return _lookWeight; }

    /// Raised on every animation pass after the pose is blended and before IK is applied.
    Event<> onAnimatorIK;

    /// The rig posed (found on the first pass), or null.
    HumanoidRig* Rig() const;
    /// The last pose written, relative to rest.
    const HumanPose& CurrentPose() const { return _pose; }

    /// Advances by `deltaSeconds` and poses the rig (the animation pass calls it; tests may too).
    void Evaluate(float deltaSeconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter {
        int id;
        float value;
    };
    struct LayerState {
        float weight = 1.0f;
        int current = 0;
        float currentTime = 0.0f;  ///< normalized
        int previous = -1;
        float previousTime = 0.0f;
        float fadeDuration = 0.0f;
        float fadeElapsed = 0.0f;
    };
    struct Goal {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };

    bool EnsureController();
    Parameter* FindParameter(int id);
    const Parameter* FindParameter(int id) const;
    void StartFade(size_t layer, int state, float seconds);
    void Advance(size_t layer, float dt);
    float StateDuration(const AnimatorState& state) const;
    void SampleState(const AnimatorState& state, float normalizedTime, HumanBoneMask bones,
                     HumanPose& out) const;
    void SampleLayer(size_t layer, HumanBoneMask bones, HumanPose& out) const;
    void ApplyIK();

    std::shared_ptr<const AnimatorController> _controller;
    bool _controllerTried = false;
    std::vector<Parameter> _parameters;
    std::vector<LayerState> _layers;
    std::array<Goal, 4> _goals{};
    glm::vec3 _lookPosition{0.0f};
    float _lookWeight = 0.0f;
    mutable Ref<HumanoidRig> _rig;
    HumanPose _pose;
};

}  // namespace Engine
