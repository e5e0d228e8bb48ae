/*
 * Sweeps a light band across an Image by animating one number, the band's location. ShineMaterial
 * builds the band inside a clipping child and keeps location, width, power and colour; a setter
 * that accepts its id ends in Apply, which rewrites the band's anchors, height and colour.
 * ShineEffect makes the material in Awake, copies its look into it in Start, and runs a tween that
 * writes the location through SetFloat. Without an Image the material stays empty, and a null
 * Band() is what makes the other methods skip their work on it.
 */
#include "ui/components/ShineEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

MM_REFLECT(UI::ShineEffect, "ShineEffect") {
    using T = UI::ShineEffect;
    type.Base<Engine::Component>()
        .Field("shineWidth", &T::shineWidth)
        .Field("shineColor", &T::shineColor)
        .Field("shinePower", &T::shinePower)
        .Field("shineSpeed", &T::shineSpeed)
        .Field("shineAnimationType", &T::shineAnimationType)
        .Field("ease", &T::ease);
}

namespace UI {

namespace {
// The values double as indexes into kPropertyNames, so both lists must keep the same order.
enum ShineProperty { ShineLocation = 0, ShineWidth = 1, ShineColor = 2, ShinePower = 3 };
constexpr std::string_view kPropertyNames[] = {"_ShineLocation", "_ShineWidth", "_ShineColor", "_ShinePower"};
// The band leans a little, like light on a glossy surface.
constexpr float kBandTiltDegrees = -20.0f;
}  // namespace

// ---------------------------------------------------------------- ShineMaterial

int ShineMaterial::PropertyToID(std::string_view name) {
    // The bound 4 is the length of kPropertyNames; a fifth name would not be found until it is
    // raised.
    for (int i = 0; i < 4; ++i)
        if (kPropertyNames[i] == name) return i;
    return -1;
}

ShineMaterial::ShineMaterial(Engine::UI::Image& image) {
    Engine::World& world = image.GetWorld();
    Engine::GameObject* mask = world.CreateGameObject("ShineMask", image.transform);
    // Over the face, under whatever the image holds (a button's label stays readable as the band passes).
    mask->transform->SetSiblingIndex(0);
    Engine::UI::RectTransform::Of(*mask)->StretchToParent();
    auto* clip = mask->AddComponent<Engine::UI::RectMask2D>();
    // A rounded image keeps the band off its rounded ends, where a square clip would let it show.
    if (image.shape == Engine::UI::Image::Shape::RoundedRectangle)
        clip->padding = {image.cornerRadius, 0.0f, image.cornerRadius, 0.0f};
    Engine::GameObject* band = world.CreateGameObject("Shine", mask->transform);
    Engine::UI::RectTransform::Of(*band);
    band->transform->SetLocalEulerAngles({0.0f, 0.0f, kBandTiltDegrees});
    auto* bandImage = band->AddComponent<Engine::UI::Image>();
    // The band lies over the image, so it must not take the clicks meant for what is under it.
    bandImage->raycastTarget = false;
    _band = bandImage;
    // Places the band from the default values, so at location 0 it waits outside the left edge
    // until a sweep moves it.
    Apply();
}

void ShineMaterial::SetFloat(int id, float value) {
    switch (id) {
        case ShineLocation:
            // Not clamped, unlike width and power, so an ease that overshoots can carry the band
            // past either end.
            _location = value;
            break;
        case ShineWidth:
            _width = std::max(0.0f, value);
            break;
        case ShinePower:
            _power = std::clamp(value, 0.0f, 1.0f);
            break;
        default:
            Engine::Log::Error("ShineMaterial: no float parameter with id ", id);
            // Leaves before Apply, since nothing has changed.
            return;
    }
    Apply();
}

float ShineMaterial::GetFloat(int id) const {
    switch (id) {
        case ShineLocation:
            return _location;
        case ShineWidth:
            return _width;
        case ShinePower:
            return _power;
        default:
            Engine::Log::Error("ShineMaterial: no float parameter with id ", id);
            return 0.0f;
    }
}

void ShineMaterial::SetColor(int id, const glm::vec4& value) {
    if (id != ShineColor) {
        Engine::Log::Error("ShineMaterial: no colour parameter with id ", id);
        return;
    }
    _color = value;
    Apply();
}

glm::vec4 ShineMaterial::GetColor(int id) const {
    if (id != ShineColor) Engine::Log::Error("ShineMaterial: no colour parameter with id ", id);
    return id == ShineColor ? _color : glm::vec4(0.0f);
}

void ShineMaterial::Apply() {
    Engine::UI::Image* band = _band.Get();
    // The band can be missing: before the material is made, or after its object is gone while a
    // tween still runs.
    if (!band) return;
    Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(*band->gameObject);
    // Location 0 puts the band just left of the image, 1 just right of it.
    const float centre = _location * (1.0f + _width) - 0.5f * _width;
    // The width comes from the anchors alone. With _width 0.1, location 0 gives centre -0.05 and
    // anchors -0.1 to 0; location 0.5 gives 0.45 to 0.55; location 1 gives 1 to 1.1.
    rect->anchorMin = {centre - 0.5f * _width, 0.0f};
    rect->anchorMax = {centre + 0.5f * _width, 1.0f};
    rect->pivot = glm::vec2(0.5f);
    rect->anchoredPosition = glm::vec2(0.0f);
    // Taller than the image so that the tilted band still crosses it from edge to edge.
    const Engine::UI::RectTransform* parent = rect->ParentRect();
    // The anchors already span the parent's height and sizeDelta adds to that, so a 200 high
    // parent gives a 400 high band. The height is read afresh on each Apply.
    rect->sizeDelta = {0.0f, parent ? parent->Size().y : 0.0f};
    // Power scales the colour's alpha: alpha 1 at power 0.5 draws the band half transparent.
    band->color = {_color.r, _color.g, _color.b, _color.a * _power};
}

// ---------------------------------------------------------------- ShineEffect

void ShineEffect::Awake() {
    auto* image = gameObject->GetComponent<Engine::UI::Image>();
    if (!image) {
        Engine::Log::Error("ShineEffect '", gameObject->Path(), "': needs an Image on its object; no shine");
        return;
    }
    _material = ShineMaterial(*image);
    // Looked up here as well as in Start, so that a sweep begun before Start has a valid id to
    // write to.
    _shineLocationParameterID = ShineMaterial::PropertyToID("_ShineLocation");
}

// Width, colour and power reach the material here and nowhere else in this class, so later changes
// to those fields do not show. shineSpeed and ease are read at each PlayShine instead.
void ShineEffect::Start() {
    if (!_material.Band()) return;
    _shineLocationParameterID = ShineMaterial::PropertyToID("_ShineLocation");
    _material.SetFloat(ShineMaterial::PropertyToID("_ShineWidth"), shineWidth);
    _material.SetColor(ShineMaterial::PropertyToID("_ShineColor"), shineColor);
    _material.SetFloat(ShineMaterial::PropertyToID("_ShinePower"), shinePower);
}

void ShineEffect::StopShine() {
    // Killed before the location is reset, or a further step of the tween would move the band back
    // into view.
    _shineTween.Kill();
    if (_material.Band()) _material.SetFloat(_shineLocationParameterID, 0.0f);
}

void ShineEffect::OnEnable() {
    // Clears what an earlier enable left behind, so each mode starts with the band parked at
    // location 0.
    StopShine();
    switch (shineAnimationType) {
        case ShineAnimationType::OnEnableSingle:
            PlayShine(false);
            break;
        case ShineAnimationType::OnEnableLoop:
            PlayShine(true);
            break;
        case ShineAnimationType::Manual:
            break;
    }
}

void ShineEffect::OnDisable() {
    if (shineAnimationType == ShineAnimationType::OnEnableSingle) StopShine();
}

void ShineEffect::OnDestroy() {
    // The tween's setter captures this and writes to _material, so it must not outlive the
    // component.
    _shineTween.Kill();
}

float ShineEffect::ShineLocation() const {
    return _material.Band() ? _material.GetFloat(_shineLocationParameterID) : 0.0f;
}

void ShineEffect::PlayShine(bool isLoop) {
    if (!_material.Band()) return;
    // The sweep lasts 1 / shineSpeed seconds, so speed 2 gives 0.5 s; zero or a negative speed has
    // no usable duration.
    if (shineSpeed <= 0.0f) {
        Engine::Log::Error("ShineEffect '", gameObject->Path(), "': shineSpeed must be above 0, is ",
                           shineSpeed);
        return;
    }
    // A second call restarts the sweep from 0 instead of leaving two tweens writing the same
    // location.
    _shineTween.Kill();
    _shineTween =
        Engine::DOTween::To(
            std::function<void(float)>([this](float v) { _material.SetFloat(_shineLocationParameterID, v); }),
            0.0f, 1.0f, 1.0f / shineSpeed)
            .SetEase(ease)
            .SetLink(this);
    // Restart goes back to 0 after each pass, so the band crosses in the same direction every
    // time.
    if (isLoop) _shineTween.SetLoops(-1, Engine::LoopType::Restart);
}

}  // namespace UI
