/*
 * Shows one mask upgrade row and passes its tap on as an event carrying the upgrade type; the
 * purchase itself is decided by whoever subscribes. Set writes the texts and the button state, and
 * widgets that are not assigned are skipped.
 */
#include "runner/play/upgrades/UpgradeButton.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/BigNumberConverter.h"

MM_REFLECT(UI::UpgradeButton, "UpgradeButton") {
    using T = UI::UpgradeButton;
    type.Base<Engine::Component>()
        .Field("button", &T::button)
        .Field("nameText", &T::nameText)
        .Field("levelText", &T::levelText)
        .Field("priceText", &T::priceText)
        .Field("upgradeType", &T::upgradeType);
}

namespace UI {

void UpgradeButton::Awake() {
    // The type is read when the tap comes, so a later Set changes what `clicked` reports.
    if (Engine::UI::Button* b = button.Get())
        b->onClick.Subscribe([this] { clicked.Raise(upgradeType); }, this);
}

void UpgradeButton::Set(Game::MaskUpgradeType type, const std::string& name, int level, float price,
                        bool affordable) {
    upgradeType = type;
    if (Engine::UI::Text* t = nameText.Get()) t->text = name;
    // Levels count from 0 in storage and from 1 on screen: level 0 reads "LV. 1".
    if (Engine::UI::Text* t = levelText.Get()) t->text = "LV. " + std::to_string(level + 1);
    if (Engine::UI::Text* t = priceText.Get())
        t->text =
            price < 0.0f ? std::string("MAX") : Tools::BigNumberConverter::ConvertBigNumber(price, "$", "");
    if (Engine::UI::Button* b = button.Get()) b->interactable = price >= 0.0f && affordable;
}

}  // namespace UI
