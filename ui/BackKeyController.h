#pragma once
// What the back key (Esc) does, one step per press, in this order:
//   1. nothing while a full-screen ad is on screen or a text field is being edited (the field takes
//      the key itself);
//   2. the topmost shown panel that can be closed is closed: the visible, interactable BackAction whose
//      centre no other control covers, last in draw order, is pressed as a tap would press it (the
//      pause panel's resume and the quit question's stay button are such actions);
//   3. in Gameplay, while the run is active, the run pauses (PausePanel);
//   4. in Menu, a bottom-menu tab other than the main menu goes back to the main menu, and on the main
//      menu the quit question opens.
// Other states ignore the key. The window's own close button does not pass through here.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace UI {

class BottomMenuController;
namespace Panels {
class PausePanel;
class QuitConfirmPanel;
}  // namespace Panels

class BackKeyController : public Engine::Component {
public:
    /// The key name, as Input reports it.
    static constexpr const char* Key = "escape";

    Engine::Ref<Panels::PausePanel> pausePanel;
    Engine::Ref<Panels::QuitConfirmPanel> quitPanel;
    /// The menu's bottom menu (may be empty).
    Engine::Ref<BottomMenuController> bottomMenu;

    /// One press of the back key (see the header comment); true when it did something.
    bool OnBack();
    /// Presses the topmost uncovered BackAction; false when none is shown.
    bool CloseTopPanel();

    void Update() override;
};

}  // namespace UI
