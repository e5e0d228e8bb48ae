#pragma once
// The state machines an Animator plays, read from a data file ("Animations/Customer"):
//
//   {"layers": [
//     {"name": "Base", "default": "Idle",
//      "states": {
//        "Idle":  {"blend": "IdleBlend", "clips": [["IdleBreath", 0], ["IdleLook", 1]]},
//        "Walk":  {"clip": "Walk", "speed": 1.1},
//        "Happy": {"clip": "HappyJump", "next": "Idle", "nextFade": 0.3}},
//      "transitions": [{"trigger": "Walk", "to": "Walk", "fade": 0.2},
//                      {"bool": "Carry", "value": true, "from": "Idle", "to": "Hold"}]},
//     {"name": "Arms", "weight": 0, "bones": ["LeftUpperArm", "LeftLowerArm"], "default": "Carry",
//      "states": {"Carry": {"clip": "CarryArms"}}}]}
//
// A state plays one clip, or blends clips by a float parameter (1-D, between the two thresholds around the
// value). Clips are "Animations/Clips/<name>". A transition fires from any state (or only `from`) when its
// trigger is set (consuming it) or its bool has `value`; a bool transition never re-enters the state it
// leads to. A state with `next` cross-fades there once it has played through. Layers after the first
// override the bones they list (every bone when none are listed) by their weight.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace Engine {

class Assets;

struct AnimatorState {
    std::string name;
    /// The clips and their blend thresholds (one clip: no blending).
    std::vector<std::pair<std::shared_ptr<const AnimationClip>, float>> clips;
    /// Parameter id of the blend float, 0 for none.
    int blendParameter = 0;
    float speed = 1.0f;
    /// Index of the state to go to after one play-through, or -1.
    int next = -1;
    float nextFade = 0.25f;
    /// True when any clip loops (the state never ends on its own).
    bool loops = true;
};

struct AnimatorTransition {
    enum class Kind { Trigger, Bool };
    Kind kind = Kind::Trigger;
    int parameter = 0;
    bool value = true;
    /// Index of the state it leaves, or -1 for any state.
    int from = -1;
    int to = 0;
    float fade = 0.2f;
};

struct AnimatorLayerDefinition {
    std::string name;
    float defaultWeight = 1.0f;
    HumanBoneMask bones = kAllHumanBones;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    /// The index of the state `name`, or -1.
    int FindState(std::string_view name) const;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorLayerDefinition> layers;
    /// Every parameter name the controller mentions, with its id.
    std::vector<std::pair<std::string, int>> parameters;

    /// Reads a controller document, loading its clips through `assets`; problems are reported in
    /// `errors` and the offending entry is left out (a layer with no playable state is dropped).
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& document, std::string name,
                                                        Assets& assets, std::vector<std::string>& errors);
};

/// The id of a parameter name: FNV-1a, the same in every run and on every platform.
int AnimatorStringToHash(std::string_view name);

}  // namespace Engine
