#include "runner/play/upgrades/UpgradePanel.h"

#include "engine/core/Random.h"
#include "engine/core/ReflectionBuilder.h"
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
    for (size_t i = 0; i < items.size() && i < upgradeData.items.size(); ++i)
        if (UpgradeItem* item = items[i].Get())
            item->Set(upgradeData.items[i], save ? save->GetLevel(static_cast<int>(i)) : 0);
}

void UpgradePanel::Spin() {
    if (IsSpinning() || items.empty()) return;
    if (Engine::UI::Button* b = upgradeButton.Get()) b->interactable = false;
    _spin = Engine::StartRoutine(this, Roulette());
}

void UpgradePanel::Highlight(int index) {
    _highlighted = index;
    for (size_t i = 0; i < items.size(); ++i)
        if (UpgradeItem* item = items[i].Get()) item->SetHighlighted(static_cast<int>(i) == index);
}

Engine::Routine UpgradePanel::Roulette() {
    const int count = static_cast<int>(items.size());
    int index = _highlighted;
    for (int step = 0; step < HighlightCount; ++step) {
        // A different item each step, so that the highlight is always seen to move.
        if (count <= 1) {
            index = 0;
        } else if (index < 0) {
            index = Engine::Random::Range(0, count);
        } else {
            const int next = Engine::Random::Range(0, count - 1);
            index = next >= index ? next + 1 : next;
        }
        Highlight(index);
        co_await Engine::WaitForSeconds{HighlightSeconds};
    }
    UpgradeItem* chosen = items[static_cast<size_t>(index)].Get();
    for (int blink = 0; blink < BlinkCount; ++blink) {
        if (chosen) chosen->SetHighlighted(false);
        co_await Engine::WaitForSeconds{BlinkOffSeconds};
        if (chosen) chosen->SetHighlighted(true);
        co_await Engine::WaitForSeconds{BlinkOnSeconds};
    }
    co_await Engine::WaitForSeconds{HoldSeconds};
    if (Engine::UI::Button* b = upgradeButton.Get()) b->interactable = true;
    if (UpgradeResultPanel* result = resultPanel.Get()) result->Show(index);
}

}  // namespace UI
