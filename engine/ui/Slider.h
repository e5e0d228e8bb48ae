#pragma once
// A value between `minValue` and `maxValue`, shown by a fill rectangle (its anchors span the filled
// part; a filled image's fillAmount follows instead) and a handle; pressing or dragging along it sets the
// value. With no interactable use it is a progress bar.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class RectTransform;

class Slider : public Selectable,
               public IDragHandler,
               public IInitializePotentialDragHandler,
               public ICanvasElement {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // Serialised fields.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    /// The value; written directly it is clamped and shown at the next UI pass, without a notification.
    float value = 0.0f;

    /// Raised with the new value when it changes through SetValue or a touch.
    Event<float> onValueChanged;

    /// The value clamped to the range (and rounded with wholeNumbers).
    float Value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as 0..1 of the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float v);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    /// Places the fill and the handle for the current value.
    void Rebuild() override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateDrag(PointerEventData& eventData);
    int AxisIndex() const;
    bool Reversed() const;
    glm::vec2 _offset{0.0f};
};

}  // namespace Engine::UI
