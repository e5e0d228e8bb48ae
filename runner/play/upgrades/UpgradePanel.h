#pragma once
// The roulette upgrade panel of the bottom menu's upgrade tab. Its spin button runs the roulette: 16
// highlights of random items (each a different item from the one before), 0.17 s each; the last one
// blinks four times (0.12 s off, 0.12 s on); after a 0.5 s hold the result panel opens with that item,
// which raises its saved level by one. The button takes no taps while the roulette runs. Item levels
// live in UpgradeSaveData and are read by nothing else in the game.

#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "runner/play/upgrades/UpgradeData.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
}

namespace UI {

class UpgradeItem;
class UpgradeResultPanel;
class UpgradeSaveData;

class UpgradePanel : public UIPanel {
public:
    static constexpr int HighlightCount = 16;
    static constexpr float HighlightSeconds = 0.17f;
    static constexpr int BlinkCount = 4;
    static constexpr float BlinkOffSeconds = 0.12f;
    static constexpr float BlinkOnSeconds = 0.12f;
    static constexpr float HoldSeconds = 0.5f;

    /// Starts the roulette.
    Engine::Ref<Engine::UI::Button> upgradeButton;
    /// One per entry of `upgradeData`, in its order.
    std::vector<Engine::Ref<UpgradeItem>> items;
    Engine::Ref<UpgradeResultPanel> resultPanel;
    Engine::Ref<UpgradeSaveData> saveData;
    UpgradeData upgradeData;

    /// Runs the roulette (see the header comment); nothing while one runs or without items.
    void Spin();
    /// True while the roulette runs.
    bool IsSpinning() const { return _spinning; }
    /// Shows every item at its saved level.
    void RefreshItems();
    /// The item the roulette points at (-1 before the first spin).
    int HighlightedIndex() const { return _highlighted; }

    void Awake() override;
    void OnShowPanel() override;

private:
    void Highlight(int index);
    void SetItemHighlighted(int index, bool highlighted);
    void Finish(int index);

    // The roulette's timeline; the times are laid out from its start, so frame steps never add up.
    Engine::Sequence _spin;
    bool _spinning = false;
    int _highlighted = -1;
};

}  // namespace UI
