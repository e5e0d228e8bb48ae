#pragma once
// The panel of a run: the mask's value ("$" and the short number form), the level number and the two
// rewarded offers. Double fire is offered from level 4, golden fire from level 6; an offer paid during a
// run hides its button for the rest of that showing, and the next showing offers it again. The value
// display is hidden when the road ends and shown again when the next run starts.
//
// The value display is the run's one money display. It holds the start value of the level as soon as the
// level is prepared (StartMaskPointChanged), so the first frame of a run shows the right number; every
// change during the run (MaskPointChanged) rolls the number to its new value over `rollSeconds` with a
// scale punch and a colour flash, green when it rose and red when it fell.

#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace UI::Panels {

class GameplayPanel : public UIPanel {
public:
    Engine::Ref<Engine::UI::Text> maskValueText;
    /// The run's level number (a LevelTextSetter keeps it); may be empty.
    Engine::Ref<Engine::UI::Text> levelText;
    /// The object holding the value display.
    Engine::Ref<Engine::GameObject> valueParent;
    Engine::Ref<Engine::UI::Button> doubleFire;
    Engine::Ref<Engine::UI::Button> goldenFire;
    /// Writes a value in the game's short money form with the prefix "$" (the currencies' big-number
    /// form, which sits above the UI layer, so the scene wiring hands it in). Unset: an error is logged
    /// once and the value is written as a whole number after "$".
    std::function<std::string(float)> formatValue;
    /// How long a change rolls the shown number to its new value, seconds.
    float rollSeconds = 0.3f;
    /// The text's scale at the height of the punch.
    float punchScale = 1.2f;
    /// The flash of a rise and of a fall; the text returns to its own colour as the roll ends.
    glm::vec4 riseColor{0.35f, 0.95f, 0.4f, 1.0f};
    glm::vec4 fallColor{1.0f, 0.3f, 0.3f, 1.0f};

    /// Rolls the shown value to `maskValue` (a change during the run).
    void UpdateMaskPoint(float maskValue);
    /// Shows `startValue` at once (a level was prepared or its start value changed).
    void SetStartValue(float startValue);
    /// The value the display shows now (between two values while a change rolls).
    float ShownValue() const { return _shownValue; }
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
    void ShowValue(float value);

    bool _doubleFireGiven = false;
    bool _goldenFireGiven = false;
    bool _formatReported = false;
    float _shownValue = 0.0f;
    float _targetValue = 0.0f;
    glm::vec4 _textColor{1.0f};
    Engine::Tween _roll;
};

}  // namespace UI::Panels
