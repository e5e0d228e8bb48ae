/*
 * Ties the main menu's visibility to this panel's show and hide hooks, and lets callers swap the
 * button row for a sub-panel.
 */
#include "ui/panels/CasualMenuPanel.h"

#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(UI::Panels::CasualMenuPanel, "CasualMenuPanel") {
    using T = UI::Panels::CasualMenuPanel;
    type.Base<UI::UIPanel>()
        .Field("mainMenu", &T::mainMenu)
        .Field("menuButtonLayout", &T::menuButtonLayout)
        .Field("upgradeResultPanel", &T::upgradeResultPanel);
}

namespace UI::Panels {

void CasualMenuPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    if (UIPanel* menu = mainMenu.Get()) menu->ShowPanel();
}

void CasualMenuPanel::OnHidePanel(bool faded) {
    // The menu fades even when this panel is hidden with `faded` false; the flag only reaches the
    // base hook.
    if (UIPanel* menu = mainMenu.Get()) menu->HidePanel(true);
    UIPanel::OnHidePanel(faded);
}

void CasualMenuPanel::ChangeMenuButtonState(bool isActive) {
    if (Engine::GameObject* row = menuButtonLayout.Get()) row->SetActive(!isActive);
}

}  // namespace UI::Panels
