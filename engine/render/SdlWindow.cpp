/*
 * Opens an SDL window with an OpenGL 3.3 core context, feeds its events to listeners and presents
 * its frames. Create builds everything inside an Impl step by step: video driver, attributes,
 * window, context, version check. If a step fails, it logs the reason and returns null, and the
 * Impl destructor releases what was made so far. Afterwards PollEvents and RequestClose share one
 * close flag, which stays set once raised.
 */
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Window.h"

namespace Engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool closeRequested = false;
    // Set once the video subsystem has started, so that a failed start is not followed by a
    // matching quit.
    bool ownsVideo = false;
    std::string driver;
    std::string glDescription;
    int nextListener = 1;
    std::vector<std::pair<int, EventListener>> listeners;

    // Releases in reverse order of creation: the context before its window, and the video
    // subsystem last. Null members are skipped, so a half-built Impl can be destroyed too.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

// Parses "major.minor" at the start of a GL_VERSION string.
bool AtLeastGl33(const char* version) {
    // Text after the numbers is ignored: "4.6 (Core Profile)" passes and "3.1" fails. "OpenGL ES
    // 3.2" does not begin with a number, so it fails as well.
    if (!version) return false;
    int major = 0, minor = 0;
    if (std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
    return major > 3 || (major == 3 && minor >= 3);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
    auto impl = std::make_unique<Impl>();
    // Without a display server and with no driver chosen, fall back to the offscreen driver.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool offscreen =
        settings.offscreen || (!chosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"));
    const char* previousHint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // Copied because setting the hint below may free the string SDL returned.
    const std::string previous = previousHint ? previousHint : "";
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    // The hint matters only while the subsystem starts, so it is put back at once, on failure too;
    // other users of SDL then see their own value.
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, previousHint ? previous.c_str() : nullptr);
    if (started != 0) {
        Log::Error("Window: no video driver could start (SDL_VIDEODRIVER=", chosen ? chosen : "unset",
                   "): ", SDL_GetError());
        return nullptr;
    }
    impl->ownsVideo = true;
    impl->driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "unknown";

    // SDL applies these attributes when the window and context are created, so they must be set
    // first. The reset clears values left by earlier code.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    // A zero or negative size falls back to 540 x 960, each dimension on its own.
    const int width = settings.width > 0 ? settings.width : 540;
    const int height = settings.height > 0 ? settings.height : 960;
    impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, flags);
    if (!impl->window) {
        Log::Error(
            "Window: the '", impl->driver, "' video driver cannot open an OpenGL window: ", SDL_GetError(),
            impl->driver == "offscreen" ? " (the offscreen driver needs EGL: libegl1 and libegl-mesa0)" : "");
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        Log::Error("Window: no OpenGL 3.3 core context on the '", impl->driver, "' driver: ", SDL_GetError(),
                   " (Mesa's libgl1-mesa-dri provides a software one)");
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    using GetString = const unsigned char* (*)(unsigned int);
    // The function is looked up at run time and can only answer with a context current, hence the
    // order after SDL_GL_MakeCurrent.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* version =
        getString ? reinterpret_cast<const char*>(getString(0x1F02 /* GL_VERSION */)) : nullptr;
    const char* renderer =
        getString ? reinterpret_cast<const char*>(getString(0x1F01 /* GL_RENDERER */)) : nullptr;
    if (!AtLeastGl33(version)) {
        Log::Error("Window: OpenGL 3.3 is required, the context offers '", version ? version : "nothing",
                   "'");
        return nullptr;
    }
    // The version is known to be non-null here, because the check above rejects null; the renderer
    // name may still be null.
    impl->glDescription = std::string(version) + " / " + (renderer ? renderer : "unknown renderer");
    // Missing vsync is only noted, and the window is still usable. A failure to turn it off is not
    // reported.
    if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync)
        Log::Info("Window: vsync is not available on the '", impl->driver, "' driver");
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

// Defined where Impl is a complete type, which unique_ptr needs in order to delete it.
Window::~Window() = default;

// Drains the whole event queue, then returns false once closing was requested, including by a
// listener calling RequestClose during this call.
bool Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A window close event counts only when it carries this window's id. The event is passed
        // on to the listeners as well.
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
             event.window.windowID == SDL_GetWindowID(_impl->window)))
            _impl->closeRequested = true;
        // Copy so listeners may add or remove listeners while being called.
        const auto listeners = _impl->listeners;
        // A listener removed during this event is still called for it, since the loop runs over
        // the copy; one added now first hears the next event.
        for (const auto& [id, listener] : listeners)
            listener(event);
    }
    return !_impl->closeRequested;
}

bool Window::CloseRequested() const {
    return _impl->closeRequested;
}

void Window::RequestClose() {
    _impl->closeRequested = true;
}

// The size is in pixels, which on a high-DPI display exceeds the window size: 540 x 960 at scale 2
// gives 1080 x 1920. The window size is used when SDL reports no drawable size.
glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_impl->window, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(_impl->window, &w, &h);
    return {w, h};
}

void Window::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Window::SetSize: ", width, " x ", height, " is not a size; kept the current one");
        return;
    }
    SDL_SetWindowSize(_impl->window, width, height);
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(_impl->window, title.c_str());
}

bool Window::SetVsync(bool enabled) {
    return SDL_GL_SetSwapInterval(enabled ? 1 : 0) == 0;
}

void Window::Present() {
    SDL_GL_SwapWindow(_impl->window);
}

const std::string& Window::VideoDriver() const {
    return _impl->driver;
}

const std::string& Window::GlDescription() const {
    return _impl->glDescription;
}

int Window::AddEventListener(EventListener listener) {
    // Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer
    // listener.
    const int id = _impl->nextListener++;
    _impl->listeners.emplace_back(id, std::move(listener));
    return id;
}

// An unknown id is ignored, so removing twice does nothing.
void Window::RemoveEventListener(int id) {
    auto& list = _impl->listeners;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->first == id) {
            list.erase(it);
            return;
        }
    }
}

void* Window::NativeHandle() const {
    return _impl->window;
}

}  // namespace Engine
