#pragma once
// Pointer and keyboard input as game code reads it each frame. The window backend (or the console,
// headless) feeds raw events; at the Input phase of each frame they become this frame's state. The mouse
// is the first finger. Screen coordinates are pixels with the origin at the bottom-left.
//
// At most one press transition is applied per frame, so a press and release that arrive between two
// frames are seen as "down" on one frame and "up" on the next, never lost.

#include <deque>
#include <functional>
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_set>

#include "engine/core/World.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       ///< pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  ///< movement since the previous frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

/// One raw event as fed to Input (what a session recording keeps and a replay feeds back).
struct InputEvent {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        PointerUpHere,
        KeyDown,
        KeyUp,
        Text,
        ScreenSize,
        Dpi
    };
    Kind kind = Kind::PointerMove;
    glm::vec2 value{0.0f};  ///< pixels for pointer events, (width, height) for ScreenSize, (dpi, 0) for Dpi
    std::string text;       ///< the key name, or the typed text
};

class Input : public Service {
public:
    explicit Input(World& world);
    ~Input() override;

    /// The input of World::Current().
    static Input& Current();

    // ---- fed by the platform / console
    void SetScreenSize(int width, int height);
    /// Edges of the screen hidden by the device (cut-outs, rounded corners), in pixels: left, bottom,
    /// right, top.
    void SetDeviceInsets(glm::vec4 insets) { _deviceInsets = glm::max(insets, glm::vec4(0.0f)); }
    /// Pixels per inch of the screen (96 on a desktop monitor unless the window system says otherwise).
    void SetDpi(float dpi);
    void PointerDown(glm::vec2 pixel);
    void PointerMove(glm::vec2 pixel);
    void PointerUp(glm::vec2 pixel);
    void PointerUp();
    /// Key names are lower-case SDL-style names ("space", "escape", "f1", "a", "return").
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    /// Text typed by the user (UTF-8), delivered with the next frame.
    void TextInput(const std::string& text);
    /// Feeds one recorded event through the matching call above.
    void Feed(const InputEvent& event);
    /// Sees every event fed (from the platform, the console or the bot) before it is queued; a screen
    /// size or dpi is reported only when it changes. Set by a session recorder.
    std::function<void(const InputEvent&)> observer;

    // ---- read by game code
    int ScreenWidth() const { return _width; }
    int ScreenHeight() const { return _height; }
    float Dpi() const { return _dpi; }
    /// What another layer draws over the game's edges and keeps for its own touches (a banner's strip),
    /// in pixels: left, bottom, right, top.
    std::function<glm::vec4()> reservedInsets;
    /// The edges controls keep clear of: per edge, the larger of the device's and the reserved insets.
    glm::vec4 SafeInsets() const {
        return reservedInsets ? glm::max(_deviceInsets, reservedInsets()) : _deviceInsets;
    }
    bool GetMouseButtonDown(int button = 0) const {
        return button == 0 && _downThisFrame && !PointerBlocked();
    }
    bool GetMouseButton(int button = 0) const { return button == 0 && _held && !PointerBlocked(); }
    bool GetMouseButtonUp(int button = 0) const { return button == 0 && _upThisFrame && !PointerBlocked(); }
    /// While this returns true (a full-screen ad covers the game, say) the game sees no finger; the
    /// covering layer reads the Raw* state instead.
    std::function<bool()> pointerBlocked;
    bool PointerBlocked() const { return pointerBlocked && pointerBlocked(); }
    bool RawMouseButtonDown() const { return _downThisFrame; }
    bool RawMouseButton() const { return _held; }
    bool RawMouseButtonUp() const { return _upThisFrame; }
    glm::vec2 MousePosition() const { return _position; }
    /// Where the current (or last) press went down.
    glm::vec2 PressPosition() const { return _pressPosition; }
    /// Movement of the pointer since the previous frame, in pixels.
    glm::vec2 PointerDelta() const { return _position - _previousPosition; }
    /// 1 while the finger is down (and on the frame it lifts), else 0.
    int TouchCount() const { return (_held || _upThisFrame) && !PointerBlocked() ? 1 : 0; }
    Touch GetTouch(int index) const;
    bool GetKeyDown(const std::string& key) const { return _keysDown.count(key) != 0; }
    bool GetKey(const std::string& key) const { return _keysHeld.count(key) != 0; }
    bool GetKeyUp(const std::string& key) const { return _keysUp.count(key) != 0; }
    /// Text typed since the previous frame (for focused input fields).
    const std::string& TypedText() const { return _typedText; }
    /// Converts viewport units (0..1, origin bottom-left) to pixels.
    glm::vec2 ViewportToScreen(glm::vec2 viewport) const {
        return {viewport.x * static_cast<float>(_width), viewport.y * static_cast<float>(_height)};
    }

    /// Applies queued events for this frame (runs at Phase::Input).
    void BeginFrame();

private:
    enum class Kind { Down, Move, Up, KeyDown, KeyUp };
    struct RawEvent {
        Kind kind;
        glm::vec2 position;
        std::string key;
    };
    World& _world;
    int _systemId = 0;
    int _width = 540, _height = 960;
    float _dpi = 96.0f;
    glm::vec4 _deviceInsets{0.0f};
    std::deque<RawEvent> _queue;
    bool _held = false, _downThisFrame = false, _upThisFrame = false;
    glm::vec2 _position{0.0f}, _previousPosition{0.0f}, _pressPosition{0.0f};
    std::unordered_set<std::string> _keysHeld, _keysDown, _keysUp;
    std::string _pendingText, _typedText;
};

}  // namespace Engine
