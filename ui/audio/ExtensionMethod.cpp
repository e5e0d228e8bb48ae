/*
 * Chains a button's own click event to one static event, so a listener can hear every wired button
 * without knowing any of them.
 */
#include "ui/audio/ExtensionMethod.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/ui/Button.h"

namespace UI {

Engine::Event<> ExtensionMethod::OnButtonClicked;
MM_STATIC_RESET(ExtensionMethod::OnButtonClicked);

void ExtensionMethod::PlayButtonClickSound(Engine::UI::Button* button) {
    if (!button) {
        Engine::Log::Error("ExtensionMethod::PlayButtonClickSound: no button given");
        return;
    }
    // The lambda captures nothing, so it holds no pointer to the button.
    button->onClick.Subscribe([] { ClickButton(); }, button);
}

void ExtensionMethod::ClickButton() {
    OnButtonClicked.Raise();
}

}  // namespace UI
