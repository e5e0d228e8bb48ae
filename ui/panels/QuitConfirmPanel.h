#pragma once
// Asks before the game ends from the menu. Its quit button ends the game the way the window's close
// button does (every change is already in the store, so nothing is lost); its stay button closes it.

#include "engine/core/Object.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
}

namespace UI::Panels {

class QuitConfirmPanel : public UIPanel {
public:
    Engine::Ref<Engine::UI::Button> quitButton;
    Engine::Ref<Engine::UI::Button> stayButton;

    /// Ends the game: the frame loop stops after this frame.
    void Quit();

    void Awake() override;
};

}  // namespace UI::Panels
