#pragma once
// The panel of the NoConnection state: its retry button runs the connection check again
// (GameManager::CheckConnectionAndStartGameplay), which returns to the menu once online.

#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
}

namespace UI::Panels {

class NoConnectionPanel : public UIPanel {
public:
    /// The retry button, wired when the panel is created.
    Engine::Ref<Engine::UI::Button> retryConnectionButton;

    void Awake() override;
};

}  // namespace UI::Panels
