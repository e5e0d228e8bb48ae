#pragma once
// The press feedback of a button: it shrinks to buttonScaleOnPointerDown of its size while pressed
// (0.2 s, out-back) and springs back on release (0.2 s, out-bounce), with a light haptic on press. A
// transparent "ClickableArea" child keeps the touch area at the button's original size while it shrinks.
// A button that is not interactable (or whose animator is disabled) does not react.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/EventData.h"

namespace Engine::UI {
class Button;
class Image;
class RectTransform;
}  // namespace Engine::UI

namespace UI {

class ButtonAnimator : public Engine::Component,
                       public Engine::UI::IPointerDownHandler,
                       public Engine::UI::IPointerUpHandler {
public:
    /// Seconds of the shrink and of the spring back.
    static constexpr float PressDuration = 0.2f;

    /// The scale while pressed, relative to the button's own scale.
    float buttonScaleOnPointerDown = 0.8f;
    /// The invisible touch area made when the animator is created.
    Engine::Ref<Engine::UI::Image> clickableAreaPlaceholder;

    /// Shrinks the button and plays the light haptic.
    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    /// Springs the button back to its size.
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;

    void Awake() override;

private:
    bool CanReact() const;
    void ScaleTo(const glm::vec3& scale, bool pressing);
    void ResizeClickableArea();

    Engine::Ref<Engine::UI::Button> _button;
    Engine::Ref<Engine::UI::RectTransform> _rectTransform;
    Engine::Ref<Engine::Transform> _transform;
    glm::vec2 _originalSizeDelta{0.0f};
    glm::vec3 _originalScale{1.0f};
};

}  // namespace UI
