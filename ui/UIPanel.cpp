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
    // Interactive before its controls switch on: they take their look (not the greyed one of a hidden
    // panel) on the frame they first show.
    SetInteractions();
    gameObject->SetActive(true);
}

void UIPanel::SetInteractions() {
    Engine::UI::CanvasGroup* group = GetCanvasGroup();
    group->interactable = true;
    group->blocksRaycasts = true;
}

void UIPanel::MovePanel(UIMoveDirection direction) {
    Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(*gameObject);
    // The slide is kept in whole widths of the parent, on the anchors: a panel that ends off screen stays
    // one screen to the side whatever shape the screen takes later.
    float from = 0.0f, to = 0.0f;
    switch (direction) {
        case UIMoveDirection::LeftIn:
            from = 1.0f;
            break;
        case UIMoveDirection::RightIn:
            from = -1.0f;
            break;
        case UIMoveDirection::LeftOut:
            to = 1.0f;
            break;
        case UIMoveDirection::RightOut:
            to = -1.0f;
            break;
    }
    _moveTween.Kill();
    rect->anchorMin.x -= _slide;
    rect->anchorMax.x -= _slide;
    _slide = 0.0f;
    rect->SetAnchoredPosition({0.0f, 0.0f});
    SetSlide(from);
    Engine::Ref<UIPanel> self(this);
    _moveTween = Engine::DOTween::To([self] { return self ? self->_slide : 0.0f; },
                                     [self](float x) {
                                         if (UIPanel* p = self.Get()) p->SetSlide(x);
                                     },
                                     to, MoveDuration)
                     .SetLink(this)
                     .SetTarget(rect);
}

void UIPanel::SetSlide(float widths) {
    Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(*gameObject);
    rect->anchorMin.x += widths - _slide;
    rect->anchorMax.x += widths - _slide;
    _slide = widths;
}

}  // namespace UI
