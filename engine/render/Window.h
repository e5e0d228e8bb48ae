#pragma once
// The game's window and its OpenGL 3.3 core context. The header names no SDL or GL type, so any code
// may hold a Window; only the platform library (SdlWindow.cpp) implements it.

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

union SDL_Event;

namespace Engine {

struct WindowSettings {
    std::string title = "Mask Market";
    int width = 540;  ///< portrait by default
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;
    /// Use SDL's offscreen video driver (EGL, no display server), whatever SDL_VIDEODRIVER says.
    bool offscreen = false;
};

class Window {
public:
    /// Opens the window and makes its context current. On failure logs one line naming what is missing
    /// (video driver, OpenGL 3.3, …) and returns null; never throws.
    static std::unique_ptr<Window> Create(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles every pending platform event, passing each to the listeners in the order they were
    /// added. Returns false once closing has been requested.
    bool PollEvents();
    /// True after the user closed the window or RequestClose was called.
    bool CloseRequested() const;
    void RequestClose();

    /// The drawable size in pixels (what the renderer fills).
    glm::ivec2 DrawableSize() const;
    /// Resizes the window (also works offscreen).
    void SetSize(int width, int height);
    void SetTitle(const std::string& title);
    /// Turns waiting for the display's refresh on or off; false when the driver refuses.
    bool SetVsync(bool enabled);
    /// Shows what was rendered since the last call.
    void Present();

    /// The SDL video driver in use ("x11", "wayland", "offscreen", …).
    const std::string& VideoDriver() const;
    /// The OpenGL version and renderer strings of the context.
    const std::string& GlDescription() const;

    /// Receives every raw platform event seen by PollEvents (input backends subscribe here).
    using EventListener = std::function<void(const SDL_Event&)>;
    /// Adds a listener; the returned id removes it.
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    /// The SDL_Window*, for platform code only.
    void* NativeHandle() const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
