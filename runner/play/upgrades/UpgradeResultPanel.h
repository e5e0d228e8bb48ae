#pragma once
// The result of a roulette spin: Show(index) raises that item's saved level by one at once and shows
// its name with the old and the new value (the item's startValue + increaseRate × level between its
// prefix and postfix). The continue button closes it.

#include "engine/core/Object.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace UI {

class UpgradePanel;

class UpgradeResultPanel : public UIPanel {
public:
    Engine::Ref<Engine::UI::Image> icon;
    Engine::Ref<Engine::UI::Text> iconText;
    Engine::Ref<Engine::UI::Text> nameText;
    Engine::Ref<Engine::UI::Text> oldValueText;
    Engine::Ref<Engine::UI::Text> newValueText;
    Engine::Ref<Engine::UI::Button> continueButton;
    /// The panel whose item levels this raises.
    Engine::Ref<UpgradePanel> upgradePanel;

    /// Raises item `index`'s level and shows the panel; nothing for an index the panel does not have.
    void Show(int index);

    void Awake() override;
};

}  // namespace UI
