#pragma once
// A text that shows the stored gold as "x" and the short number ("x1.5K"), redrawn on every
// GameCurrencyChanged.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Text;
}

namespace Casual::Scripts {

class CurrencyTextDisplay : public Engine::Component {
public:
    /// The text on this object (taken when the component is created).
    Engine::Ref<Engine::UI::Text> text;

    /// Redraws from the store.
    void OnMoneyHeldChanged();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Casual::Scripts
