/*
 * Scrolls a content rectangle behind a viewport by dragging, gliding and springing back, or to a
 * normalized position set by code. Both boxes are kept in the viewport's local units, and
 * UpdateBounds has to run before CalculateOffset, which reads the stored boxes. Drag events move
 * the content directly; LateUpdate then measures its speed while the drag lasts and moves the
 * content itself once it is over. The same step raises the change event by comparing boxes and
 * position with those it stored last.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

MM_REFLECT(Engine::UI::ScrollRect, "ScrollRect") {
    using T = Engine::UI::ScrollRect;
    type.Base<Engine::Component>()
        .Field("content", &T::content)
        .Field("viewport", &T::viewport)
        .Field("horizontal", &T::horizontal)
        .Field("vertical", &T::vertical)
        .Field("movementType", &T::movementType)
        .Field("elasticity", &T::elasticity)
        .Field("inertia", &T::inertia)
        .Field("decelerationRate", &T::decelerationRate);
}

namespace Engine::UI {

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    // Grows ever more slowly and stays below `viewSize`: 100 past the edge of a view of 100 gives
    // (1 - 1 / 1.55) * 100, about 35.5. The sign follows the direction of the pull.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// Moves `current` towards `target` like a critically damped spring. `velocity` carries the motion
// from one call to the next, so the caller has to keep it between frames.
float ScrollRect::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (dt <= 0.0f) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float originalTarget = target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // The step reached or passed the target, so it ends there, and the velocity becomes 0 instead
    // of swinging back.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = (output - originalTarget) / dt;
    }
    return output;
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject->GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    _viewBounds = view ? view->GetRect() : Rect{};
    if (!view || !c) {
        _contentBounds = Rect{};
        return;
    }
    // The content's corners in the viewport's local units.
    glm::vec3 corners[4];
    // Also syncs the content and its ancestors, so the corners include position changes made since
    // the last pass.
    c->GetWorldCorners(corners);
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const glm::vec3& w : corners) {
        const glm::vec2 p(view->transform->InverseTransformPoint(w));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec2 size = hi - lo, centre = 0.5f * (lo + hi);
    // Content smaller than the view is aligned in it by its pivot.
    const glm::vec2 excess = _viewBounds.Size() - size;
    for (int axis = 0; axis < 2; ++axis)
        if (excess[axis] > 0.0f) {
            // Widens the box to the view's size while the pivot side stays put: content 100 high
            // in a view of 400 with pivot y 1 has an excess of 300, so the centre drops by 150 and
            // the top edge remains where it was.
            centre[axis] -= excess[axis] * (c->pivot[axis] - 0.5f);
            size[axis] = _viewBounds.Size()[axis];
        }
    _contentBounds = Rect::FromMinMax(centre - 0.5f * size, centre + 0.5f * size);
}

Rect ScrollRect::ViewBounds() {
    UpdateBounds();
    return _viewBounds;
}

Rect ScrollRect::ContentBounds() {
    UpdateBounds();
    return _contentBounds;
}

// The shift that would bring the content, once moved by `delta`, back over the view; zero when it
// covers the view or the axis is locked. With the view at 0 to 100 and content at 20 to 220 it is
// -20. Content is at least as large as the view after UpdateBounds, so at most one edge per axis
// can be short.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    glm::vec2 lo = _contentBounds.Min() + delta, hi = _contentBounds.Max() + delta;
    const glm::vec2 vlo = _viewBounds.Min(), vhi = _viewBounds.Max();
    if (horizontal) {
        const float minOffset = vlo.x - lo.x, maxOffset = vhi.x - hi.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        const float minOffset = vlo.y - lo.y, maxOffset = vhi.y - hi.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    // A locked axis keeps its present position, whatever the caller worked out.
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    if (position != c->anchoredPosition) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

float ScrollRect::GetNormalized(int axis) {
    UpdateBounds();
    const float contentSize = _contentBounds.Size()[axis], viewSize = _viewBounds.Size()[axis];
    // Content that fits has no range to divide by, so the answer is just one end or the other.
    if (contentSize <= viewSize + 1e-4f)
        return _viewBounds.Min()[axis] > _contentBounds.Min()[axis] + 1e-4f ? 1.0f : 0.0f;
    // 0 at the left or bottom end and 1 at the right or top: with the view at 0 to 100 and content
    // at -50 to 250 it is 50 / 200 = 0.25.
    return (_viewBounds.Min()[axis] - _contentBounds.Min()[axis]) / (contentSize - viewSize);
}

void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    // Lays the content out first, so items added or removed just before count towards its size.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*c);
    UpdateBounds();
    const float hidden = _contentBounds.Size()[axis] - _viewBounds.Size()[axis];
    // The inverse of GetNormalized: 0.25 with 200 hidden puts the content's lower edge 50 before
    // the view's. `value` is not clamped, and the horizontal and vertical switches are not
    // consulted.
    const float wantedMin = _viewBounds.Min()[axis] - value * hidden;
    const float move = wantedMin - _contentBounds.Min()[axis];
    if (std::abs(move) > 0.01f) {
        glm::vec2 p = c->anchoredPosition;
        p[axis] += move;
        c->SetAnchoredPosition(p);
        // Otherwise a glide still under way would carry the content off the position just set.
        _velocity[axis] = 0.0f;
        UpdateBounds();
    }
}

glm::vec2 ScrollRect::NormalizedPosition() {
    return {GetNormalized(0), GetNormalized(1)};
}
void ScrollRect::SetNormalizedPosition(glm::vec2 v) {
    SetNormalized(v.x, 0);
    SetNormalized(v.y, 1);
}
float ScrollRect::HorizontalNormalizedPosition() {
    return GetNormalized(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalized(v, 0);
}
float ScrollRect::VerticalNormalizedPosition() {
    return GetNormalized(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalized(v, 1);
}

void ScrollRect::OnEnable() {
    _velocity = glm::vec2(0.0f);
    _dragging = false;
    // The first LateUpdate after enabling then only records the state and raises no event.
    _hasPrev = false;
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = glm::vec2(0.0f);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // A press stops gliding content even if no drag follows.
    _velocity = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!view || !c) return;
    UpdateBounds();
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, local)) return;
    // OnDrag measures from this fixed start and not from the previous event, so errors don't add
    // up over a long drag.
    _pointerStartLocalCursor = local;
    _contentStartPosition = c->anchoredPosition;
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!_dragging || !view || !c) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, local)) return;
    UpdateBounds();
    glm::vec2 position = _contentStartPosition + (local - _pointerStartLocalCursor);
    // Content pulled past its edges follows the finger less and less (or not at all when clamped).
    const glm::vec2 offset = CalculateOffset(position - c->anchoredPosition);
    // Takes the content back to the edge; the elastic case below then returns part of the pull.
    // Dragged 100 past the edge of a view of 100, the offset is -100 and RubberDelta gives about
    // -35.5, so the content ends 35.5 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, _viewBounds.width);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, _viewBounds.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept, and LateUpdate glides on with it.
    _dragging = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*c);
    const float dt = GetWorld().time.unscaledDeltaTime;
    UpdateBounds();
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!_dragging && (offset != glm::vec2(0.0f) || _velocity != glm::vec2(0.0f)) && dt > 0.0f) {
        glm::vec2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            // Past an edge the spring takes over from inertia on that axis, starting from the
            // speed the content already has.
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = _velocity[axis];
                position[axis] = SmoothDamp(c->anchoredPosition[axis],
                                            c->anchoredPosition[axis] + offset[axis], speed, elasticity, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                _velocity[axis] = speed;
            } else if (inertia) {
                // Raising the rate to `dt` makes the slowdown independent of the frame rate: a
                // rate of 0.25 halves the speed over half a second, in one step or in several.
                _velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(_velocity[axis]) < 1.0f) _velocity[axis] = 0.0f;
                position[axis] += _velocity[axis] * dt;
            } else {
                _velocity[axis] = 0.0f;
            }
        }
        // The glide may have stepped over an edge, so the new position is pulled back before it is
        // applied.
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition);
        SetContentAnchoredPosition(position);
    }
    if (_dragging && inertia && dt > 0.0f) {
        const glm::vec2 newVelocity = (c->anchoredPosition - _prevPosition) / dt;
        // Blends towards the latest speed so that one uneven frame doesn't decide the glide: a
        // frame of 0.02 s counts for 0.2, one of 0.1 s or longer replaces the old value.
        _velocity += (newVelocity - _velocity) * std::min(1.0f, dt * 10.0f);
    }
    if (!_hasPrev || _viewBounds != _prevViewBounds || _contentBounds != _prevContentBounds ||
        c->anchoredPosition != _prevPosition) {
        // Raised before the state is stored, so a move made by a handler is recorded below and
        // doesn't raise the event again on the next pass.
        if (_hasPrev) onValueChanged.Raise(NormalizedPosition());
        _prevViewBounds = _viewBounds;
        _prevContentBounds = _contentBounds;
        _prevPosition = c->anchoredPosition;
        _hasPrev = true;
    }
}

}  // namespace Engine::UI
