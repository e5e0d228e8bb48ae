/*
 * Keeps a number inside a range and converts it both ways: Rebuild turns the value into anchors or
 * a fill amount, and UpdateDrag turns a finger position back into a value. Both go through a 0..1
 * fraction and flip it for the reversed directions, so they must stay mirror images. Changes made
 * through the setters or a drag pass through Set, which redraws before it notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

MM_REFLECT(Engine::UI::Slider, "Slider") {
    using T = Engine::UI::Slider;
    // `value` is bound straight to the member, so writing it this way bypasses Set and its event;
    // Rebuild brings it into range.
    type.Base<Engine::UI::Selectable>()
        .Field("fillRect", &T::fillRect)
        .Field("handleRect", &T::handleRect)
        .Field("direction", &T::direction)
        .Field("minValue", &T::minValue)
        .Field("maxValue", &T::maxValue)
        .Field("wholeNumbers", &T::wholeNumbers)
        .Field("value", &T::value);
}

namespace Engine::UI {

float Slider::Clamp(float v) const {
    // Sorted because std::clamp needs lo <= hi, and a range may run backwards: from 10 down to 0,
    // a value of 8 is the fraction 0.2.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::Value() const {
    return Clamp(value);
}

void Slider::Set(float v, bool notify) {
    const float next = Clamp(v);
    const bool changed = next != value;
    value = next;
    // Comes before the event so that listeners find the fill and handle already in place.
    Rebuild();
    if (changed && notify) onValueChanged.Raise(value);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below.
    if (minValue == maxValue) return 0.0f;
    return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(v, 0.0f, 1.0f));
}

int Slider::AxisIndex() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    Rebuild();
}

void Slider::Rebuild() {
    value = Clamp(value);
    const float n = NormalizedValue();
    const int axis = AxisIndex();
    if (RectTransform* fill = fillRect.Get()) {
        auto* image = fill->GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            image->fillAmount = n;
        } else {
            // The other axis keeps its full 0..1 span. For a fraction of 0.3 the fill covers
            // 0..0.3, or 0.7..1 when reversed.
            glm::vec2 lo(0.0f), hi(1.0f);
            if (Reversed())
                lo[axis] = 1.0f - n;
            else
                hi[axis] = n;
            fill->anchorMin = lo;
            fill->anchorMax = hi;
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[axis] = hi[axis] = Reversed() ? 1.0f - n : n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::UpdateDrag(PointerEventData& eventData) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get()) area = h->ParentRect();
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = f->ParentRect();
    if (!area) return;
    const int axis = AxisIndex();
    const Rect r = area->GetRect();
    // Guards the division below against an area with no length.
    if (r.Size()[axis] <= 0.0f) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position, local)) return;
    local -= _offset;
    // In an area from -100 to 100, a local position of 50 gives 0.75, or 0.25 when reversed; on a
    // 0..10 range that is 7.5 or 2.5.
    float t = std::clamp((local[axis] - r.Min()[axis]) / r.Size()[axis], 0.0f, 1.0f);
    if (Reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    // Clears the grip of an earlier press, which would shift this one.
    _offset = glm::vec2(0.0f);
    // Pressing on the handle grabs it where it was touched instead of jumping its centre there.
    if (RectTransform* h = handleRect.Get())
        if (RectTransformUtility::RectangleContainsScreenPoint(*h, eventData.position)) {
            glm::vec2 local;
            if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*h, eventData.position, local))
                _offset = local;
            // A press on the handle leaves the value alone; later drags subtract the grip offset.
            return;
        }
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

}  // namespace Engine::UI
