#pragma once
// The windowed game: an SDL2 + OpenGL window, the mouse as the finger, frames paced to the target rate.

#include <functional>

#include "app/Runtime.h"

namespace App {

/// Opens the window and runs the game until it is closed. Returns the process exit code; when no window
/// can be opened it logs what is missing and returns 1.
int RunWindowed(Runtime& runtime, const std::function<bool()>& stopRequested);

}  // namespace App
