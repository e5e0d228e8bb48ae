/*
 * Plays a controller's layered state machines and writes the resulting pose to a humanoid rig.
 * Evaluate drives it: it advances the layers, samples the base layer for the whole body, blends
 * the higher layers over it, lets onAnimatorIK handlers set goals, bends limbs and head towards
 * them and then sets the bones' transforms. Parameters and layer states belong to this object,
 * while the controller's data is only read. Play, CrossFade and SetLayerWeight load the controller
 * themselves if needed, so they do not depend on Awake having run.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"

MM_REFLECT(Engine::Animator, "Animator") {
    type.Base<Engine::Component>()
        .Field("controller", &Engine::Animator::controller)
        .Field("speed", &Engine::Animator::speed);
}

namespace Engine {

namespace {
constexpr glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// ApplyIK uses one index for both _goals and the table of these, so the table's order must match
// the goal enum. No bone appears in two limbs, which lets each limb be solved from the same
// starting positions.
struct Limb {
    HumanBone root, mid, end;
    glm::vec3 pole;  // where the middle joint points, in the character's space
};
// Goal order of AvatarIKGoal: left foot, right foot, left hand, right hand. Knees point forward, elbows
// back and a little outward.
constexpr Limb kLimbs[4] = {
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot, {0.0f, 0.0f, 1.0f}},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot, {0.0f, 0.0f, 1.0f}},
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand, {-0.4f, -0.2f, -1.0f}},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand, {0.4f, -0.2f, -1.0f}},
};

size_t Index(HumanBone b) {
    return static_cast<size_t>(b);
}
}  // namespace

void Animator::Awake() {
    EnsureController();
}

void Animator::OnEnable() {
    GetWorld().Get<AnimationSystem>().Register(this);
}

void Animator::OnDisable() {
    if (auto* system = GetWorld().Find<AnimationSystem>()) system->Unregister(this);
}

// Tries to load the controller once and gives the layers their default weights and states. After a
// failure _controllerTried makes later calls return false at once, so an animator without a usable
// controller does not log on every frame.
bool Animator::EnsureController() {
    if (_controller) return true;
    if (_controllerTried) return false;
    _controllerTried = true;
    if (controller.empty()) {
        Log::Error("Animator on '", gameObject->Path(), "': no controller is named; the rig stays at rest");
        return false;
    }
    _controller = GetWorld().Get<AnimationSystem>().LoadController(controller);
    if (!_controller) return false;
    _layers.assign(_controller->layers.size(), LayerState{});
    for (size_t i = 0; i < _layers.size(); ++i) {
        _layers[i].weight = _controller->layers[i].defaultWeight;
        _layers[i].current = _controller->layers[i].defaultState;
    }
    return !_layers.empty();
}

// Looks on this object first, then among its children, and remembers the find. Whenever the
// remembered reference is null the search runs again.
HumanoidRig* Animator::Rig() const {
    if (HumanoidRig* r = _rig.Get()) return r;
    HumanoidRig* found = gameObject->GetComponent<HumanoidRig>();
    if (!found) found = gameObject->GetComponentInChildren<HumanoidRig>(true);
    _rig = Ref<HumanoidRig>(found);
    return found;
}

// ---------------------------------------------------------------- parameters

Animator::Parameter* Animator::FindParameter(int id) {
    for (Parameter& p : _parameters)
        if (p.id == id) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(int id) const {
    for (const Parameter& p : _parameters)
        if (p.id == id) return &p;
    return nullptr;
}

// One list holds all parameters, with flags stored as 1 or 0. A float and a bool with the same id
// therefore share a value, and GetBool is true for any nonzero float, such as 0.5. An id that was
// never set reads as 0 or false.
void Animator::SetFloat(int id, float value) {
    if (Parameter* p = FindParameter(id))
        p->value = value;
    else
        _parameters.push_back({id, value});
}

float Animator::GetFloat(int id) const {
    const Parameter* p = FindParameter(id);
    return p ? p->value : 0.0f;
}

void Animator::SetBool(int id, bool value) {
    SetFloat(id, value ? 1.0f : 0.0f);
}

bool Animator::GetBool(int id) const {
    return GetFloat(id) != 0.0f;
}

// ---------------------------------------------------------------- layers and states

int Animator::LayerCount() const {
    return static_cast<int>(_layers.size());
}

void Animator::SetLayerWeight(int layer, float weight) {
    EnsureController();
    // Layer 0 is the base of the pose and counts in full, so a weight for it is ignored.
    if (layer <= 0 || layer >= LayerCount()) return;
    _layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
    if (layer == 0) return 1.0f;
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    return _layers[static_cast<size_t>(layer)].weight;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!EnsureController() || layer < 0 || layer >= LayerCount()) return;
    const int state = _controller->layers[static_cast<size_t>(layer)].FindState(stateName);
    if (state < 0) {
        Log::Error("Animator on '", gameObject->Path(), "': no state '", stateName, "' in layer ", layer);
        return;
    }
    LayerState& ls = _layers[static_cast<size_t>(layer)];
    ls.current = state;
    ls.currentTime = normalizedTime;
    ls.previous = -1;
}

void Animator::CrossFade(std::string_view stateName, float seconds, int layer) {
    if (!EnsureController() || layer < 0 || layer >= LayerCount()) return;
    const int state = _controller->layers[static_cast<size_t>(layer)].FindState(stateName);
    if (state < 0) {
        Log::Error("Animator on '", gameObject->Path(), "': no state '", stateName, "' in layer ", layer);
        return;
    }
    StartFade(static_cast<size_t>(layer), state, seconds);
}

std::string_view Animator::CurrentStateName(int layer) const {
    if (!_controller || layer < 0 || layer >= LayerCount()) return {};
    return _controller->layers[static_cast<size_t>(layer)]
        .states[static_cast<size_t>(_layers[static_cast<size_t>(layer)].current)]
        .name;
}

float Animator::CurrentNormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    return _layers[static_cast<size_t>(layer)].currentTime;
}

bool Animator::IsInTransition(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return false;
    return _layers[static_cast<size_t>(layer)].previous >= 0;
}

// The old current state becomes the outgoing one and keeps its time, so it goes on moving while it
// fades. A layer remembers just one outgoing state: if a fade from A to B is interrupted by C, the
// new fade runs from B to C and A is dropped. A duration of zero or less switches at once.
void Animator::StartFade(size_t layer, int state, float seconds) {
    LayerState& ls = _layers[layer];
    if (seconds <= 0.0f) {
        ls.current = state;
        ls.currentTime = 0.0f;
        ls.previous = -1;
        return;
    }
    ls.previous = ls.current;
    ls.previousTime = ls.currentTime;
    ls.current = state;
    ls.currentTime = 0.0f;
    ls.fadeDuration = seconds;
    ls.fadeElapsed = 0.0f;
}

// Gives the seconds one pass through the state takes. A blend mixes the clip lengths as
// SampleState mixes the poses: with 1.0 s at threshold 2 and 0.6 s at threshold 4, a parameter of
// 3 gives 0.8 s, and a speed of 2 cuts that to 0.4 s. The state needs at least one clip, and
// thresholds must rise through the list.
float Animator::StateDuration(const AnimatorState& state) const {
    float length = state.clips.front().first->length;
    if (state.clips.size() > 1) {
        const float v = GetFloat(state.blendParameter);
        const auto& clips = state.clips;
        if (v <= clips.front().second) {
            length = clips.front().first->length;
        } else if (v >= clips.back().second) {
            length = clips.back().first->length;
        } else {
            for (size_t i = 1; i < clips.size(); ++i) {
                if (v > clips[i].second) continue;
                const float span = clips[i].second - clips[i - 1].second;
                const float u = span > 0.0f ? (v - clips[i - 1].second) / span : 1.0f;
                length =
                    clips[i - 1].first->length + (clips[i].first->length - clips[i - 1].first->length) * u;
                break;
            }
        }
    }
    const float s = std::abs(state.speed);
    // Guards the division against a speed near zero; at a million seconds per pass the state all
    // but stands still.
    return s > 1e-4f ? length / s : 1e6f;
}

void Animator::Advance(size_t layer, float dt) {
    const AnimatorLayerDefinition& def = _controller->layers[layer];
    LayerState& ls = _layers[layer];
    // The first matching transition wins, so their order is their priority, and a layer takes at
    // most one per pass. A negative `from` matches whatever state is current.
    for (const AnimatorTransition& t : def.transitions) {
        if (t.from >= 0 && t.from != ls.current) continue;
        // Taking a trigger clears it, and the layers share the parameters, so a higher layer
        // advanced later in the same pass no longer sees it. A trigger may restart the state it is
        // already in; a held value may not, or it would restart that state on every pass.
        if (t.kind == AnimatorTransition::Kind::Trigger) {
            if (!GetBool(t.parameter)) continue;
            SetBool(t.parameter, false);
        } else if (GetBool(t.parameter) != t.value || ls.current == t.to) {
            continue;
        }
        StartFade(layer, t.to, t.fade);
        break;
    }
    const AnimatorState& state = def.states[static_cast<size_t>(ls.current)];
    ls.currentTime += dt / StateDuration(state);
    if (state.loops) {
        if (ls.currentTime >= 1.0f) ls.currentTime -= std::floor(ls.currentTime);
    } else if (ls.currentTime >= 1.0f) {
        // A finished state waits at 1 for a running fade to end before it moves on to `next`;
        // starting sooner would drop the state that is still fading out.
        if (state.next >= 0 && ls.previous < 0)
            StartFade(layer, state.next, state.nextFade);
        else
            ls.currentTime = std::min(ls.currentTime, 1.0f);
    }
    if (ls.previous >= 0) {
        const AnimatorState& prev = def.states[static_cast<size_t>(ls.previous)];
        ls.previousTime += dt / StateDuration(prev);
        if (prev.loops) ls.previousTime -= std::floor(ls.previousTime);
        // The pass that starts a fade also advances it: with a fade of 0.2 s and steps of 0.1 s,
        // the first pass mixes both states half and half and the second ends the fade. Evaluate
        // has already scaled dt by `speed`, so a faster animator also fades faster.
        ls.fadeElapsed += dt;
        if (ls.fadeElapsed >= ls.fadeDuration) ls.previous = -1;
    }
}

// ---------------------------------------------------------------- sampling

void Animator::SampleState(const AnimatorState& state, float normalizedTime, HumanBoneMask bones,
                           HumanPose& out) const {
    // Only bones in the mask are written; the rest of `out` stays as it was passed in. When the
    // blend parameter is at or beyond either end, b stays null and a single clip is sampled.
    const auto& clips = state.clips;
    const AnimationClip* a = clips.front().first.get();
    const AnimationClip* b = nullptr;
    float u = 0.0f;
    if (clips.size() > 1) {
        const float v = GetFloat(state.blendParameter);
        if (v >= clips.back().second) {
            a = clips.back().first.get();
        } else if (v > clips.front().second) {
            for (size_t i = 1; i < clips.size(); ++i) {
                if (v > clips[i].second) continue;
                a = clips[i - 1].first.get();
                b = clips[i].first.get();
                const float span = clips[i].second - clips[i - 1].second;
                u = span > 0.0f ? (v - clips[i - 1].second) / span : 1.0f;
                break;
            }
        }
    }
    // Both clips are read at the same fraction of their length rather than at the same second,
    // which keeps their cycles in step: at 0.5, a 1.0 s clip is read at 0.5 s and a 0.6 s clip at
    // 0.3 s.
    const float ta = normalizedTime * a->length;
    const float tb = b ? normalizedTime * b->length : 0.0f;
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        if (!(bones & BoneBit(bone))) continue;
        glm::quat q = a->SampleRotation(bone, ta);
        if (b && u > 0.0f) q = glm::slerp(q, b->SampleRotation(bone, tb), u);
        out.rotations[static_cast<size_t>(i)] = q;
    }
    if (bones & BoneBit(HumanBone::Hips)) {
        glm::vec3 offset = a->SampleHipsOffset(ta);
        if (b && u > 0.0f) offset += (b->SampleHipsOffset(tb) - offset) * u;
        out.hipsOffset = offset;
    }
}

void Animator::SampleLayer(size_t layer, HumanBoneMask bones, HumanPose& out) const {
    const AnimatorLayerDefinition& def = _controller->layers[layer];
    const LayerState& ls = _layers[layer];
    SampleState(def.states[static_cast<size_t>(ls.current)], ls.currentTime, bones, out);
    if (ls.previous < 0 || ls.fadeDuration <= 0.0f) return;
    HumanPose from;
    SampleState(def.states[static_cast<size_t>(ls.previous)], ls.previousTime, bones, from);
    const float u = std::clamp(ls.fadeElapsed / ls.fadeDuration, 0.0f, 1.0f);
    for (int i = 0; i < kHumanBoneCount; ++i) {
        if (!(bones & BoneBit(static_cast<HumanBone>(i)))) continue;
        out.rotations[static_cast<size_t>(i)] =
            glm::slerp(from.rotations[static_cast<size_t>(i)], out.rotations[static_cast<size_t>(i)], u);
    }
    out.hipsOffset = from.hipsOffset + (out.hipsOffset - from.hipsOffset) * u;
}

// ---------------------------------------------------------------- IK

void Animator::SetIKPosition(AvatarIKGoal goal, const glm::vec3& p) {
    _goals[static_cast<size_t>(goal)].position = p;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const glm::quat& q) {
    _goals[static_cast<size_t>(goal)].rotation = q;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float w) {
    _goals[static_cast<size_t>(goal)].positionWeight = std::clamp(w, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float w) {
    _goals[static_cast<size_t>(goal)].rotationWeight = std::clamp(w, 0.0f, 1.0f);
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return _goals[static_cast<size_t>(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return _goals[static_cast<size_t>(goal)].rotationWeight;
}
void Animator::SetLookAtPosition(const glm::vec3& p) {
    _lookPosition = p;
}
void Animator::SetLookAtWeight(float w) {
    _lookWeight = std::clamp(w, 0.0f, 1.0f);
}

void Animator::ApplyIK() {
    bool any = _lookWeight > 0.0f;
    for (const Goal& g : _goals)
        any = any || g.positionWeight > 0.0f || g.rotationWeight > 0.0f;
    if (!any) return;
    HumanoidRig* rig = Rig();
    // Character space: the rig object's, so goals given in the world are brought in through its inverse.
    const Transform* root = rig->transform;
    const glm::mat4 toLocal = root->WorldToLocalMatrix();
    const glm::quat rootInverse = glm::inverse(root->Rotation());

    std::array<glm::vec3, kHumanBoneCount> position{};
    std::array<glm::quat, kHumanBoneCount> global{};
    // Pose rotations are relative to the parent, so this walk accumulates them down the skeleton.
    // A parent must come before its children in the HumanBone order, or its entries would not be
    // filled in yet when they are read.
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        const HumanBone parent = HumanBoneParent(bone);
        const glm::quat local = _pose.rotations[static_cast<size_t>(i)];
        if (parent == HumanBone::Count) {
            position[static_cast<size_t>(i)] = rig->RestOffset(bone) + _pose.hipsOffset;
            global[static_cast<size_t>(i)] = local;
        } else {
            position[static_cast<size_t>(i)] =
                position[Index(parent)] + global[Index(parent)] * rig->RestOffset(bone);
            global[static_cast<size_t>(i)] = global[Index(parent)] * local;
        }
    }

    for (size_t g = 0; g < 4; ++g) {
        const Goal& goal = _goals[g];
        if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f) continue;
        const Limb& limb = kLimbs[g];
        TwoBoneChain chain{position[Index(limb.root)], position[Index(limb.mid)], position[Index(limb.end)],
                           global[Index(limb.root)],   global[Index(limb.mid)],   global[Index(limb.end)]};
        if (goal.positionWeight > 0.0f) {
            const glm::vec3 target = glm::vec3(toLocal * glm::vec4(goal.position, 1.0f));
            // The weight moves the target, not the solved joints: at 0.5, a foot at height 0.1
            // with a goal at 0.3 is solved for 0.2.
            SolveTwoBoneIK(chain, chain.end + (target - chain.end) * goal.positionWeight, limb.pole);
        }
        if (goal.rotationWeight > 0.0f)
            chain.endRotation =
                glm::slerp(chain.endRotation, rootInverse * goal.rotation, goal.rotationWeight);
        // Converts back to parent-relative rotations. The middle and end bones are taken relative
        // to the solved bone above them, the root relative to its parent's global rotation, which
        // the solve does not change.
        const glm::quat parentGlobal = global[Index(HumanBoneParent(limb.root))];
        _pose.rotations[Index(limb.root)] = glm::inverse(parentGlobal) * chain.rootRotation;
        _pose.rotations[Index(limb.mid)] = glm::inverse(chain.rootRotation) * chain.midRotation;
        _pose.rotations[Index(limb.end)] = glm::inverse(chain.midRotation) * chain.endRotation;
    }

    if (_lookWeight > 0.0f) {
        const size_t head = Index(HumanBone::Head);
        const glm::vec3 target = glm::vec3(toLocal * glm::vec4(_lookPosition, 1.0f));
        const glm::vec3 eyes = position[head] + global[head] * glm::vec3(0.0f, 0.15f, 0.0f);
        const glm::vec3 facing = global[head] * glm::vec3(0.0f, 0.0f, 1.0f);
        glm::vec3 wanted = target - eyes;
        if (glm::dot(wanted, wanted) > 1e-6f) {
            wanted = glm::normalize(wanted);
            glm::quat turn = glm::rotation(glm::normalize(facing), wanted);
            // A head turns at most about 70 degrees from where the body looks.
            const float angle = glm::angle(turn);
            const float limit = glm::radians(70.0f);
            // The turn is measured from the head's animated facing. One of 100 degrees is scaled
            // by 0.7 to 70, and a look weight of 0.5 then leaves 35.
            if (angle > limit) turn = glm::slerp(kIdentity, turn, limit / angle);
            turn = glm::slerp(kIdentity, turn, _lookWeight);
            const glm::quat headGlobal = turn * global[head];
            _pose.rotations[head] = glm::inverse(global[Index(HumanBone::Neck)]) * headGlobal;
        }
    }
}

// ---------------------------------------------------------------- the pass

void Animator::Evaluate(float deltaSeconds) {
    if (!EnsureController()) return;
    HumanoidRig* rig = Rig();
    // Returning before the layers advance means that states and fades stand still until there is a
    // built rig.
    if (!rig || !rig->IsBuilt()) return;
    const float dt = deltaSeconds * speed;
    for (size_t l = 0; l < _layers.size(); ++l)
        Advance(l, dt);

    SampleLayer(0, kAllHumanBones, _pose);
    // Each higher layer is blended over the result so far, on its own bones only. At weight 1 it
    // replaces what lies below, so the order of the layers matters.
    for (size_t l = 1; l < _layers.size(); ++l) {
        const float w = _layers[l].weight;
        if (w <= 0.0f) continue;
        const HumanBoneMask bones = _controller->layers[l].bones;
        HumanPose layerPose;
        SampleLayer(l, bones, layerPose);
        for (int i = 0; i < kHumanBoneCount; ++i) {
            if (!(bones & BoneBit(static_cast<HumanBone>(i)))) continue;
            _pose.rotations[static_cast<size_t>(i)] = glm::slerp(
                _pose.rotations[static_cast<size_t>(i)], layerPose.rotations[static_cast<size_t>(i)], w);
        }
        if (bones & BoneBit(HumanBone::Hips))
            _pose.hipsOffset += (layerPose.hipsOffset - _pose.hipsOffset) * w;
    }

    // Weights start from zero on each pass, so a handler has to set them every time onAnimatorIK
    // is raised; one set before that is lost here. Goal positions and rotations are kept. The
    // event follows the blending so that the goals act on the finished pose.
    for (Goal& g : _goals)
        g.positionWeight = g.rotationWeight = 0.0f;
    _lookWeight = 0.0f;
    onAnimatorIK.Raise();
    ApplyIK();

    for (int i = 0; i < kHumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        Transform* t = rig->Bone(bone);
        if (!t) continue;
        t->SetLocalRotation(_pose.rotations[static_cast<size_t>(i)]);
        // Only the hips are moved; the other bones receive a rotation and keep their local
        // positions, so no animation or goal can stretch a limb.
        if (bone == HumanBone::Hips) t->SetLocalPosition(rig->RestOffset(bone) + _pose.hipsOffset);
    }
}

}  // namespace Engine
