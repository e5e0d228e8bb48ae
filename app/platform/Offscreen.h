#pragma once
// Lets headless runs take screenshots: an offscreen OpenGL context made on the first request.

#include "app/Runtime.h"

namespace App {

void InstallOffscreenRenderer(Runtime& runtime);

}  // namespace App
