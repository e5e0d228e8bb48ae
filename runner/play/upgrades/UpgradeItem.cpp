/*
 * Writes one item's look, level and value into its cell and switches the cell's highlight. It
 * keeps no copy of the item or the level, so Set must be called again after a level changes.
 */
#include "runner/play/upgrades/UpgradeItem.h"

#include <string>

#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "runner/play/upgrades/UpgradeData.h"
#include "ui/Icons.h"

MM_REFLECT(UI::UpgradeItem, "UpgradeItem") {
    using T = UI::UpgradeItem;
    type.Base<Engine::Component>()
        .Field("icon", &T::icon)
        .Field("iconText", &T::iconText)
        .Field("nameText", &T::nameText)
        .Field("levelText", &T::levelText)
        .Field("valueText", &T::valueText)
        .Field("highlight", &T::highlight);
}

namespace UI {

void UpgradeItem::Set(const UpgradeDataItem& item, int level) {
    if (Engine::UI::Image* i = icon.Get()) i->color = item.color;
    Icons::ShowOnGlyph(GetWorld(), iconText.Get(), item.icon);
    if (Engine::UI::Text* t = nameText.Get()) t->text = item.name;
    // The label counts from 1 while the value formula counts from 0, so level 0 reads "LV. 1"
    // beside the plain startValue.
    if (Engine::UI::Text* t = levelText.Get()) t->text = "LV. " + std::to_string(level + 1);
    if (Engine::UI::Text* t = valueText.Get()) t->text = item.ValueText(level);
}

void UpgradeItem::SetHighlighted(bool highlighted) {
    if (Engine::GameObject* h = highlight.Get()) h->SetActive(highlighted);
}

// The highlight object's own active flag is the only record of this state; without a highlight
// object the answer is false.
bool UpgradeItem::IsHighlighted() const {
    const Engine::GameObject* h = highlight.Get();
    return h && h->ActiveSelf();
}

}  // namespace UI
