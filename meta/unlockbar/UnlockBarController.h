#pragma once
// The small bar carried with the runner character that shows how far the mask's value has come from the
// current mask level's threshold towards the next one.
//
// Guarantees: every value change shows the bar, animates the fill to the new fraction and restarts a
// 2-second countdown after which the bar hides. After a level change the fill first runs out to full
// (rising) or to empty (falling) and then starts again from the other end. A new change replaces the fill
// animation still running, so two animations never fight over the fill. At the top level (no next
// threshold above the current one) the fraction is 1.
//
// The bar's picture lives on a screen-space canvas and is placed, every frame it is shown, over the
// world position of this component's object (a child of the character).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {
class World;
class Transform;
}  // namespace Engine
namespace Engine::UI {
class Image;
class Canvas;
}  // namespace Engine::UI

namespace Game {

class UnlockBarController : public Engine::Component {
public:
    /// Seconds the bar stays visible after the last change.
    static constexpr float kVisibleSeconds = 2.0f;

    /// The bar; its fill amount is the shown fraction. Its parent object is the frame that pulses.
    Engine::Ref<Engine::UI::Image> fillImage;
    /// Shown while the bar is visible.
    Engine::Ref<Engine::GameObject> parent;
    /// The component that owns the subscribed events (the character's PlayerPointController).
    Engine::Ref<Engine::Component> playerPointController;
    /// The mask changed level since the last update.
    bool maskChanged = false;
    /// The value at the last update.
    float lastPoint = 0.0f;
    /// The bar is visible and counting down.
    bool isActive = false;
    /// Seconds left before the bar hides.
    float duration = 0.0f;

    /// Subscribes to `source`'s (threshold, value, next threshold) and level-change events; any earlier
    /// source is released first. The events must be members of `source`, which is held in
    /// `playerPointController` so that they are never touched after it is gone.
    void Bind(Engine::Component& source, Engine::Event<float, float, float>& pointChanged,
              Engine::Event<>& levelChanged);
    /// Removes both subscriptions and hides the bar for good (bonus levels).
    void Deactivate();

    /// Handler of the source's pointChanged: shows the bar and animates it to the new fraction.
    void UpdateBar(float oldPoint, float value, float nextPoint);
    /// Handler of the source's maskChanged: the next update is a level change.
    void OnMaskChanged() { maskChanged = true; }

    /// (value - old) / (next - old) clamped to 0..1; 1 when next is not above old.
    static float Fraction(float oldPoint, float value, float nextPoint);
    /// Seconds a fill animation over `distance` of the bar takes at `secondsPerBar`, clamped to 0.03..1.
    static float FillSeconds(float distance, float secondsPerBar);

    /// Counts down and hides the bar when the time is up.
    void Update() override;
    /// Keeps the shown bar over this object's position on screen.
    void LateUpdate() override;
    void OnDestroy() override;

    /// Builds a bar for a character: this component on a new child of `anchor` at `localPosition`, and its
    /// picture (hidden) on `canvas`, which is destroyed with the component.
    static UnlockBarController* Create(Engine::World& world, Engine::Transform* anchor,
                                       glm::vec3 localPosition, Engine::UI::Canvas& canvas);

private:
    void Unbind();
    Engine::Transform* Frame() const;
    float CurrentFill() const;
    void SetFill(float amount);
    Engine::Tween FillTween(float from, float to, float seconds);

    Engine::Event<float, float, float>* _pointChanged = nullptr;
    Engine::Event<>* _levelChanged = nullptr;
    Engine::Ref<Engine::UI::Canvas> _canvas;
    Engine::Sequence _fill;
    bool _ownsView = false;
};

}  // namespace Game
