/*
 * Keeps the tint alpha of `graphic` in step with `isOn`, whether the value changes by click or by
 * call.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Graphic.h"

MM_REFLECT(Engine::UI::Toggle, "Toggle") {
    using T = Engine::UI::Toggle;
    type.Base<Engine::UI::Selectable>().Field("isOn", &T::isOn).Field("graphic", &T::graphic);
}

namespace Engine::UI {

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    // The value and mark are updated before handlers run, so they see the new state.
    SetIsOnWithoutNotify(value);
    onValueChanged.Raise(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    Rebuild();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Applies an `isOn` that was set without the setters.
    Rebuild();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::Rebuild() {
    if (Graphic* g = graphic.Get()) {
        glm::vec4 tint = g->Tint();
        // Only alpha changes, so the colour is kept.
        tint.a = isOn ? 1.0f : 0.0f;
        g->SetTint(tint);
    }
}

}  // namespace Engine::UI
