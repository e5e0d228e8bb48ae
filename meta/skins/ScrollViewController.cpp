/*
 * Turns drags on the card strip into one highlighted card and a strip position that centres it.
 * Initialize must run first, because it records the strip's rest position and the two card sizes
 * that later calls work from. A drag repeatedly picks the card nearest the marker and highlights
 * it, which also informs the selection controller; releasing slides that card to the centre. Size
 * and slide tweens are kept so that a new one replaces the old one instead of competing with it.
 */
#include "meta/skins/ScrollViewController.h"

#include <cmath>
#include <limits>

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/RequiredLink.h"
#include "engine/core/StaticState.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "meta/skins/SkinSelectionController.h"

MM_REFLECT(Meta::ScrollViewController, "ScrollViewController") {
    using T = Meta::ScrollViewController;
    type.Base<Engine::Component>()
        .Field("scrollRect", &T::scrollRect, Engine::FieldRequired)
        .Field("selectionController", &T::selectionController, Engine::FieldRequired)
        .Field("center", &T::center, Engine::FieldRequired)
        .Field("rects", &T::rects)
        .Field("scrollIndex", &T::scrollIndex)
        .Field("highlightIndex", &T::highlightIndex);
}

namespace Meta {

bool ScrollViewController::isDragging = false;
MM_STATIC_RESET(ScrollViewController::isDragging);

namespace {
// The midpoint of two opposite corners is the centre whatever the rectangle's pivot is.
glm::vec3 WorldCentre(Engine::UI::RectTransform& rect) {
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);
    return (corners[0] + corners[2]) * 0.5f;
}
}  // namespace

void ScrollViewController::Initialize(const std::vector<Engine::Ref<Engine::UI::RectTransform>>& cards) {
    rects = cards;
    // One tween slot per card: HighlightItem uses the same index for rects and _sizeTweens, so the
    // two must stay equally long.
    _sizeTweens.assign(rects.size(), Engine::Tween());
    Engine::UI::ScrollRect* scroll = scrollRect.Get();
    Engine::UI::RectTransform* content = scroll ? scroll->content.Get() : nullptr;
    if (content) originalContentPosition = content->anchoredPosition;
    if (!rects.empty() && rects.front()) {
        originalItemSize = rects.front()->sizeDelta;
        increasedItemSize = originalItemSize * HighlightScale;
        rects.front()->sizeDelta = increasedItemSize;
    }
    // The first card has just grown, so the layout is rebuilt now; otherwise a MoveToItem right
    // after this would measure the old card positions.
    if (content) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    scrollIndex = highlightIndex = 0;
}

void ScrollViewController::HighlightItem(int index) {
    if (index < 0 || index >= static_cast<int>(rects.size())) return;
    auto resize = [this](int i, glm::vec2 size) {
        Engine::UI::RectTransform* rect = rects[static_cast<size_t>(i)].Get();
        if (!rect) return;
        // A card can be asked to shrink while still growing; without the kill both tweens would
        // write its sizeDelta.
        _sizeTweens[static_cast<size_t>(i)].Kill();
        Engine::Ref<Engine::UI::RectTransform> target(rect);
        _sizeTweens[static_cast<size_t>(i)] =
            Engine::DOTween::To([target] { return target ? target->sizeDelta : glm::vec2(0.0f); },
                                [target](glm::vec2 v) {
                                    if (Engine::UI::RectTransform* r = target.Get()) r->sizeDelta = v;
                                },
                                size, HighlightSeconds)
                .SetLink(this);
    };
    // Highlighting the current card again skips the shrink but still informs the controller, which
    // the first highlight of card 0 after Initialize depends on.
    if (highlightIndex != index) resize(highlightIndex, originalItemSize);
    resize(index, increasedItemSize);
    highlightIndex = index;
    if (SkinSelectionController* c = Engine::RequiredLink(selectionController, *this, "selectionController"))
        c->OnItemHighlighted(index);
}

// Distance from the first card's centre to this card's, in the content's own space, so the current
// scroll position cancels out. With centres at 150 and 550 it gives 400, and MoveToItem places the
// content 400 left of its rest position. The caller must have checked the index.
float ScrollViewController::ContentX(int index) const {
    Engine::UI::ScrollRect* scroll = scrollRect.Get();
    Engine::UI::RectTransform* content = scroll ? scroll->content.Get() : nullptr;
    Engine::UI::RectTransform* card = rects[static_cast<size_t>(index)].Get();
    Engine::UI::RectTransform* first = rects.front().Get();
    if (!content || !card || !first) return 0.0f;
    const glm::vec3 c = content->transform->InverseTransformPoint(WorldCentre(*card));
    const glm::vec3 f = content->transform->InverseTransformPoint(WorldCentre(*first));
    return c.x - f.x;
}

void ScrollViewController::MoveToItem(int index, float seconds) {
    if (index < 0 || index >= static_cast<int>(rects.size())) return;
    Engine::UI::ScrollRect* scroll = scrollRect.Get();
    Engine::UI::RectTransform* content = scroll ? scroll->content.Get() : nullptr;
    if (!content) return;
    // Leftover scroll inertia would otherwise keep moving the content against the new position.
    scroll->StopMovement();
    scrollIndex = index;
    const float x = originalContentPosition.x - ContentX(index);
    _moveTween.Kill();
    // The immediate path is used when opening the strip or focusing a tapped card; the old slide
    // is already killed, so it cannot overwrite this position.
    if (seconds <= 0.0f) {
        content->anchoredPosition.x = x;
        return;
    }
    Engine::Ref<Engine::UI::RectTransform> target(content);
    _moveTween = Engine::DOTween::To([target] { return target ? target->anchoredPosition.x : 0.0f; },
                                     [target](float v) {
                                         if (Engine::UI::RectTransform* r = target.Get())
                                             r->anchoredPosition.x = v;
                                     },
                                     x, seconds)
                     .SetEase(Engine::Ease::OutBack)
                     .SetLink(this);
}

int ScrollViewController::ClosestItem() const {
    Engine::UI::RectTransform* marker = center.Get();
    if (!marker || rects.empty()) return highlightIndex;
    const float mid = WorldCentre(*marker).x;
    int best = highlightIndex;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < rects.size(); ++i) {
        Engine::UI::RectTransform* rect = rects[i].Get();
        if (!rect) continue;
        const float d = std::abs(WorldCentre(*rect).x - mid);
        // The strict comparison keeps the earlier card on a tie, and a missing card is skipped. If
        // no card can be measured, the highlighted index is returned.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void ScrollViewController::OnBeginDrag(Engine::UI::PointerEventData&) {
    isDragging = true;
    // A slide still running from the last release would pull the strip away from the finger.
    _moveTween.Kill();
}

void ScrollViewController::OnDrag(Engine::UI::PointerEventData&) {
    isDragging = true;
    const int closest = ClosestItem();
    // Only a change of nearest card is passed on, so the size tweens are not restarted on each
    // drag event.
    if (closest != highlightIndex) HighlightItem(closest);
}

void ScrollViewController::OnEndDrag(Engine::UI::PointerEventData&) {
    MoveToItem(ClosestItem(), SnapSeconds);
    isDragging = false;
}

void ScrollViewController::OnDestroy() {
    // The flag is static and outlives this object, so destruction in the middle of a drag must
    // clear it.
    isDragging = false;
}

}  // namespace Meta
