#pragma once
// The snapping strip of skin cards, on the scroll view's object (it receives the same drags). While the
// finger drags, the card whose centre is nearest the `center` marker is highlighted (grown to 1.2 times
// its size over 0.1 s, the previous one shrunk back); when the drag ends the strip slides that card to
// the centre over 0.4 s (ease out-back).

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventData.h"

namespace Engine::UI {
class RectTransform;
class ScrollRect;
}  // namespace Engine::UI

namespace Meta {

class SkinSelectionController;

class ScrollViewController : public Engine::Component,
                             public Engine::UI::IBeginDragHandler,
                             public Engine::UI::IDragHandler,
                             public Engine::UI::IEndDragHandler {
public:
    /// Seconds a card takes to grow or shrink.
    static constexpr float HighlightSeconds = 0.1f;
    /// Seconds the strip takes to settle on a card after a drag.
    static constexpr float SnapSeconds = 0.4f;
    /// Size of the highlighted card relative to the others.
    static constexpr float HighlightScale = 1.2f;

    Engine::Ref<Engine::UI::ScrollRect> scrollRect;
    Engine::Ref<SkinSelectionController> selectionController;
    /// A marker at the strip's centre.
    Engine::Ref<Engine::UI::RectTransform> center;
    /// True while a finger drags the strip (the turntable ignores the finger then).
    static bool isDragging;
    /// The cards' rectangles, in strip order.
    std::vector<Engine::Ref<Engine::UI::RectTransform>> rects;
    glm::vec2 originalContentPosition{0.0f};
    glm::vec2 originalItemSize{0.0f};
    glm::vec2 increasedItemSize{0.0f};
    int scrollIndex = 0;
    int highlightIndex = 0;

    /// Collects the cards, remembers the strip's start and the card size, grows the first card.
    void Initialize(const std::vector<Engine::Ref<Engine::UI::RectTransform>>& cards);
    /// Grows card `index` and shrinks the previous one; tells the controller.
    void HighlightItem(int index);
    /// Slides the strip so card `index` is centred, over `seconds` (ease out-back; at once for 0).
    void MoveToItem(int index, float seconds);
    /// The card whose centre is horizontally nearest the marker (the first on ties).
    int ClosestItem() const;

    void OnBeginDrag(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnEndDrag(Engine::UI::PointerEventData& eventData) override;
    void OnDestroy() override;

private:
    float ContentX(int index) const;

    std::vector<Engine::Tween> _sizeTweens;
    Engine::Tween _moveTween;
};

}  // namespace Meta
