/*
 * Gives a panel its shown flag, its show and hide steps, and a sideways slide. ShowPanel and
 * HidePanel set the flag, run the matching hook and then raise the event, so listeners see the
 * finished state. The hooks switch the object's activity and its canvas group's input together.
 */
#include "ui/UIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

MM_REFLECT(UI::UIPanel, "UIPanel") {
    type.Base<Engine::Component>().Field("order", &UI::UIPanel::order);
}

namespace UI {

Engine::UI::CanvasGroup* UIPanel::GetCanvasGroup() {
    // The cached group is used while it exists; otherwise it is looked up on the object, and added
    // if there is none.
    if (Engine::UI::CanvasGroup* group = _canvasGroup.Get()) return group;
    Engine::UI::CanvasGroup* group = gameObject->GetComponent<Engine::UI::CanvasGroup>();
    if (!group) group = gameObject->AddComponent<Engine::UI::CanvasGroup>();
    _canvasGroup = group;
    return group;
}

void UIPanel::ShowPanel() {
    _isShown = true;
    OnShowPanel();
    OnPanelShown.Raise();
}

void UIPanel::HidePanel(bool faded) {
    _isShown = false;
    OnHidePanel(faded);
    OnPanelHidden.Raise();
}

// This base version hides at once and ignores the fade flag.
void UIPanel::OnHidePanel(bool) {
    Engine::UI::CanvasGroup* group = GetCanvasGroup();
    group->interactable = false;
    group->blocksRaycasts = false;
    gameObject->SetActive(false);
}

void UIPanel::OnShowPanel() {
    gameObject->SetActive(true);
    SetInteractions();
}

void UIPanel::SetInteractions() {
    Engine::UI::CanvasGroup* group = GetCanvasGroup();
    group->interactable = true;
    group->blocksRaycasts = true;
}

// With a width of 1080, LeftIn slides x from 1080 to 0 and LeftOut from 0 to 1080; the Right pair
// uses -1080. Y is held at 0.
void UIPanel::MovePanel(UIMoveDirection direction) {
    Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(*gameObject);
    const float width = rect->Size().x;
    float from = 0.0f, to = 0.0f;
    switch (direction) {
        case UIMoveDirection::LeftIn:
            from = width;
            break;
        case UIMoveDirection::RightIn:
            from = -width;
            break;
        case UIMoveDirection::LeftOut:
            to = width;
            break;
        case UIMoveDirection::RightOut:
            to = -width;
            break;
    }
    // Stops an unfinished slide first, or two tweens would both write the position.
    _moveTween.Kill();
    rect->SetAnchoredPosition({from, 0.0f});
    Engine::Ref<Engine::UI::RectTransform> target(rect);
    _moveTween = Engine::DOTween::To([target] { return target ? target->anchoredPosition.x : 0.0f; },
                                     [target](float x) {
                                         if (Engine::UI::RectTransform* r = target.Get())
                                             r->SetAnchoredPosition({x, 0.0f});
                                     },
                                     to, MoveDuration)
                     .SetLink(this)
                     .SetTarget(rect);
}

}  // namespace UI
