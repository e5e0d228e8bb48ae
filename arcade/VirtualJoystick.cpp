/*
 * Turns the drag of a pressed pointer into a deflection vector. Update tracks the press, measures
 * the drag from where it landed and moves the knob; Hold stores an override that Update applies
 * last, so it wins over the finger. Both clamp the result to length 1.
 */
#include "arcade/VirtualJoystick.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

MM_REFLECT(ArcadeIdle::Scripts::VirtualJoystick, "VirtualJoystick") {
    using T = ArcadeIdle::Scripts::VirtualJoystick;
    type.Base<Engine::Component>()
        .Field("background", &T::background)
        .Field("handle", &T::handle)
        .Field("radius", &T::radius);
}

namespace ArcadeIdle::Scripts {

VirtualJoystick* VirtualJoystick::Instance = nullptr;
MM_STATIC_RESET(VirtualJoystick::Instance);

namespace {

// Shortens only vectors longer than 1: (3, 4) becomes (0.6, 0.8), while (0.3, 0.4) passes
// unchanged and a zero vector is never divided.
glm::vec2 ClampLength(glm::vec2 v) {
    const float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}

}  // namespace

void VirtualJoystick::Awake() {
    Instance = this;
    Show(false);
}

void VirtualJoystick::OnDestroy() {
    // Another joystick may have registered since, so only the current holder clears the pointer.
    if (Instance == this) Instance = nullptr;
}

void VirtualJoystick::OnDisable() {
    // No Update runs while disabled, so a press left set would still read as held.
    _pressed = false;
    _direction = _holding ? _held : glm::vec2(0.0f);
    Show(false);
}

void VirtualJoystick::Hold(glm::vec2 deflection) {
    _held = ClampLength(deflection);
    _holding = glm::length(_held) > 0.0f;
    // Ending a hold during a drag leaves the direction as it is until the next Update recomputes
    // it from the finger.
    _direction = _holding ? _held : (_pressed ? _direction : glm::vec2(0.0f));
}

void VirtualJoystick::Show(bool visible) {
    for (Engine::UI::Image* image : {background.Get(), handle.Get()})
        if (image) image->gameObject->SetActive(visible);
}

void VirtualJoystick::Place(Engine::UI::Image* image, glm::vec2 local) {
    if (!image) return;
    if (Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(*image->gameObject))
        rect->anchoredPosition = local;
}

void VirtualJoystick::Update() {
    const Engine::Input& input = GetWorld().Get<Engine::Input>();
    const Engine::UI::EventSystem* events = GetWorld().Find<Engine::UI::EventSystem>();
    Engine::UI::RectTransform* area = Engine::UI::RectTransform::Of(*gameObject);
    const bool fingerDown = input.GetMouseButton(0) && !input.GetMouseButtonUp(0);
    glm::vec2 local(0.0f);
    const bool mapped = area && Engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                                    *area, input.MousePosition(), local);
    // A point that cannot be mapped ends the press just as a release does; only a new button-down
    // starts another.
    if (!fingerDown || !mapped) {
        if (_pressed) Show(false);
        _pressed = false;
    } else if (!_pressed) {
        // A press that began on a button belongs to the button.
        if (input.GetMouseButtonDown(0) && !(events && events->PressStartedOverUI())) {
            _pressed = true;
            _centre = local;
            Place(background.Get(), _centre);
            Place(handle.Get(), _centre);
            Show(true);
        }
    } else {
        // A radius of zero or less falls back to 1, which keeps the division valid. At radius 170,
        // a drag of 85 gives 0.5.
        const float r = radius > 0.0f ? radius : 1.0f;
        const glm::vec2 deflection = ClampLength((local - _centre) / r);
        Place(handle.Get(), _centre + deflection * r);
        _direction = deflection;
    }
    if (!_pressed) _direction = glm::vec2(0.0f);
    if (_holding) _direction = _held;
}

}  // namespace ArcadeIdle::Scripts
