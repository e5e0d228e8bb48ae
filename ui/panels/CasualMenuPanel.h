#pragma once
// The panel of the Menu state. It carries the main menu (shown and hidden with it) and the row of menu
// buttons, which is shown only while no sub-panel has taken the screen.

#include "engine/core/GameObject.h"
#include "ui/UIPanel.h"

namespace UI::Panels {

class CasualMenuPanel : public UIPanel {
public:
    /// The main menu panel shown with this one (may be empty).
    Engine::Ref<UIPanel> mainMenu;
    /// The row of menu buttons.
    Engine::Ref<Engine::GameObject> menuButtonLayout;
    /// The panel that shows the result of a runner upgrade.
    Engine::Ref<Engine::GameObject> upgradeResultPanel;

    /// Shows this panel, then the main menu.
    void OnShowPanel() override;
    /// Hides the main menu (faded), then this panel.
    void OnHidePanel(bool faded) override;
    /// Shows the menu button row only when `isActive` is false (a sub-panel is not active).
    void ChangeMenuButtonState(bool isActive);
};

}  // namespace UI::Panels
