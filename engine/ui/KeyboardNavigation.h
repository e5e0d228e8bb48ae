#pragma once
// Playing the UI with the keyboard: Tab moves the focus to the next control a tap would reach (Shift+Tab
// to the previous one), in reading order (top to bottom, then left to right); Space or Enter taps the
// focused control, or, with none focused, the screen at `tapPoint` (the game puts it where a tap on open
// screen lands, such as the menu's tap area that starts the level). The focused control gets a ring drawn
// around it on top of the UI. A focus whose control is no longer reachable (its panel closed, something
// covers it) is dropped, and its ring with it.
//
// Keys are read at the Input phase, after the Input service has applied the frame's events, so a key
// press and a finger tap in one frame are seen in the order a player made them.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UiTypes.h"

namespace Engine {
struct UiItem;
class GameObject;
}  // namespace Engine

namespace Engine::UI {

class KeyboardNavigation : public Service {
public:
    explicit KeyboardNavigation(World& world);
    ~KeyboardNavigation() override;

    /// The focused control's object, or null.
    GameObject* Focused() const { return _focused.Get(); }
    /// The controls a tap reaches now, in reading order.
    std::vector<GameObject*> Reachable() const;
    /// Moves the focus `steps` controls on (negative: back), wrapping; false when none is reachable.
    bool MoveFocus(int steps);
    /// Taps the focused control, or the screen at `tapPoint` when none is focused.
    void Activate();
    /// Adds the focus ring (four bars around the focused control) to `out`; nothing without a focus.
    void AppendFocusRing(std::vector<UiItem>& out) const;

    /// Asked first by Space/Enter and Tab: while it answers true (a full-screen ad covers the UI, say)
    /// the keys are its to handle and the UI under it is left alone.
    std::function<bool(bool activate)> covered;

    /// Where Space/Enter taps with no focus, in viewport units (0..1, origin bottom-left).
    glm::vec2 tapPoint{0.5f, 0.5f};
    glm::vec4 ringColor{1.0f, 0.84f, 0.0f, 1.0f};
    /// Bar thickness in screen pixels (scaled with the screen height from 960).
    float ringWidth = 5.0f;

private:
    void Step();

    World& _world;
    int _system = 0;
    Ref<GameObject> _focused;
    Rect _ring;
};

}  // namespace Engine::UI
