/*
 * Animates a character by turning its parts away from remembered rest poses. Awake records those
 * poses; Update advances one shared phase and passes an angle and a lift for each part to Pose.
 * Other code only sets parameters and layer weights, which take effect at the next Update. Each
 * pose is computed from the rest pose and not from the last frame, so errors do not add up.
 */
#include "arcade/CharacterAnimator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"

MM_REFLECT(ArcadeIdle::Scripts::Player::CharacterAnimator, "CharacterAnimator") {
    using T = ArcadeIdle::Scripts::Player::CharacterAnimator;
    type.Base<Engine::Component>()
        .Field("leftArm", &T::leftArm)
        .Field("rightArm", &T::rightArm)
        .Field("leftLeg", &T::leftLeg)
        .Field("rightLeg", &T::rightLeg)
        .Field("body", &T::body)
        .Field("stepsPerSecond", &T::stepsPerSecond)
        .Field("legSwing", &T::legSwing)
        .Field("armSwing", &T::armSwing)
        .Field("carryAngle", &T::carryAngle)
        .Field("bobHeight", &T::bobHeight);
}

namespace ArcadeIdle::Scripts::Player {

namespace {
const int kMoveSpeed = CharacterAnimator::StringToHash("MoveSpeed");
const int kWork = CharacterAnimator::StringToHash("Work");
}  // namespace

int CharacterAnimator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms.
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        // The cast makes bytes above 127 hash alike whether char is signed or not; the unsigned
        // product wraps by design.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

float CharacterAnimator::GetFloat(int id) const {
    const auto it = _floats.find(id);
    return it == _floats.end() ? 0.0f : it->second;
}

bool CharacterAnimator::GetBool(int id) const {
    const auto it = _bools.find(id);
    return it != _bools.end() && it->second;
}

void CharacterAnimator::SetLayerWeight(int layer, float weight) {
    if (layer <= 0) return;
    // Layers in between start at 0: setting layer 4 on the initial two grows the list to five.
    if (static_cast<size_t>(layer) >= _layerWeights.size())
        _layerWeights.resize(static_cast<size_t>(layer) + 1, 0.0f);
    _layerWeights[static_cast<size_t>(layer)] = std::clamp(weight, 0.0f, 1.0f);
}

float CharacterAnimator::GetLayerWeight(int layer) const {
    if (layer == 0) return 1.0f;
    if (layer < 0 || static_cast<size_t>(layer) >= _layerWeights.size()) return 0.0f;
    return _layerWeights[static_cast<size_t>(layer)];
}

void CharacterAnimator::Awake() {
    _rest.clear();
    for (const Engine::Ref<Engine::Transform>* part : {&leftArm, &rightArm, &leftLeg, &rightLeg, &body}) {
        Rest rest;
        rest.part = *part;
        if (Engine::Transform* t = part->Get()) {
            rest.rotation = t->LocalRotation();
            rest.position = t->LocalPosition();
        }
        // An unset part is stored too, because Update finds the parts by index.
        _rest.push_back(rest);
    }
}

void CharacterAnimator::Pose(const Rest& rest, float pitchDegrees, float lift) const {
    Engine::Transform* t = rest.part.Get();
    if (!t) return;
    // Multiplying on the right turns the part about its own x axis.
    t->SetLocalRotation(rest.rotation * glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0)));
    t->SetLocalPosition(rest.position + glm::vec3(0.0f, lift, 0.0f));
}

void CharacterAnimator::Update() {
    if (_rest.size() < 5) return;
    const float speed = std::clamp(GetFloat(kMoveSpeed), 0.0f, 1.0f);
    // The cycle keeps running while slowing down so the limbs settle instead of snapping.
    _phase = std::fmod(_phase + Engine::Time::DeltaTime() * stepsPerSecond * 3.14159265f *
                                    std::max(speed, GetBool(kWork) ? 1.0f : 0.3f),
                       6.2831853f);
    // At full speed the phase gains pi per step, one swing. Standing still it runs on at 0.3 of
    // that rate, but the factor speed makes the swing 0.
    const float swing = std::sin(_phase) * speed;
    const float carry = GetLayerWeight(1);
    float arm = armSwing * swing;
    if (GetBool(kWork)) {
        // Working at a machine: both arms reach forward and pump in turn.
        const float pump = std::sin(_phase * 2.0f) * 20.0f;
        // With the default -75 the arms pump around -60, between -80 and -40; walking and carrying
        // are ignored.
        Pose(_rest[0], carryAngle * 0.8f + pump, 0.0f);
        Pose(_rest[1], carryAngle * 0.8f - pump, 0.0f);
        Pose(_rest[2], 0.0f, 0.0f);
        Pose(_rest[3], 0.0f, 0.0f);
        Pose(_rest[4], 0.0f, bobHeight * 0.5f * std::abs(std::cos(_phase * 2.0f)));
        return;
    }
    // At weight 0.5 with arm at 26, the left arm gets -37.5 + 13 = -24.5 and the right -50.5.
    Pose(_rest[0], carry * carryAngle + (1.0f - carry) * arm, 0.0f);
    Pose(_rest[1], carry * carryAngle - (1.0f - carry) * arm, 0.0f);
    Pose(_rest[2], -legSwing * swing, 0.0f);
    Pose(_rest[3], legSwing * swing, 0.0f);
    // The body is highest when the limbs pass the middle, twice per cycle.
    Pose(_rest[4], 0.0f, bobHeight * speed * std::abs(std::cos(_phase)));
}

}  // namespace ArcadeIdle::Scripts::Player
