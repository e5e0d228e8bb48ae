#pragma once
// The menu's top layer: the settings button, which opens the settings panel or closes it when open.

#include "engine/core/Object.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
}

namespace UI::Panels {

class SettingsPanel;

class MenuPanel : public UIPanel {
public:
    Engine::Ref<Engine::UI::Button> settingsButton;
    Engine::Ref<SettingsPanel> settingsPanel;

    /// Hides the settings panel (faded) when it is shown, otherwise shows it.
    void ShowSettingsPanel();

    void Awake() override;
};

}  // namespace UI::Panels
