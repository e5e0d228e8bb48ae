#pragma once
// An on/off switch: a click flips `isOn`; its `graphic` (a check mark) shows only while on.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Toggle : public Selectable, public IPointerClickHandler, public ICanvasElement {
public:
    // Serialised fields.
    bool isOn = true;
    /// Shown while on.
    Ref<Graphic> graphic;

    /// Raised with the new value when a click or SetIsOn changes it.
    Event<bool> onValueChanged;

    void SetIsOn(bool value);
    /// Changes the value and the mark without raising onValueChanged.
    void SetIsOnWithoutNotify(bool value);

    void OnEnable() override;
    void OnPointerClick(PointerEventData& eventData) override;
    void Rebuild() override;
};

}  // namespace Engine::UI
