/*
 * Turns pointer and selection events into one of five states and paints that state on a graphic as
 * a tint or an override sprite. The pointer and selection handlers only change flags, apart from a
 * press, which also asks for selection; nothing is painted until UpdateTransition derives the
 * state from those flags. Enabling registers the control with the UiSystem and paints it at once,
 * and disabling undoes both and clears the flags. `_tinted` remembers the graphic painted last, so
 * that it can be restored when the target changes or the control is disabled.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteField.h"
#include "engine/ui/UiSystem.h"

MM_REFLECT(Engine::UI::ColorBlock, "ColorBlock") {
    using T = Engine::UI::ColorBlock;
    type.Field("normalColor", &T::normalColor)
        .Field("highlightedColor", &T::highlightedColor)
        .Field("pressedColor", &T::pressedColor)
        .Field("selectedColor", &T::selectedColor)
        .Field("disabledColor", &T::disabledColor)
        .Field("colorMultiplier", &T::colorMultiplier)
        .Field("fadeDuration", &T::fadeDuration);
}

namespace Engine::UI {
MM_JSON_VIA_REFLECTION(ColorBlock)
}

MM_REFLECT(Engine::UI::Selectable, "Selectable") {
    using T = Engine::UI::Selectable;
    type.Base<Engine::Component>()
        .Field("interactable", &T::interactable)
        .Field("transition", &T::transition)
        .Field("colors", &T::colors)
        .Field("targetGraphic", &T::targetGraphic);
    // The sprites are appended by hand because SpriteField reads and writes a texture by its name,
    // through getters and setters of its own.
    auto& fields = type.Info().fields;
    fields.push_back(Engine::UI::Detail::SpriteField<T>("highlightedSprite", &T::highlightedSprite));
    fields.push_back(Engine::UI::Detail::SpriteField<T>("pressedSprite", &T::pressedSprite));
    fields.push_back(Engine::UI::Detail::SpriteField<T>("selectedSprite", &T::selectedSprite));
    fields.push_back(Engine::UI::Detail::SpriteField<T>("disabledSprite", &T::disabledSprite));
}

namespace Engine::UI {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(*gameObject);
}

// The order of the tests is the precedence. Pressed needs the finger both down and inside, so
// sliding off a control that the press selected shows Selected, and sliding back shows Pressed
// again.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown && _pointerInside) return SelectionState::Pressed;
    if (_hasSelection) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    // `_hasSelection` is not touched here: it changes when OnSelect arrives. Without an event
    // system the call does nothing.
    if (auto* events = GetWorld().Find<EventSystem>()) events->SetSelectedGameObject(gameObject);
}

glm::vec4 Selectable::StateTint(SelectionState state) const {
    glm::vec4 c = colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    // Alpha is scaled along with the colour: a multiplier of 0.5 takes the default disabled alpha
    // from 0.5 to 0.25.
    return c * colors.colorMultiplier;
}

void Selectable::UpdateTransition(float dt, bool instant) {
    // The search runs only if Awake found no graphic, and it ends for good once there is a target,
    // so a target cleared later is not replaced.
    if (_findTarget && !targetGraphic) targetGraphic = GetComponent<Graphic>();
    if (targetGraphic) _findTarget = false;
    Graphic* target = targetGraphic.Get();
    // A target that changed (or went away) gets its tint back.
    if (_tinted.Get() != target) {
        if (Graphic* old = _tinted.Get()) old->SetTint(glm::vec4(1.0f));
        if (auto* img = dynamic_cast<Image*>(_tinted.Get())) img->SetOverrideSprite(nullptr);
        _tinted = target;
        // Makes the new target take its tint at once instead of fading from the colour of the old
        // one.
        _shown = false;
    }
    if (!target) return;
    const SelectionState state = CurrentSelectionState();
    if (transition == Transition::SpriteSwap) {
        target->SetTint(glm::vec4(1.0f));
        if (auto* img = dynamic_cast<Image*>(target)) {
            // Stays null in the Normal state, which removes the override left by an earlier state.
            std::shared_ptr<Texture> s;
            if (state == SelectionState::Highlighted) s = highlightedSprite;
            if (state == SelectionState::Pressed) s = pressedSprite;
            if (state == SelectionState::Selected) s = selectedSprite;
            if (state == SelectionState::Disabled) s = disabledSprite;
            img->SetOverrideSprite(std::move(s));
        }
        return;
    }
    if (transition != Transition::ColorTint) {
        target->SetTint(glm::vec4(1.0f));
        return;
    }
    const glm::vec4 wanted = StateTint(state);
    if (!_shown || instant || colors.fadeDuration <= 0.0f) {
        // All three tints are set together so that the next change has a valid starting colour.
        // This branch also takes a zero or negative duration, before anything divides by it.
        _tintFrom = _tintTo = _tintNow = wanted;
        _fadeElapsed = colors.fadeDuration;
        _shown = true;
    } else if (wanted != _tintTo) {
        // Starts from the tint on screen, not from the old goal, so a fade interrupted halfway
        // turns without a jump. This call uses no time; the first step comes with the next one.
        _tintFrom = _tintNow;
        _tintTo = wanted;
        _fadeElapsed = 0.0f;
    } else {
        // With a duration of 0.1 and a `dt` of 0.02, t is 0.2, and a fade from 1.0 to 0.784 shows
        // about 0.957. The cap keeps t from passing 1.
        _fadeElapsed = std::min(_fadeElapsed + dt, colors.fadeDuration);
        const float t = colors.fadeDuration > 0.0f ? _fadeElapsed / colors.fadeDuration : 1.0f;
        _tintNow = _tintFrom + (_tintTo - _tintFrom) * t;
    }
    target->SetTint(_tintNow);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    // Left empty, it is looked for again until a graphic turns up (one added after this component).
    _findTarget = !targetGraphic;
}

void Selectable::OnEnable() {
    GetWorld().Get<UiSystem>().AddSelectable(*this);
    _shown = false;
    UpdateTransition(0.0f, true);
}

void Selectable::OnDisable() {
    if (auto* ui = GetWorld().Find<UiSystem>()) ui->RemoveSelectable(*this);
    // A release or exit that is missed while disabled would otherwise leave the control pressed
    // when it is enabled again.
    _pointerDown = _pointerInside = _hasSelection = false;
    if (Graphic* g = _tinted.Get()) g->SetTint(glm::vec4(1.0f));
    if (auto* img = dynamic_cast<Image*>(_tinted.Get())) img->SetOverrideSprite(nullptr);
    _tinted.Reset();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pointerDown = true;
    Select();
}

// Unlike the press, this does not ask IsInteractable, so a control that is locked while held still
// lets go.
void Selectable::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
    // Recorded even while not interactable, so the right state shows as soon as interaction is
    // allowed.
    _pointerInside = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
}
void Selectable::OnSelect(PointerEventData&) {
    _hasSelection = true;
}
void Selectable::OnDeselect(PointerEventData&) {
    _hasSelection = false;
}

}  // namespace Engine::UI
