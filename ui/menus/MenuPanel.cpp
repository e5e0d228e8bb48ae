/*
 * Toggles the settings panel from the settings button that Awake wires, asking the panel itself
 * whether it is shown instead of keeping a flag here, because other code, such as the pause panel
 * on resume, can hide it too.
 */
#include "ui/menus/MenuPanel.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/RequiredLink.h"
#include "engine/ui/Button.h"
#include "ui/panels/SettingsPanel.h"

MM_REFLECT(UI::Panels::MenuPanel, "MenuPanel") {
    using T = UI::Panels::MenuPanel;
    type.Base<UI::UIPanel>()
        .Field("settingsButton", &T::settingsButton, Engine::FieldRequired)
        .Field("settingsPanel", &T::settingsPanel, Engine::FieldRequired);
}

namespace UI::Panels {

void MenuPanel::Awake() {
    if (Engine::UI::Button* b = Engine::RequiredLink(settingsButton, *this, "settingsButton"))
        b->onClick.Subscribe(this, &MenuPanel::ShowSettingsPanel);
}

void MenuPanel::ShowSettingsPanel() {
    SettingsPanel* settings = settingsPanel.Get();
    if (!settings) return;
    if (settings->IsShown()) {
        settings->HidePanel(true);
    } else {
        settings->ShowPanel();
    }
}

}  // namespace UI::Panels
