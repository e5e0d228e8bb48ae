/*
 * Moves one tab between its selected and unselected look by setting three things together: the
 * layout width, the icon's height and the label's scale. Show and Hide pass their end values to
 * Animate, which blends towards them from the present state, while the static forms stop any tween
 * and jump. Both ways end in Set, which does the writing.
 */
#include "ui/menus/BottomMenuButton.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/RequiredLink.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

MM_REFLECT(UI::BottomMenuButton, "BottomMenuButton") {
    using T = UI::BottomMenuButton;
    // mask is the one object link here not marked required, and Set matches that by skipping a
    // null mask without a report.
    type.Base<Engine::Component>()
        .Field("button", &T::button, Engine::FieldRequired)
        .Field("mask", &T::mask)
        .Field("layoutElement", &T::layoutElement, Engine::FieldRequired)
        .Field("rectTransform", &T::rectTransform, Engine::FieldRequired)
        .Field("infoText", &T::infoText, Engine::FieldRequired)
        .Field("icon", &T::icon, Engine::FieldRequired)
        .Field("preferredWidth", &T::preferredWidth)
        .Field("transitionDuration", &T::transitionDuration);
}

namespace UI {

void BottomMenuButton::Awake() {
    if (!rectTransform) rectTransform = Engine::UI::RectTransform::Of(*gameObject);
    // Must be read before Set first changes the layout width, because Hide returns to this value;
    // measured on a widened tab it would keep the tab wide.
    _startWidth = rectTransform->Size().x;
}

void BottomMenuButton::Show() {
    Animate(true, preferredWidth, SelectedIconY, 1.0f);
}

void BottomMenuButton::Hide() {
    Animate(false, _startWidth, 0.0f, 0.0f);
}

void BottomMenuButton::ShowStatic() {
    // A tween left running would overwrite the jump on its next step.
    _showTween.Kill();
    _hideTween.Kill();
    Set(preferredWidth, SelectedIconY, 1.0f);
}

void BottomMenuButton::HideStatic() {
    _showTween.Kill();
    _hideTween.Kill();
    Set(_startWidth, 0.0f, 0.0f);
}

void BottomMenuButton::Animate(bool show, float width, float iconY, float labelScale) {
    // Both directions stop each other, so a quick re-selection never leaves two tweens fighting.
    _showTween.Kill();
    _hideTween.Kill();
    Engine::UI::LayoutElement* element = layoutElement.Get();
    Engine::UI::RectTransform* iconRect = icon.Get();
    Engine::UI::Text* label = infoText.Get();
    // Starting from the current values keeps a reversal smooth. If a tab going from 200 to 300 is
    // stopped at 250, Hide runs from 250 back to 200, still over the full transitionDuration.
    const float fromWidth = element ? element->preferredWidth : _startWidth;
    const float fromIconY = iconRect ? iconRect->anchoredPosition.y : 0.0f;
    const float fromScale = label ? label->transform->LocalScale().x : 0.0f;
    Engine::Tween tween = Engine::DOVirtual::Float(
        0.0f, 1.0f, transitionDuration,
        [this, fromWidth, fromIconY, fromScale, width, iconY, labelScale](float t) {
            // One 0 to 1 tween drives all three values, so they stay in step: t 0 gives the
            // starting state and t 1 the target.
            Set(glm::mix(fromWidth, width, t), glm::mix(fromIconY, iconY, t),
                glm::mix(fromScale, labelScale, t));
        },
        this);
    (show ? _showTween : _hideTween) = tween;
}

void BottomMenuButton::Set(float width, float iconY, float labelScale) {
    if (Engine::UI::LayoutElement* element = Engine::RequiredLink(layoutElement, *this, "layoutElement"))
        element->preferredWidth = width;
    if (Engine::UI::LayoutElement* m = mask.Get()) m->preferredWidth = width;
    // Only y is animated; the icon keeps the x it has.
    if (Engine::UI::RectTransform* iconRect = Engine::RequiredLink(icon, *this, "icon"))
        iconRect->SetAnchoredPosition({iconRect->anchoredPosition.x, iconY});
    if (Engine::UI::Text* label = Engine::RequiredLink(infoText, *this, "infoText"))
        label->transform->SetLocalScale(glm::vec3(labelScale));
}

}  // namespace UI
