#pragma once
// A light band that sweeps across an image. The image's shine material holds the sweep's parameters
// ("_ShineLocation" 0..1 across the image, "_ShineWidth" as a part of the image's width, "_ShineColor",
// "_ShinePower" the band's strength) and draws the band over the image, clipped to it.
//
// OnEnableSingle plays one sweep each time the component is enabled, OnEnableLoop sweeps without end
// while enabled, Manual sweeps only on PlayShine. A sweep takes 1 / shineSpeed seconds (game time).

#include <glm/vec4.hpp>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class Image;
class RectTransform;
}  // namespace Engine::UI

namespace UI {

/// The shine look of one image: four named parameters and the band that shows them.
class ShineMaterial {
public:
    /// The id of a parameter name ("_ShineLocation", "_ShineWidth", "_ShineColor", "_ShinePower"), or
    /// -1 for an unknown name.
    static int PropertyToID(std::string_view name);

    /// Makes the band over `image` (a clipping child holding the band image).
    explicit ShineMaterial(Engine::UI::Image& image);
    ShineMaterial() = default;

    /// Sets a float parameter; an unknown id is logged and ignored.
    void SetFloat(int id, float value);
    float GetFloat(int id) const;
    /// Sets the colour parameter "_ShineColor".
    void SetColor(int id, const glm::vec4& value);
    glm::vec4 GetColor(int id) const;
    /// The band image (null before the material is made, or once its image is gone).
    Engine::UI::Image* Band() const { return _band.Get(); }

private:
    void Apply();

    Engine::Ref<Engine::UI::Image> _band;
    float _location = 0.0f;
    float _width = 0.1f;
    float _power = 0.5f;
    glm::vec4 _color{1.0f};
};

class ShineEffect : public Engine::Component {
public:
    /// When the sweep plays by itself.
    enum class ShineAnimationType { OnEnableSingle = 0, OnEnableLoop = 1, Manual = 2 };

    /// The band's width as a part of the image's width.
    float shineWidth = 0.1f;
    glm::vec4 shineColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// The band's strength, 0..1.
    float shinePower = 0.5f;
    /// Sweeps per second.
    float shineSpeed = 1.0f;
    ShineAnimationType shineAnimationType = ShineAnimationType::OnEnableSingle;
    /// The ease of each sweep.
    Engine::Ease ease = Engine::Ease::Linear;

    /// Sweeps the band across once, or without end when `isLoop`.
    void PlayShine(bool isLoop);
    /// The band's position now, 0..1.
    float ShineLocation() const;
    /// True while a sweep runs.
    bool IsShining() const { return _shineTween.IsActive(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopShine();

    ShineMaterial _material;
    int _shineLocationParameterID = -1;
    Engine::Tween _shineTween;
};

}  // namespace UI
