#pragma once
// The customisation panel over the leaderboard: three tabs (name, portrait, flag) and an apply button.
// Each tab brings its panel to the front (and marks the tab); the name tab also starts editing the
// name, which opens the on-screen keyboard where there is one. Apply hides the panel. It is hidden when
// created; the leaderboard's customisation button shows it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Button;
}

namespace UI::Leaderboard {

class CountrySelectionPanel;
class IconSelectionPanel;
class NameSelectionPanel;

class CustomizationPanelController : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Button> nameButton;
    Engine::Ref<Engine::UI::Button> iconButton;
    Engine::Ref<Engine::UI::Button> flagButton;
    Engine::Ref<NameSelectionPanel> nameSelectionPanel;
    Engine::Ref<IconSelectionPanel> iconSelectionPanel;
    Engine::Ref<CountrySelectionPanel> flagSelectionPanel;
    Engine::Ref<Engine::UI::Button> applyButton;
    /// The panel in front.
    Engine::Ref<Engine::GameObject> selectedPanel;

    /// Brings `panel` to the front and marks the tab `tab`.
    void SelectPanel(Engine::GameObject* panel, Engine::UI::Button* tab);
    /// Hides the customisation panel (what apply does).
    void Hide();

    void Awake() override;

private:
    void OnNameTab();
};

}  // namespace UI::Leaderboard
