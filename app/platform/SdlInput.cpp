/*
 * Turns SDL window events into calls on the game's Input. The listener asks its target for the
 * current Input at each event, then sends mouse positions through ToPixel and key codes through
 * KeyName before passing them on, while typed text goes through unchanged. ReadSdlDisplayDpi
 * stands apart from the event path and only sets the display density.
 */
#include "app/platform/SdlInput.h"

#include <SDL.h>

#include <cctype>
#include <string>

#include "engine/input/Input.h"

namespace App {
namespace {

std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    // tolower is undefined for negative values, and the bytes of a UTF-8 key name can be negative
    // as plain char, hence the cast to unsigned char.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// SDL reports window coordinates from the top-left; the game's screen space is bottom-left pixels of
// the drawable, which is larger than the window on high-DPI displays.
glm::vec2 ToPixel(Uint32 windowId, int x, int y) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    int w = 0, h = 0, dw = 0, dh = 0;
    if (window) {
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
    }
    // Without a usable drawable size the window size stands in, which makes both scale factors 1.
    if (dw <= 0 || dh <= 0) {
        dw = w;
        dh = h;
    }
    const float sx = w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(dh) / static_cast<float>(h) : 1.0f;
    // Only y is flipped, after scaling. In a 400x800 window with an 800x1600 drawable, a click at
    // (100, 200) becomes (200, 1600 - 400) = (200, 1200).
    return {static_cast<float>(x) * sx, static_cast<float>(dh) - static_cast<float>(y) * sy};
}

}  // namespace

std::function<void(const SDL_Event&)> SdlInputListener(std::function<Engine::Input*()> target) {
    return [target = std::move(target)](const SDL_Event& e) {
        Engine::Input* to = target ? target() : nullptr;
        if (!to) return;
        Engine::Input& input = *to;
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input.PointerDown(ToPixel(e.button.windowID, e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input.PointerUp(ToPixel(e.button.windowID, e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                input.PointerMove(ToPixel(e.motion.windowID, e.motion.x, e.motion.y));
                break;
            case SDL_KEYDOWN:
                // A held key makes SDL send repeated key-down events; dropping them leaves one
                // KeyDown per press, matched by the KeyUp of the same name.
                if (!e.key.repeat) input.KeyDown(KeyName(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                input.KeyUp(KeyName(e.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                input.TextInput(e.text.text);
                break;
            default:
                break;
        }
    };
}

void ReadSdlDisplayDpi(Engine::Input& input) {
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) input.SetDpi(ddpi);
}

}  // namespace App
