#pragma once
// The bottom menu: five tabs (shop, inventory, menu, upgrade, event) over the main menu and its two
// side panels. Selecting the menu, upgrade or inventory tab slides the active panel out and the tab's
// panel in, the direction given by the panels' `order` (a higher order enters from the right); the
// shop and event tabs only change the selection, their features open their own screens. A highlight
// (`pivot`) slides under the selected tab. The main menu is selected on the first frame.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/FlowContracts.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class RectTransform;
}

namespace UI {

class BottomMenuButton;
class MainMenu;

class BottomMenuController : public Game::BottomMenuControllerBase {
public:
    /// The bottom menu's tabs, by their stored number.
    enum class PanelType : int { Shop = 0, Inventory = 1, MainMenu = 2, Upgrade = 3, Event = 4 };

    /// Raised after a tab was selected, with that tab.
    Engine::Event<PanelType> OnPanelActivated;
    Engine::Ref<MainMenu> mainMenu;
    Engine::Ref<UIPanel> inventoryPanel;
    Engine::Ref<UIPanel> upgradePanel;
    Engine::Ref<BottomMenuButton> shopButton;
    Engine::Ref<BottomMenuButton> inventoryButton;
    Engine::Ref<BottomMenuButton> menuButton;
    Engine::Ref<BottomMenuButton> upgradeButton;
    Engine::Ref<BottomMenuButton> eventButton;
    /// The highlight under the selected tab.
    Engine::Ref<Engine::UI::RectTransform> pivot;

    void OnClickShopButton();
    void OnClickInventoryButton();
    void OnClickMenuButton();
    void OnClickUpgradeButton();
    void OnClickEventButton();
    /// Animates `show` to selected, every other tab to unselected, and slides the pivot under it.
    void ShowButton(BottomMenuButton* show);
    /// The same, at once.
    void ShowButtonStatic(BottomMenuButton* show);
    /// Slides `oldPanel` out and `newPanel` in (nothing when their orders are equal). The old panel
    /// stays active, off screen.
    void ChangePanel(UIPanel* oldPanel, UIPanel* newPanel);
    /// Makes the pivot a child of `show`, stretched over it, and moves it to x 0 in `duration`.
    void SetPivotPosition(BottomMenuButton* show, float duration);
    /// Takes the bottom menu out of use: the main menu is shown and the pivot hidden.
    void DisablePanel() override;

    /// The panel the selected tab shows (the main menu after start).
    UIPanel* ActivePanel() const { return _activePanel.Get(); }

    void Awake() override;
    void Start() override;

private:
    void RegisterButtons();
    void SelectPanelTab(BottomMenuButton* tab, UIPanel* panel, PanelType type);

    std::vector<Engine::Ref<BottomMenuButton>> _buttons;
    std::vector<Engine::Ref<UIPanel>> _panels;
    Engine::Ref<UIPanel> _activePanel;
    bool _wired = false;
    Engine::Tween _pivotTween;
};

}  // namespace UI
