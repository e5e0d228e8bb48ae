/*
 * Moves a list through one of two values: ScrollToPos drives the scroll rect's normalised
 * position, ScrollToItem the content's anchored position. Both keep their tween in _scrollTween
 * and kill the previous one first, so the latest request wins. AnimateItemOpen is separate: it
 * scales this component's own object through a delayed call. The scroll tweens hold Refs and check
 * them on each use, because the target may go away while they run.
 */
#include "ui/components/ScrollController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

MM_REFLECT(UI::ScrollController, "ScrollController") {
    type.Base<Engine::Component>()
        .Field("scrollRect", &UI::ScrollController::scrollRect)
        .Field("content", &UI::ScrollController::content);
}

namespace UI {

void ScrollController::Start() {
    if (Engine::UI::ScrollRect* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
}

void ScrollController::ScrollToPos(float pos, float duration) {
    Engine::UI::ScrollRect* scroll = scrollRect.Get();
    if (!scroll) {
        Engine::Log::Error("ScrollController '", gameObject->Path(), "': scrollRect is not set");
        return;
    }
    Engine::Ref<Engine::UI::ScrollRect> target(scroll);
    _scrollTween.Kill();
    _scrollTween =
        Engine::DOTween::To([target] { return target ? target->VerticalNormalizedPosition() : 0.0f; },
                            [target](float v) {
                                if (Engine::UI::ScrollRect* s = target.Get())
                                    s->SetVerticalNormalizedPosition(v);
                            },
                            pos, duration)
            .SetLink(this);
}

void ScrollController::ScrollToItem(Engine::UI::RectTransform* target) {
    Engine::UI::ScrollRect* scroll = scrollRect.Get();
    Engine::UI::RectTransform* list = content.Get();
    if (!scroll || !list || !target) {
        Engine::Log::Error("ScrollController '", gameObject->Path(),
                           "': ScrollToItem needs scrollRect, content and a target");
        return;
    }
    // The positions read below are only right after layout, so the list is laid out now and the
    // target's hierarchy is synced after that.
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*list);
    target->SyncHierarchy();
    Engine::Transform* view = scroll->transform;
    const float contentY = view->InverseTransformPoint(list->transform->Position()).y;
    const float targetY = view->InverseTransformPoint(target->transform->Position()).y;
    // Both points shift together when the list scrolls, so their difference does not depend on the
    // current scroll. With the content's pivot at 300 and the target at -150, endY is 450, which
    // puts the content 450 above its unscrolled place.
    const float endY = contentY - targetY;
    // Leftover scroll inertia would pull against the tween.
    scroll->StopMovement();
    Engine::Ref<Engine::UI::RectTransform> moved(list);
    _scrollTween.Kill();
    _scrollTween = Engine::DOTween::To([moved] { return moved ? moved->anchoredPosition.y : 0.0f; },
                                       [moved](float y) {
                                           if (Engine::UI::RectTransform* r = moved.Get())
                                               r->SetAnchoredPosition({r->anchoredPosition.x, y});
                                       },
                                       endY, ScrollToItemSeconds)
                       .SetLink(this);
}

void ScrollController::AnimateItemOpen(float delay, bool scrollToTop) {
    // The scale at the time of the call is what the list grows back to, so call this while it has
    // its full size.
    const glm::vec3 full = transform->LocalScale();
    const glm::vec3 collapsed{full.x, 0.0f, full.z};
    Engine::DOKill(transform);
    transform->SetLocalScale(collapsed);
    gameObject->SetActive(false);
    Engine::GameObject* list = gameObject;
    Engine::Ref<ScrollController> self(this);
    // Bound to the component, which lives on while its object is inactive.
    Engine::DOVirtual::DelayedCall(
        delay,
        [self, list, full, scrollToTop] {
            ScrollController* controller = self.Get();
            // `list` is used only past this check: while the component is alive, so is the object
            // that owns it.
            if (!controller) return;
            list->SetActive(true);
            Engine::DOScale(list->transform, full, OpenSeconds)
                .SetEase(Engine::Ease::OutBack)
                .OnComplete([self, scrollToTop] {
                    ScrollController* c = self.Get();
                    if (!c || !scrollToTop) return;
                    if (Engine::UI::ScrollRect* scroll = c->scrollRect.Get())
                        scroll->SetVerticalNormalizedPosition(1.0f);
                });
        },
        this);
}

}  // namespace UI
