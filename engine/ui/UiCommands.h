#pragma once
// Console commands of the UI:
//   ui          the screen and its safe area; the shown canvases, panels (shown objects carrying a
//               canvas group), controls, texts and images, in draw order, by object path, each with
//               its screen rectangle and what covers its centre (texts: whether they fit their box);
//   click PATH  taps the button (or toggle, drop-down, input field) at PATH at the centre of its shown
//               part, as a finger would; fails, changing nothing, when there is no such control, it is
//               not shown, not interactable, or something else takes the touch there.

#include <nlohmann/json_fwd.hpp>

#include "engine/core/World.h"

namespace Engine::UI {

/// Registers `ui` and `click` on the World's console (and brings the event system up).
void RegisterUiCommands(World& world);
/// The answer of `ui` without "ok".
nlohmann::json DescribeUi(World& world);

}  // namespace Engine::UI
