/*
 * Picks a random item by laying a whole spin out on one tween sequence in advance. Spin draws all
 * the steps at once and schedules them as callbacks; Highlight, SetItemHighlighted and Finish then
 * run from the sequence. Finish frees the button and hands the chosen index to the result panel,
 * which raises the level. _spinning is set from Spin to Finish and blocks a second spin in
 * between.
 */
#include "runner/play/upgrades/UpgradePanel.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "runner/play/upgrades/UpgradeItem.h"
#include "runner/play/upgrades/UpgradeResultPanel.h"
#include "runner/play/upgrades/UpgradeSaveData.h"

MM_REFLECT(UI::UpgradePanel, "UpgradePanel") {
    using T = UI::UpgradePanel;
    type.Base<UI::UIPanel>()
        .Field("upgradeButton", &T::upgradeButton)
        .Field("items", &T::items)
        .Field("resultPanel", &T::resultPanel)
        .Field("saveData", &T::saveData);
}

namespace UI {

void UpgradePanel::Awake() {
    if (Engine::UI::Button* b = upgradeButton.Get()) b->onClick.Subscribe(this, &UpgradePanel::Spin);
    RefreshItems();
}

void UpgradePanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    RefreshItems();
}

void UpgradePanel::RefreshItems() {
    const UpgradeSaveData* save = saveData.Get();
    // Stops at the shorter of the two lists, and shows level 0 when there is no save data.
    for (size_t i = 0; i < items.size() && i < upgradeData.items.size(); ++i)
        if (UpgradeItem* item = items[i].Get())
            item->Set(upgradeData.items[i], save ? save->GetLevel(static_cast<int>(i)) : 0);
}

void UpgradePanel::Spin() {
    if (_spinning || items.empty()) return;
    _spinning = true;
    if (Engine::UI::Button* b = upgradeButton.Get()) b->interactable = false;
    const int count = static_cast<int>(items.size());
    _spin = Engine::DOTween::Sequence(this);
    float at = 0.0f;
    // Starting from the item left highlighted by the last spin makes the first step of a new spin
    // move as well.
    int index = _highlighted;
    for (int step = 0; step < HighlightCount; ++step) {
        // A different item each step, so that the highlight is always seen to move.
        if (count <= 1) {
            index = 0;
        } else if (index < 0 || index >= count) {
            index = GetWorld().random.Range(0, count);
        } else {
            // Draws from one item fewer and steps over the current one, which keeps the others
            // equally likely. With 6 items and index 2 the draw is 0 to 4: 1 stays 1, 2 becomes 3
            // and 4 becomes 5.
            const int next = GetWorld().random.Range(0, count - 1);
            index = next >= index ? next + 1 : next;
        }
        // `index` is captured by value, so each callback keeps the item drawn for its own step
        // although the next pass changes the variable.
        _spin.InsertCallback(at, [this, index] { Highlight(index); });
        at += HighlightSeconds;
    }
    for (int blink = 0; blink < BlinkCount; ++blink) {
        _spin.InsertCallback(at, [this, index] { SetItemHighlighted(index, false); });
        at += BlinkOffSeconds;
        _spin.InsertCallback(at, [this, index] { SetItemHighlighted(index, true); });
        at += BlinkOnSeconds;
    }
    // The highlights take 16 × 0.17 = 2.72 s and the blinks 4 × 0.24 = 0.96 s, so `at` is 3.68
    // here and the hold puts Finish at 4.18 s.
    at += HoldSeconds;
    _spin.InsertCallback(at, [this, index] { Finish(index); });
}

void UpgradePanel::Highlight(int index) {
    _highlighted = index;
    for (size_t i = 0; i < items.size(); ++i)
        if (UpgradeItem* item = items[i].Get()) item->SetHighlighted(static_cast<int>(i) == index);
}

void UpgradePanel::SetItemHighlighted(int index, bool highlighted) {
    if (index >= 0 && index < static_cast<int>(items.size()))
        if (UpgradeItem* item = items[static_cast<size_t>(index)].Get()) item->SetHighlighted(highlighted);
}

void UpgradePanel::Finish(int index) {
    _spinning = false;
    if (Engine::UI::Button* b = upgradeButton.Get()) b->interactable = true;
    if (UpgradeResultPanel* result = resultPanel.Get()) result->Show(index);
}

}  // namespace UI
