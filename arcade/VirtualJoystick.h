#pragma once
// The arcade's on-screen joystick, a floating stick under the arcade HUD: the first finger's press (one
// that did not start on a button) sets the stick's centre where it lands, and dragging away deflects
// it, up to full deflection at `radius` canvas units. The base and knob are shown while the finger is
// down. The console's `joystick X Y` holds a deflection instead of the finger until it is set back to 0 0.
//
// The stick reads as centred whenever its object is inactive (the HUD is hidden outside the arcade).

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Image;
}

namespace ArcadeIdle::Scripts {

class VirtualJoystick : public Engine::Component {
public:
    /// The joystick of the arcade HUD; null while none exists.
    static VirtualJoystick* Instance;

    /// The stick's base, moved to where the press began.
    Engine::Ref<Engine::UI::Image> background;
    /// The knob, following the finger within `radius`.
    Engine::Ref<Engine::UI::Image> handle;
    /// Canvas units of drag for full deflection.
    float radius = 170.0f;

    /// Deflection, each axis -1..1 and the length at most 1 (right and up positive).
    glm::vec2 Direction() const { return _direction; }
    /// Deflection along x.
    float Horizontal() const { return _direction.x; }
    /// Deflection along y.
    float Vertical() const { return _direction.y; }
    /// True while a finger (or a console hold) deflects the stick.
    bool IsHeld() const { return _pressed || _holding; }
    /// Holds `deflection` (clamped to length 1) regardless of the finger; (0, 0) gives the stick back.
    void Hold(glm::vec2 deflection);
    /// True while the stick is live: its object active and the component enabled.
    bool IsActive() const { return IsActiveAndEnabled(); }

    /// Registers as Instance.
    void Awake() override;
    /// Follows the first finger.
    void Update() override;
    /// Centres the stick and hides it.
    void OnDisable() override;
    /// Clears Instance when it still points here.
    void OnDestroy() override;

private:
    void Show(bool visible);
    void Place(Engine::UI::Image* image, glm::vec2 local);

    glm::vec2 _direction{0.0f};
    glm::vec2 _centre{0.0f};
    glm::vec2 _held{0.0f};
    bool _pressed = false;
    bool _holding = false;
};

}  // namespace ArcadeIdle::Scripts
