/*
 * Turns clicks on five tabs into a selection, a panel change and an OnPanelActivated event.
 * RegisterButtons ties each tab's button to its handler; the handlers go through ShowButton, which
 * animates the tabs and the pivot, and three of them go through SelectPanelTab, which also swaps
 * panels. _activePanel remembers which panel to slide out next, and it must be replaced only after
 * ChangePanel has used the old one. Start sets the first selection without animation.
 */
#include "ui/menus/BottomMenuController.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/RequiredLink.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/audio/ExtensionMethod.h"
#include "ui/menus/BottomMenuButton.h"
#include "ui/menus/MainMenu.h"

MM_REFLECT(UI::BottomMenuController, "BottomMenuController") {
    using T = UI::BottomMenuController;
    type.Base<Engine::Component>()
        .Field("mainMenu", &T::mainMenu, Engine::FieldRequired)
        .Field("inventoryPanel", &T::inventoryPanel, Engine::FieldRequired)
        .Field("upgradePanel", &T::upgradePanel, Engine::FieldRequired)
        .Field("shopButton", &T::shopButton, Engine::FieldRequired)
        .Field("inventoryButton", &T::inventoryButton, Engine::FieldRequired)
        .Field("menuButton", &T::menuButton, Engine::FieldRequired)
        .Field("upgradeButton", &T::upgradeButton, Engine::FieldRequired)
        .Field("eventButton", &T::eventButton, Engine::FieldRequired)
        .Field("pivot", &T::pivot, Engine::FieldRequired);
}

namespace UI {

void BottomMenuController::Awake() {
    RegisterButtons();
}

void BottomMenuController::RegisterButtons() {
    // Awake and DisablePanel both call this, in whichever order; without the guard a second pass
    // would subscribe the handlers again and one click would run twice.
    if (_wired) return;
    _wired = true;
    _buttons = {shopButton, inventoryButton, menuButton, upgradeButton, eventButton};
    _panels = {Engine::Ref<UIPanel>(mainMenu.Get()), upgradePanel, inventoryPanel};
    using Handler = void (BottomMenuController::*)();
    // Paired with _buttons by index, so both lists must keep the same order.
    const Handler handlers[] = {
        &BottomMenuController::OnClickShopButton, &BottomMenuController::OnClickInventoryButton,
        &BottomMenuController::OnClickMenuButton, &BottomMenuController::OnClickUpgradeButton,
        &BottomMenuController::OnClickEventButton};
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        BottomMenuButton* tab = _buttons[i].Get();
        Engine::UI::Button* button = tab ? tab->button.Get() : nullptr;
        // A missing tab or button is passed over but keeps its place in _buttons, so the later
        // indexes still match their handlers.
        if (!button) continue;
        button->onClick.Subscribe(this, handlers[i]);
        ExtensionMethod::PlayButtonClickSound(button);
    }
}

void BottomMenuController::Start() {
    ShowButtonStatic(menuButton.Get());
    if (MainMenu* menu = Engine::RequiredLink(mainMenu, *this, "mainMenu")) menu->ShowPanel();
    // Set here so that the first tab click has a panel to slide out.
    _activePanel = mainMenu.Get();
    OnPanelActivated.Raise(PanelType::MainMenu);
}

// _activePanel is left alone here and in OnClickEventButton. Going from menu to shop to inventory
// therefore still slides the main menu out.
void BottomMenuController::OnClickShopButton() {
    ShowButton(shopButton.Get());
    OnPanelActivated.Raise(PanelType::Shop);
}

void BottomMenuController::OnClickEventButton() {
    ShowButton(eventButton.Get());
    OnPanelActivated.Raise(PanelType::Event);
}

void BottomMenuController::OnClickInventoryButton() {
    SelectPanelTab(inventoryButton.Get(), inventoryPanel.Get(), PanelType::Inventory);
}

void BottomMenuController::OnClickMenuButton() {
    SelectPanelTab(menuButton.Get(), mainMenu.Get(), PanelType::MainMenu);
}

void BottomMenuController::OnClickUpgradeButton() {
    SelectPanelTab(upgradeButton.Get(), upgradePanel.Get(), PanelType::Upgrade);
}

void BottomMenuController::SelectPanelTab(BottomMenuButton* tab, UIPanel* panel, PanelType type) {
    ShowButton(tab);
    // Without a panel the tab is still selected and the event still raised, and the previous panel
    // stays the active one.
    if (panel) {
        panel->ShowPanel();
        if (UIPanel* active = _activePanel.Get()) ChangePanel(active, panel);
        _activePanel = panel;
    }
    OnPanelActivated.Raise(type);
}

