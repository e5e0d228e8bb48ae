#pragma once
// An on-screen hand that follows the finger, for presentation recordings: the open hand while no touch
// is held, the pressing hand while one is. It sits on a screen-space canvas, whose units it converts the
// pointer's screen pixels into; when the game manager's `handActive` is off as it starts, neither hand is
// ever drawn.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class World;
class Transform;
}  // namespace Engine
namespace Engine::UI {
class Image;
class Canvas;
}  // namespace Engine::UI

namespace Game {

class HandController : public Engine::Component {
public:
    /// The open hand.
    Engine::Ref<Engine::UI::Image> normalHand;
    /// The pressing hand.
    Engine::Ref<Engine::UI::Image> handDown;
    /// The canvas the hand moves on; this component's object is placed in its rectangle.
    Engine::Ref<Engine::UI::Canvas> parentCanvas;

    /// Shows the open hand, or turns everything off when GameManager's `handActive` is false.
    void Start() override;
    /// While active: moves to the pointer and shows the hand that matches the touch state.
    void Update() override;

    /// False once the hand has been switched off for good.
    bool IsActive() const { return _isActive; }

    /// Builds the hand pointer (its two hands drawn from rounded shapes) on `canvas`.
    static HandController* Create(Engine::World& world, Engine::UI::Canvas& canvas);

private:
    void Show(bool pressed);

    bool _isActive = true;
};

}  // namespace Game
