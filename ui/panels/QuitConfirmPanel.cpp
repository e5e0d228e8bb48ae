/*
 * Wires the two buttons of the quit question: one hides the panel and asks the console to quit,
 * the other only hides it.
 */
#include "ui/panels/QuitConfirmPanel.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Button.h"

MM_REFLECT(UI::Panels::QuitConfirmPanel, "QuitConfirmPanel") {
    using T = UI::Panels::QuitConfirmPanel;
    type.Base<UI::UIPanel>().Field("quitButton", &T::quitButton).Field("stayButton", &T::stayButton);
}

namespace UI::Panels {

void QuitConfirmPanel::Awake() {
    // A button left unset is skipped, so the panel still wakes without it.
    if (Engine::UI::Button* b = quitButton.Get()) b->onClick.Subscribe(this, &QuitConfirmPanel::Quit);
    if (Engine::UI::Button* b = stayButton.Get()) b->onClick.Subscribe([this] { HidePanel(false); }, this);
}

void QuitConfirmPanel::Quit() {
    HidePanel(false);
    GetWorld().Get<Engine::Console>().RequestQuit();
}

}  // namespace UI::Panels
