#pragma once
// A shared offscreen window and renderer for the GL tests: creating a context costs tens of
// milliseconds on the software rasteriser, so one serves the whole test program.

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/RenderDevice.h"
#include "engine/render/Window.h"

namespace RenderTest {

struct Device {
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::RenderDevice> renderer;
};

/// The process-wide device at 270 × 480, or null (with the reason logged) when no context can be made.
inline Device* Shared() {
    static Device* device = [] {
        auto* d = new Device;
        Engine::WindowSettings settings;
        settings.width = 270;
        settings.height = 480;
        settings.hidden = true;
        settings.vsync = false;
        d->window = Engine::Window::Create(settings);
        if (d->window) d->renderer = Engine::RenderDevice::Create(*d->window);
        return d;
    }();
    return device->renderer ? device : nullptr;
}

/// Fixture: fails the test (it does not skip) when the offscreen device is missing, so a machine without
/// the Mesa/EGL packages shows up red.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = Shared();
        ASSERT_NE(device, nullptr) << "no offscreen OpenGL 3.3 device (see the logged line above)";
        device->window->SetSize(270, 480);
        device->window->PollEvents();
    }
    void TearDown() override {
        if (device) {
            EXPECT_EQ(device->renderer->Stats().glErrors, 0) << "the last frame raised OpenGL errors";
        }
    }
    Engine::RenderDevice& R() { return *device->renderer; }
    Device* device = nullptr;
};

}  // namespace RenderTest
