#pragma once
// The upgrade info panel of the arcade HUD, opened by the HUD's upgrade button: one tab per kind of
// receiver (the player, the sources and machines, the porters), each listing one row per kind of every
// grouped upgrade announced so far (bus ArcadeUpgradeUnlocked). Rows are made once per group and refreshed
// in place; they never disappear. Hidden, the panel draws nothing and takes no touches.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine::UI {
class Button;
class CanvasGroup;
class ScrollRect;
}  // namespace Engine::UI

namespace ArcadeIdle::Upgrade::Scripts {

class ArcadeInfoPanelItem;
class ArcadeUpgradeData;
class ArcadeUpgradeSubPanel;

class ArcadeInfoPanelController : public Engine::Component {
public:
    enum class UpgradeSubPanelType : int32_t { Player = 0, Producer = 1, Worker = 2 };

    /// Shows and hides the panel.
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    /// Hides the panel.
    Engine::Ref<Engine::UI::Button> quitButton;
    /// Shows the player tab.
    Engine::Ref<Engine::UI::Button> playerPanelButton;
    /// Shows the producer tab.
    Engine::Ref<Engine::UI::Button> producerPanelButton;
    /// Shows the worker tab.
    Engine::Ref<Engine::UI::Button> workerPanelButton;
    Engine::Ref<ArcadeUpgradeSubPanel> playerPanel;
    Engine::Ref<ArcadeUpgradeSubPanel> producerPanel;
    Engine::Ref<ArcadeUpgradeSubPanel> workerPanel;

    /// Interactable, opaque and taking touches; every tab scrolled to the top.
    void ShowPanel();
    /// Not interactable, transparent and letting touches through.
    void HidePanel();
    /// True while shown.
    bool IsShown() const { return _isShown; }
    /// The tab at the front.
    ArcadeUpgradeSubPanel* CurrentTab() const { return _current.Get(); }

    /// Wires the tab and quit buttons and starts hidden.
    void Awake() override;

private:
    void ShowTab(ArcadeUpgradeSubPanel* tab);
    std::vector<ArcadeUpgradeSubPanel*> Tabs() const;
    Engine::Ref<ArcadeUpgradeSubPanel> _current;
    bool _isShown = false;
};

/// One tab: the rows of the groups of its type, in the order they were announced.
class ArcadeUpgradeSubPanel : public Engine::Component {
public:
    using UpgradeSubPanelType = ArcadeInfoPanelController::UpgradeSubPanelType;
    /// Makes one row under the given parent (the row template).
    using RowFactory = std::function<ArcadeInfoPanelItem*(Engine::Transform& parent)>;

    /// The container of the rows.
    Engine::Ref<Engine::Transform> parent;
    /// The row template.
    RowFactory arcadeInfoPanelItem;
    /// The groups this tab lists.
    UpgradeSubPanelType panelType = UpgradeSubPanelType::Player;
    /// Scrolls the rows.
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;

    /// Builds the rows of the listed groups once.
    void Init();
    /// Lists a newly announced group of this tab (with its rows once they are built); a group already
    /// listed or of another tab is ignored.
    void AddUpgrade(const ArcadeUpgradeData* group);
    /// Brings the tab to the front (building the rows when not built).
    void ShowPanel();
    /// Makes one row per kind of each group of `groups`.
    void CreatePanelItems(const std::vector<const ArcadeUpgradeData*>& groups);
    /// Scrolls to the top.
    void ResetPanel();
    /// The groups listed.
    const std::vector<const ArcadeUpgradeData*>& Groups() const { return _data; }
    /// The rows made, in order.
    const std::vector<Engine::Ref<ArcadeInfoPanelItem>>& Rows() const { return _rows; }

    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<const ArcadeUpgradeData*> _data;
    std::vector<Engine::Ref<ArcadeInfoPanelItem>> _rows;
    bool _isInit = false;
};

}  // namespace ArcadeIdle::Upgrade::Scripts
