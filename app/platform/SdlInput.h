#pragma once
// The window's raw events as Input sees them: the left mouse button is the first finger (window
// coordinates from the top-left turned into drawable pixels from the bottom-left, so high-DPI windows
// hit what they show), keys by their lower-case SDL name, typed text as UTF-8. It belongs to the window
// loop: only the windowed executable, which links the platform library, builds it; the header names no
// SDL type beyond the event's forward declaration.

#include <functional>

union SDL_Event;

namespace Engine {
class Input;
}  // namespace Engine

namespace App {

/// A window event listener that feeds the Input `target` returns at each event (events are dropped
/// while it returns null), so a listener outlives a game that is replaced by a new one.
std::function<void(const SDL_Event&)> SdlInputListener(std::function<Engine::Input*()> target);

/// Sets `input`'s dots per inch from the first display when SDL knows them; keeps the default otherwise.
void ReadSdlDisplayDpi(Engine::Input& input);

}  // namespace App
