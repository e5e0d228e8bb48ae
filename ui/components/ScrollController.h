#pragma once
// Scroll aids for a vertical list: it starts at the top, scrolls to a position or to an item, and can
// pop the list open after a delay.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class RectTransform;
class ScrollRect;
}  // namespace Engine::UI

namespace UI {

class ScrollController : public Engine::Component {
public:
    /// Seconds ScrollToItem takes.
    static constexpr float ScrollToItemSeconds = 0.3f;
    /// Seconds the list takes to grow back in AnimateItemOpen.
    static constexpr float OpenSeconds = 0.4f;

    /// The scroll view of the list.
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;
    /// Its content rectangle.
    Engine::Ref<Engine::UI::RectTransform> content;

    /// Tweens the vertical normalised position (1 top, 0 bottom) to `pos` in `duration` seconds.
    void ScrollToPos(float pos, float duration);
    /// Lays the list out, then moves the content so that `target` comes to where the content's pivot
    /// rests unscrolled (the top of a top-anchored list), in 0.3 s.
    void ScrollToItem(Engine::UI::RectTransform* target);
    /// Collapses the list's height to 0 and hides it; after `delay` seconds shows it and grows it back
    /// in 0.4 s (out-back), then jumps to the top when `scrollToTop`.
    void AnimateItemOpen(float delay, bool scrollToTop);

    void Start() override;

private:
    Engine::Tween _scrollTween;
};

}  // namespace UI
