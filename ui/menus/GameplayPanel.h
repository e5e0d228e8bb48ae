#pragma once
// The panel of a run: the mask's value ("$" and the short number form) and the two rewarded offers.
// Double fire is offered from level 4, golden fire from level 6; an offer paid during a run hides its
// button for the rest of that showing, and the next showing offers it again. The value display is
// hidden when the road ends and shown again when the next run starts.

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace UI::Panels {

class GameplayPanel : public UIPanel {
public:
    Engine::Ref<Engine::UI::Text> maskValueText;
    /// The object holding the value display.
    Engine::Ref<Engine::GameObject> valueParent;
    Engine::Ref<Engine::UI::Button> doubleFire;
    Engine::Ref<Engine::UI::Button> goldenFire;
    /// Writes a value in the game's short money form with the prefix "$" (the currencies' big-number
    /// form, which sits above the UI layer, so the scene wiring hands it in). Unset: an error is logged
    /// once and the value is written as a whole number after "$".
    std::function<std::string(float)> formatValue;

    /// Shows the value in the short money form.
    void UpdateMaskPoint(float maskValue);
    /// A run started: the value display is shown.
    void ActivatePoint();
    /// The road ended: the value display is hidden.
    void DeActivatePoint();
    void GetDoubleFire();
    void GetGoldenFire();
    /// Raises DoubleFireRewardGiven and logs "Rewarded:DoubleFireGameplay".
    void GetDoubleFireReward();
    /// Raises GoldenFireRewardGiven and logs "Rewarded:GoldenFireGameplay".
    void GetGoldenFireReward();
    /// Shows the panel with the offers the level counter allows and that were not paid meanwhile.
    void OnShowPanel() override;

    void Awake() override;

private:
    void OnDoubleFireGiven();
    void OnGoldenFireGiven();

    bool _doubleFireGiven = false;
    bool _goldenFireGiven = false;
    bool _formatReported = false;
};

}  // namespace UI::Panels
