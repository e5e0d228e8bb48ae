#pragma once
// Marks the control that closes its panel (a close, back or stay button). The back key presses the
// topmost shown one, as a tap on it would; see UI::BackKeyController.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Button;
}

namespace UI {

class BackAction : public Engine::Component {
public:
    /// The button pressed by the back key; the button on this object when empty.
    Engine::Ref<Engine::UI::Button> button;

    /// The button the back key presses, or null.
    Engine::UI::Button* Target() const;
};

}  // namespace UI
