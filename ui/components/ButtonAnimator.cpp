/*
 * Reacts to pointer events with a scale tween on the button's own transform. Awake records the
 * rest size and scale and builds the touch-area child; a press or release then passes CanReact and
 * starts ScaleTo, whose update callback enlarges the child by as much as the parent shrinks. Awake
 * must run first, since the tweens and the resizing work from its recorded values.
 */
#include "ui/components/ButtonAnimator.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/audio/HapticManager.h"

MM_REFLECT(UI::ButtonAnimator, "ButtonAnimator") {
    type.Base<Engine::Component>().Field("buttonScaleOnPointerDown",
                                         &UI::ButtonAnimator::buttonScaleOnPointerDown);
}

namespace UI {

void ButtonAnimator::Awake() {
    _button = gameObject->GetComponent<Engine::UI::Button>();
    Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(*gameObject);
    _rectTransform = rect;
    _transform = transform;
    _originalSizeDelta = rect->Size();
    // Press and release both aim at multiples of this scale, so a scale set on the button after
    // Awake is lost at the next press.
    _originalScale = transform->LocalScale();

    Engine::GameObject* area = GetWorld().CreateGameObject("ClickableArea", transform);
    Engine::UI::RectTransform* areaRect = Engine::UI::RectTransform::Of(*area);
    areaRect->anchorMin = areaRect->anchorMax = areaRect->pivot = glm::vec2(0.5f);
    areaRect->SetAnchoredPosition(glm::vec2(0.0f));
    areaRect->sizeDelta = _originalSizeDelta;
    area->transform->SetLocalScale(glm::vec3(1.0f));
    auto* image = area->AddComponent<Engine::UI::Image>();
    image->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    image->raycastTarget = true;
    clickableAreaPlaceholder = image;
}

bool ButtonAnimator::CanReact() const {
    const Engine::UI::Button* button = _button.Get();
    return button && button->IsInteractable() && button->IsActiveAndEnabled() && IsActiveAndEnabled();
}

void ButtonAnimator::ResizeClickableArea() {
    Engine::UI::Image* area = clickableAreaPlaceholder.Get();
    if (!area) return;
    const float current = glm::length(transform->LocalScale());
    if (current <= 0.0f) return;
    // The area inherits the button's scale, so its local size must grow by the inverse: at 0.8 of
    // the rest scale a width of 200 becomes 250, and 250 x 0.8 is 200 again.
    Engine::UI::RectTransform::Of(*area->gameObject)->sizeDelta =
        _originalSizeDelta * (glm::length(_originalScale) / current);
}

void ButtonAnimator::ScaleTo(const glm::vec3& scale, bool pressing) {
    // A quick release starts from the scale reached so far, with no older tween still writing to
    // it.
    Engine::DOKill(transform);
    Engine::DOScale(transform, scale, PressDuration)
        .SetEase(pressing ? Engine::Ease::OutBack : Engine::Ease::OutBounce)
        .SetLink(this)
        .OnUpdate([this] { ResizeClickableArea(); });
}

void ButtonAnimator::OnPointerDown(Engine::UI::PointerEventData&) {
    if (!CanReact()) return;
    ScaleTo(_originalScale * buttonScaleOnPointerDown, true);
    HapticManager::Haptic(Engine::HapticType::LightImpact);
}

void ButtonAnimator::OnPointerUp(Engine::UI::PointerEventData&) {
    if (!CanReact()) return;
    ScaleTo(_originalScale, false);
}

}  // namespace UI