void BottomMenuController::ChangePanel(UIPanel* oldPanel, UIPanel* newPanel) {
    // Equal orders also cover a click on the tab whose panel is already active, where old and new
    // are the same panel.
    if (!oldPanel || !newPanel || oldPanel->order == newPanel->order) return;
    if (newPanel->order > oldPanel->order) {
        oldPanel->MovePanel(UIMoveDirection::RightOut);
        newPanel->MovePanel(UIMoveDirection::LeftIn);
    } else {
        oldPanel->MovePanel(UIMoveDirection::LeftOut);
        newPanel->MovePanel(UIMoveDirection::RightIn);
    }
}

void BottomMenuController::ShowButton(BottomMenuButton* show) {
    for (const auto& ref : _buttons)
        if (BottomMenuButton* tab = ref.Get(); tab && tab != show) tab->Hide();
    // Passing null deselects every tab and leaves the pivot where it is.
    if (!show) return;
    show->Show();
    // Uses the tab's own duration, so the highlight arrives as the tab reaches its full width.
    SetPivotPosition(show, show->transitionDuration);
}

void BottomMenuController::ShowButtonStatic(BottomMenuButton* show) {
    for (const auto& ref : _buttons)
        if (BottomMenuButton* tab = ref.Get(); tab && tab != show) tab->HideStatic();
    if (!show) return;
    show->ShowStatic();
    // A duration of 0 makes SetPivotPosition place the pivot at once, without a tween.
    SetPivotPosition(show, 0.0f);
}

void BottomMenuController::SetPivotPosition(BottomMenuButton* show, float duration) {
    Engine::UI::RectTransform* rect = pivot.Get();
    if (!rect || !show) return;
    // Stops a slide still in progress, which would otherwise keep writing x after the pivot has
    // changed parent. DOKill also ends other tweens that have this transform as their target.
    _pivotTween.Kill();
    Engine::DOKill(rect->transform);
    // The tabs are siblings in the bar, so the highlight keeps its place by carrying over the distance
    // between the old tab and the new one, then slides onto the new tab.
    float x = 0.0f;
    // With the old tab at x 100, the pivot at 0 in it and the new tab at 400, x is -300: seen from
    // the new tab, the pivot is still on the old one. If the tabs have different parents x stays 0
    // and there is no slide.
    if (Engine::Transform* oldParent = rect->transform->Parent(); oldParent && oldParent != show->transform) {
        Engine::UI::RectTransform* oldTab = Engine::UI::RectTransform::Of(*oldParent->gameObject);
        Engine::UI::RectTransform* newTab = Engine::UI::RectTransform::Of(*show->gameObject);
        if (oldTab->ParentRect() == newTab->ParentRect())
            x = oldTab->anchoredPosition.x + rect->anchoredPosition.x - newTab->anchoredPosition.x;
    } else if (oldParent == show->transform) {
        // The same tab was selected again, perhaps in mid-slide, so the pivot goes on from where
        // it is.
        x = rect->anchoredPosition.x;
    }
    // x had to be worked out before this, as it depends on the old parent.
    rect->transform->SetParent(show->transform, false);
    // First among the siblings, the highlight is drawn behind the tab's icon and label.
    rect->transform->SetAsFirstSibling();
    rect->StretchToParent();
    rect->SetAnchoredPosition({x, 0.0f});
    if (duration <= 0.0f) {
        rect->SetAnchoredPosition({0.0f, 0.0f});
        return;
    }
    // The lambdas hold this Ref rather than the raw pointer, so a step after the pivot is
    // destroyed does nothing.
    Engine::Ref<Engine::UI::RectTransform> target(rect);
    // The getter supplies the start, the x set above, and the tween takes it to 0, centred on the
    // new tab.
    _pivotTween = Engine::DOTween::To([target] { return target ? target->anchoredPosition.x : 0.0f; },
                                      [target](float value) {
                                          if (Engine::UI::RectTransform* r = target.Get())
                                              r->SetAnchoredPosition({value, 0.0f});
                                      },
                                      0.0f, duration)
                      .SetLink(this)
                      .SetTarget(rect->transform);
}

void BottomMenuController::DisablePanel() {
    // Makes sure the tabs are wired even if this is called before Awake.
    RegisterButtons();
    if (MainMenu* menu = Engine::RequiredLink(mainMenu, *this, "mainMenu")) menu->ShowPanel();
    _activePanel = mainMenu.Get();
    if (Engine::UI::RectTransform* rect = Engine::RequiredLink(pivot, *this, "pivot"))
        rect->gameObject->SetActive(false);
}

}  // namespace UI
