#pragma once
// Gives buttons the click sound: a button passed to PlayButtonClickSound raises OnButtonClicked on
// every click, and the sound controller plays ButtonClick on it.

#include "engine/core/Event.h"

namespace Engine::UI {
class Button;
}

namespace UI {

class ExtensionMethod {
public:
    ExtensionMethod() = delete;

    /// Raised on every click of a button given the click sound.
    static Engine::Event<> OnButtonClicked;

    /// Adds ClickButton as a click listener of `button` (bound to the button's lifetime).
    static void PlayButtonClickSound(Engine::UI::Button* button);
    /// Raises OnButtonClicked.
    static void ClickButton();
};

}  // namespace UI
