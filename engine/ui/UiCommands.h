#pragma once
// Console commands of the UI:
//   ui          the screen and its safe area; the shown canvases, panels (shown objects carrying a
//               canvas group), controls, texts and images, in draw order, by object path, each with
//               its screen rectangle and what covers its centre (texts: whether they fit their box), and
//               the control with the keyboard focus;
//   click PATH  taps the button (or toggle, drop-down, input field) at PATH at the centre of its shown
//               part, as a finger would; fails, changing nothing, when there is no such control, it is
//               not shown, not interactable, or something else takes the touch there.

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/UiTypes.h"

namespace Engine::UI {

/// Registers `ui` and `click` on the World's console (and brings the event system up).
void RegisterUiCommands(World& world);
/// Whether a finger's tap reaches a control.
struct TapReach {
    std::optional<glm::vec2> point;  ///< the centre of the control's shown part, when a tap there reaches it
    std::string why;                 ///< else why not: "is not visible", "is covered by 'PATH'", ...
    Rect shown;                      ///< the shown part (screen pixels) when reached
};
/// Where a tap reaches the clickable control (button, toggle, drop-down, input field) on `go`: it must
/// be shown, interactable, and the first thing a touch at the centre of its shown part hits.
TapReach ReachByTap(World& world, GameObject& go);

/// The answer of `ui` without "ok".
nlohmann::json DescribeUi(World& world);

}  // namespace Engine::UI
