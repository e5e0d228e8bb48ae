/*
 * Applies the outcome of a spin and then shows it. Show reaches the items and the save data
 * through the upgrade panel, raises the level, and fills the widgets from the old and the new
 * level. The upgrade is therefore already stored when the panel opens, and the continue button
 * only hides it.
 */
#include "runner/play/upgrades/UpgradeResultPanel.h"

#include "ui/Icons.h"

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "runner/play/upgrades/UpgradePanel.h"
#include "runner/play/upgrades/UpgradeSaveData.h"

MM_REFLECT(UI::UpgradeResultPanel, "UpgradeResultPanel") {
    using T = UI::UpgradeResultPanel;
    type.Base<UI::UIPanel>()
        .Field("icon", &T::icon)
        .Field("iconText", &T::iconText)
        .Field("nameText", &T::nameText)
        .Field("oldValueText", &T::oldValueText)
        .Field("newValueText", &T::newValueText)
        .Field("continueButton", &T::continueButton)
        .Field("upgradePanel", &T::upgradePanel);
}

namespace UI {

void UpgradeResultPanel::Awake() {
    if (Engine::UI::Button* b = continueButton.Get())
        b->onClick.Subscribe([this] { HidePanel(false); }, this);
}

void UpgradeResultPanel::Show(int index) {
    UpgradePanel* panel = upgradePanel.Get();
    UpgradeSaveData* save = panel ? panel->saveData.Get() : nullptr;
    // The item list bounds the index, not the saved list, since the saved list may be shorter and
    // grows on demand.
    if (!panel || !save || index < 0 || index >= static_cast<int>(panel->upgradeData.items.size())) {
        Engine::Log::Error("UpgradeResultPanel: no upgrade item ", index, " to raise");
        return;
    }
    const UpgradeDataItem& item = panel->upgradeData.items[static_cast<size_t>(index)];
    // Must be read before IncreaseLevel, or both texts would show the new value. With startValue
    // 10 and increaseRate 5, going from level 0 to 1 shows 10 and 15.
    const int oldLevel = save->GetLevel(index);
    const int newLevel = save->IncreaseLevel(index);
    if (Engine::UI::Image* i = icon.Get()) i->color = item.color;
    Icons::ShowOnGlyph(GetWorld(), iconText.Get(), item.icon);
    if (Engine::UI::Text* t = nameText.Get()) t->text = item.name;
    if (Engine::UI::Text* t = oldValueText.Get()) t->text = item.ValueText(oldLevel);
    if (Engine::UI::Text* t = newValueText.Get()) t->text = item.ValueText(newLevel);
    // The roulette's cells keep the texts of their last refresh, so without this they would still
    // show the old level.
    panel->RefreshItems();
    ShowPanel();
}

}  // namespace UI
