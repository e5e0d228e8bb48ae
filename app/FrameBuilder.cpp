/*
 * Builds a frame by running registered passes over the world, and renders it to an image file on
 * request.
 */
#include "app/FrameBuilder.h"

#include "engine/render/RenderDevice.h"

namespace App {

FrameBuilder::FrameBuilder(Engine::World& world) : _world(world) {}

FrameBuilder::~FrameBuilder() = default;

Engine::RenderFrame& FrameBuilder::Build() {
    // The frame is reused, so without this each build would add to the last one's items.
    _frame.ClearItems();
    for (auto& pass : _passes) pass(_world, _frame);
    return _frame;
}

bool FrameBuilder::Screenshot(const std::string& path, std::string& error) {
    if (!_renderer && offscreenFactory) _renderer = offscreenFactory();
    if (!_renderer) {
        error = "no renderer: this build has no window system, or no OpenGL context could be made";
        return false;
    }
    _renderer->Render(Build());
    if (!_renderer->Screenshot(path)) {
        error = "could not write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace App
