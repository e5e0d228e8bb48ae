/*
 * Turns the first touch into a drag distance per frame, kept in static fields that other
 * components read in pixels or, through DeltaMouseInchesPosition, in inches. Awake reads the
 * screen's dots per inch, and Update then writes the delta from a touch or from the arrow keys.
 * The drag console command drives the same path from the other end: it feeds pointer events to the
 * Input and steps the World between them.
 */
#include "runner/play/InputHandler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

#include "engine/core/Console.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

MM_REFLECT(Game::InputHandler, "InputHandler") {
    type.Base<Engine::Component>();
}

namespace Game {

float InputHandler::ScreenDPI = 96.0f;
glm::vec2 InputHandler::DeltaMousePosition{0.0f};
glm::vec2 InputHandler::LastMousePosition{0.0f};
glm::vec2 InputHandler::FirstMousePosition{0.0f};
// The statics outlive a World, so their resets are registered here. The DPI goes back to 96 rather
// than to zero because DeltaMouseInchesPosition divides by it.
static const bool kResetDpi = Engine::ResetOnWorldEnd(&InputHandler::ScreenDPI, 96.0f);
MM_STATIC_RESET(InputHandler::DeltaMousePosition);
MM_STATIC_RESET(InputHandler::LastMousePosition);
MM_STATIC_RESET(InputHandler::FirstMousePosition);

// Dividing by the DPI makes a drag count the same on screens of different density: 48 pixels at 96
// DPI give 0.5 inches.
glm::vec2 InputHandler::DeltaMouseInchesPosition() {
    const float dpi = ScreenDPI > 0.0f ? ScreenDPI : 96.0f;
    return DeltaMousePosition / dpi;
}

void InputHandler::Awake() {
    ScreenDPI = GetWorld().Get<Engine::Input>().Dpi();
}

void InputHandler::Update() {
    const Engine::Input& input = GetWorld().Get<Engine::Input>();
    const Engine::UI::EventSystem* events = GetWorld().Find<Engine::UI::EventSystem>();
    // A press that began over UI takes the same path as no touch at all, so dragging a button does
    // not steer. The event system is looked up with Find and may be absent.
    if (input.TouchCount() == 0 || (events && events->PressStartedOverUI())) {
        // Without a finger the arrow keys steer, as a steady drag of KeySteerInchesPerSecond.
        const float keys = (input.GetKey("right") ? 1.0f : 0.0f) - (input.GetKey("left") ? 1.0f : 0.0f);
        const bool blocked = input.PointerBlocked();
        // The speed is turned into pixels because readers divide by the DPI again: 2.5 inches per
        // second at 96 DPI and a 1/60 s frame give 4 pixels. Left and right held together cancel
        // out.
        DeltaMousePosition = {
            blocked ? 0.0f : keys * KeySteerInchesPerSecond * ScreenDPI * GetWorld().time.deltaTime, 0.0f};
        return;
    }
    const Engine::Touch touch = input.GetTouch(0);
    // A new touch starts with a zero delta. Measured against the previous touch's last position, a
    // finger lifted at x = 100 and put down at x = 500 would count as a 400 pixel drag.
    if (touch.phase == Engine::TouchPhase::Began) {
        FirstMousePosition = touch.position;
        LastMousePosition = touch.position;
        DeltaMousePosition = {0.0f, 0.0f};
        return;
    }
    DeltaMousePosition = touch.position - LastMousePosition;
    LastMousePosition = touch.position;
}

namespace {

// Accepts the text when the whole of it is one finite number: "2x" fails because parsing stops
// before the end, and "inf" and "nan" fail the isfinite test.
bool ParseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

void RegisterDragCommand(Engine::World& world) {
    world.Get<Engine::Console>().Register(
        "drag", "drag DX S: a horizontal finger drag of DX inches spread over S seconds",
        [&world](const Engine::Console::Args& a) {
            float inches = 0.0f, seconds = 0.0f;
            if (a.size() != 2 || !ParseFloat(a[0], inches) || !ParseFloat(a[1], seconds) || seconds < 0.0f)
                return Engine::CommandResult::Fail("usage: drag DX S (DX inches, S seconds >= 0)");
            constexpr float kFrame = 1.0f / 60.0f;
            Engine::Input& input = world.Get<Engine::Input>();
            // At least one move is made, so a drag of 0 seconds still covers its distance in a
            // single frame; 0.5 seconds give 30 moves.
            const int moves = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
            const float pixels = inches * input.Dpi();
            const glm::vec2 start{static_cast<float>(input.ScreenWidth()) * 0.5f,
                                  static_cast<float>(input.ScreenHeight()) * 0.25f};
            // The press gets a frame of its own at the start point, so that the moves after it are
            // measured from there.
            input.PointerDown(start);
            world.Step(kFrame);
            for (int i = 1; i <= moves; ++i) {
                // Each position is worked out from the start instead of adding steps, so rounding
                // does not build up and the last move lands on the full distance.
                input.PointerMove(start + glm::vec2{pixels * static_cast<float>(i) / moves, 0.0f});
                world.Step(kFrame);
            }
            input.PointerUp();
            world.Step(kFrame);
            // The two extra frames are those of the press and the release, so a 0.5 second drag
            // reports 32.
            return Engine::CommandResult::Ok({{"inches", inches}, {"frames", moves + 2}});
        });
}

}  // namespace Game
