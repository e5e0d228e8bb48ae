#pragma once
// A scroll view: dragging moves `content` inside `viewport` (this object's rectangle when empty). After
// the drag the content keeps its speed and slows down (`inertia`, `decelerationRate` is the part of the
// speed left after one second), and content pulled past its edges springs back (`Elastic`), stops at
// them (`Clamped`) or stays (`Unrestricted`). Motion runs in LateUpdate on real time.
//
// The normalized position is 0..1 per axis: 0 shows the left / bottom end of the content, 1 the right /
// top end. Content no larger than the viewport stays aligned by its pivot.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UiTypes.h"

namespace Engine::UI {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    // Serialised fields.
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the spring-back takes, roughly.
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    /// Raised with the normalized position whenever the content or the view moved or changed size.
    Event<glm::vec2> onValueChanged;

    /// Content speed in local units per second.
    glm::vec2 Velocity() const { return _velocity; }
    void SetVelocity(glm::vec2 v) { _velocity = v; }
    /// Stops the inertia.
    void StopMovement() { _velocity = glm::vec2(0.0f); }
    bool IsDragging() const { return _dragging; }

    glm::vec2 NormalizedPosition();
    void SetNormalizedPosition(glm::vec2 value);
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);

    /// The viewport's rectangle.
    RectTransform* ViewRect() const;
    /// The view and the content as boxes in the viewport's local units (after pivot alignment).
    Rect ViewBounds();
    Rect ContentBounds();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    /// The spring resistance of content pulled `overStretching` past its edge in a view of `viewSize`.
    static float RubberDelta(float overStretching, float viewSize);
    /// Critically damped approach of `current` to `target` (speed in `velocity`, updated).
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

private:
    void UpdateBounds();
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    void SetNormalized(float value, int axis);
    float GetNormalized(int axis);

    Rect _viewBounds, _contentBounds, _prevViewBounds, _prevContentBounds;
    glm::vec2 _velocity{0.0f};
    glm::vec2 _pointerStartLocalCursor{0.0f};
    glm::vec2 _contentStartPosition{0.0f};
    glm::vec2 _prevPosition{0.0f};
    bool _dragging = false;
    bool _hasPrev = false;
};

}  // namespace Engine::UI
