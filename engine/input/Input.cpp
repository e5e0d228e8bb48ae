/*
 * Collects pointer, key and text input as it arrives and turns it into per-frame state. Pointer
 * and key calls append to a queue that BeginFrame drains in the Input phase, stopping early when a
 * second press change or a second event for one key turns up, so game code can see each
 * transition. Entry points tell the observer at arrival, and Feed maps such events back to the
 * same entry points, which allows a recording to be replayed.
 */
#include "engine/input/Input.h"

namespace Engine {

Input::Input(World& world) : _world(world) {
    // Order -100 puts this ahead of Input systems with a higher order. The callback captures
    // `this`, so the destructor has to remove it.
    _systemId = world.AddSystem(
        Phase::Input, [this] { BeginFrame(); }, -100);
}

Input::~Input() {
    _world.RemoveSystem(_systemId);
}

Input& Input::Current() {
    return World::Current()->Get<Input>();
}

// Applied at once, not queued. A size of zero or less keeps the old value: (0, 720) on a 1280-wide
// screen gives 1280 by 720. The observer hears of real changes only.
void Input::SetScreenSize(int width, int height) {
    const int w = width > 0 ? width : _width, h = height > 0 ? height : _height;
    if (observer && (w != _width || h != _height))
        observer({InputEvent::Kind::ScreenSize, {static_cast<float>(w), static_cast<float>(h)}, {}});
    _width = w;
    _height = h;
}

void Input::SetDpi(float dpi) {
    const float value = dpi > 0 ? dpi : 96.0f;
    if (observer && value != _dpi) observer({InputEvent::Kind::Dpi, {value, 0.0f}, {}});
    _dpi = value;
}

void Input::PointerDown(glm::vec2 pixel) {
    if (observer) observer({InputEvent::Kind::PointerDown, pixel, {}});
    _queue.push_back({Kind::Down, pixel, {}});
}
void Input::PointerMove(glm::vec2 pixel) {
    if (observer) observer({InputEvent::Kind::PointerMove, pixel, {}});
    _queue.push_back({Kind::Move, pixel, {}});
}
void Input::PointerUp(glm::vec2 pixel) {
    if (observer) observer({InputEvent::Kind::PointerUp, pixel, {}});
    _queue.push_back({Kind::Up, pixel, {}});
}
// Releases at the newest queued pointer position, or the current one if none is queued. Key events
// are skipped because their position is just a zero default.
void Input::PointerUp() {
    if (observer) observer({InputEvent::Kind::PointerUpHere, {}, {}});
    glm::vec2 last = _position;
    for (const RawEvent& e : _queue)
        if (e.kind != Kind::KeyDown && e.kind != Kind::KeyUp) last = e.position;
    _queue.push_back({Kind::Up, last, {}});
}
void Input::KeyDown(const std::string& key) {
    if (observer) observer({InputEvent::Kind::KeyDown, {}, key});
    _queue.push_back({Kind::KeyDown, {}, key});
}
void Input::KeyUp(const std::string& key) {
    if (observer) observer({InputEvent::Kind::KeyUp, {}, key});
    _queue.push_back({Kind::KeyUp, {}, key});
}
// Text bypasses the queue, so it arrives whole at the next BeginFrame even if key events are held
// back.
void Input::TextInput(const std::string& text) {
    if (observer) observer({InputEvent::Kind::Text, {}, text});
    _pendingText += text;
}

void Input::Feed(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::PointerDown:
            PointerDown(event.value);
            break;
        case InputEvent::Kind::PointerMove:
            PointerMove(event.value);
            break;
        case InputEvent::Kind::PointerUp:
            PointerUp(event.value);
            break;
        case InputEvent::Kind::PointerUpHere:
            PointerUp();
            break;
        case InputEvent::Kind::KeyDown:
            KeyDown(event.text);
            break;
        case InputEvent::Kind::KeyUp:
            KeyUp(event.text);
            break;
        case InputEvent::Kind::Text:
            TextInput(event.text);
            break;
        case InputEvent::Kind::ScreenSize:
            SetScreenSize(static_cast<int>(event.value.x), static_cast<int>(event.value.y));
            break;
        case InputEvent::Kind::Dpi:
            SetDpi(event.value.x);
            break;
    }
}

// There is one pointer, so `index` is merely copied into the result. A press or release outranks
// movement in the phase.
Touch Input::GetTouch(int index) const {
    Touch t;
    t.fingerId = index;
    t.position = _position;
    t.deltaPosition = PointerDelta();
    if (_downThisFrame)
        t.phase = TouchPhase::Began;
    else if (_upThisFrame)
        t.phase = TouchPhase::Ended;
    else if (t.deltaPosition != glm::vec2(0.0f))
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    return t;
}

void Input::BeginFrame() {
    _downThisFrame = _upThisFrame = false;
    _previousPosition = _position;
    _keysDown.clear();
    _keysUp.clear();
    _typedText.swap(_pendingText);
    _pendingText.clear();
    bool pressChanged = false;
    std::unordered_set<std::string> keysChanged;
    while (!_queue.empty()) {
        RawEvent& e = _queue.front();
        switch (e.kind) {
            case Kind::Down:
            case Kind::Up: {
                // Returning before the pop keeps this event and those behind it, in order. A Down
                // and Up queued together thus give a press in one frame and a release in the next.
                if (pressChanged) return;  // the next transition waits for the next frame
                const bool down = e.kind == Kind::Down;
                _position = e.position;
                if (down != _held) {
                    _held = down;
                    (down ? _downThisFrame : _upThisFrame) = true;
                    if (down)
                        _previousPosition = _pressPosition = _position;  // a new press has no movement yet
                    pressChanged = true;
                }
                break;
            }
            case Kind::Move:
                _position = e.position;
                break;
            case Kind::KeyDown:
            case Kind::KeyUp: {
                // Each key gets one event per frame: after A down, B down, A up, both presses
                // apply now and the release waits. A repeated down for a held key is not reported
                // as a new press.
                if (keysChanged.count(e.key)) return;
                keysChanged.insert(e.key);
                if (e.kind == Kind::KeyDown) {
                    if (_keysHeld.insert(e.key).second) _keysDown.insert(e.key);
                } else if (_keysHeld.erase(e.key)) {
                    _keysUp.insert(e.key);
                }
                break;
            }
        }
        _queue.pop_front();
    }
}

}  // namespace Engine
