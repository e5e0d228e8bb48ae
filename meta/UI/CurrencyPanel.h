#pragma once
// The panel of the run's money display (shown in Gameplay by the panel manager): follows the mask's
// value (MaskPointChanged and StartMaskPointChanged) into its currency controller, shown or not.

#include "engine/core/Object.h"
#include "ui/UIPanel.h"

namespace UI {
class CurrencyController;
}

namespace UI::Panels {

class CurrencyPanel : public UI::UIPanel {
public:
    /// The run's money display.
    Engine::Ref<UI::CurrencyController> currencyController;

    /// Shows `value` (the mask's value) in the display.
    void UpdateMoney(float value);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace UI::Panels
