#pragma once
// Builds what the back key needs into the UI canvas: the pause panel ("PausePanel": "Card/Buttons/
// ResumeButton", "SettingsButton", "MenuButton"), the quit question ("QuitConfirmPanel": "Card/Buttons/
// QuitButton", "StayButton") and the BackKeyController. Call it after every feature has built its
// panels: it marks every close and back button of the canvas ("CloseButton", "BackButton",
// "NoThanksButton", and the leaderboard's "ContinueButton" and "ApplyButton") as a BackAction, and lifts the
// settings panel to the top of the canvas so that the pause panel can open it during a run (it then closes
// itself on every state change, so it never stays over another screen).

#include "engine/core/World.h"

namespace UI {

class BackKeyController;
class BottomMenuController;
namespace Panels {
class PausePanel;
class QuitConfirmPanel;
class SettingsPanel;
}  // namespace Panels

struct BackKeyObjects {
    BackKeyController* controller = nullptr;
    Panels::PausePanel* pausePanel = nullptr;
    Panels::QuitConfirmPanel* quitPanel = nullptr;
};

/// `canvas` is the UI canvas that holds every state panel; `settingsPanel` and `bottomMenu` may be null.
BackKeyObjects BuildBackKeyObjects(Engine::World& world, Engine::Transform* canvas,
                                   Panels::SettingsPanel* settingsPanel, BottomMenuController* bottomMenu);

}  // namespace UI
