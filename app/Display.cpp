#include "app/Display.h"

#include "engine/input/Input.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UiSystem.h"

namespace App {

Engine::RenderFrame& Display::Build() {
    const Engine::Input& input = _world.Get<Engine::Input>();
    Engine::FrameBuilder& builder = _world.Get<Engine::FrameBuilder>();
    builder.Build(_frame, {input.ScreenWidth(), input.ScreenHeight()});
    if (_device && builder.WarmUpRequested()) {
        // What to prepare is gathered once per request: the loading screen's world and UI hold it.
        if (!_warmUpBuilt) {
            builder.BuildWarmUp(_warmUp);
            Engine::UI::AppendWarmUpTexts(_world, _warmUp.ui);
            _warmUpBuilt = true;
        }
        if (_device->WarmUp(_warmUp, kWarmUpSlice)) {
            builder.WarmUpDone();
            _warmUp = Engine::WarmUpSet{};
            _warmUpBuilt = false;
        }
    }
    return _frame;
}

void Display::SetDevice(Engine::RenderDevice* device) {
    _device = device;
    // UI layout measures text with the same fonts it is drawn with.
    if (device) Engine::UI::TextMeasure::Of(_world).SetRasterizer(device->Text());
}

bool Display::Screenshot(const std::string& path, std::string& error) {
    // Goes through SetDevice so the text rasterizer is in place before Build lays out the UI. The
    // device is kept for later screenshots.
    if (!_device && offscreenFactory) SetDevice(offscreenFactory());
    if (!_device) {
        error = "no renderer: this build has no window system, or no OpenGL context could be made";
        return false;
    }
    _device->Render(Build());
    if (!_device->Screenshot(path)) {
        error = "could not write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace App
