/*
 * Runs once per frame in the Input phase, turning key presses into focus moves and taps. The
 * reachable controls are worked out afresh for every move, and the focus is checked again before a
 * tap and at the end of the step, so no list of controls is kept between frames. That last check
 * also stores the rectangle from which the focus ring is drawn later.
 */
#include "engine/ui/KeyboardNavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiCommands.h"
#include "engine/ui/UiSystem.h"

namespace Engine::UI {

KeyboardNavigation::KeyboardNavigation(World& world) : _world(world) {
    _system = world.AddSystem(
        Phase::Input, [this] { Step(); }, 10);  // after the Input service (-100)
}

// The registered callback captures `this`, so it must be removed before the object goes away.
KeyboardNavigation::~KeyboardNavigation() {
    _world.RemoveSystem(_system);
}

std::vector<GameObject*> KeyboardNavigation::Reachable() const {
    struct Entry {
        GameObject* go;
        glm::vec2 at;
    };
    std::vector<Entry> entries;
    UiSystem& ui = _world.Get<UiSystem>();
    ui.Refresh();
    for (const UiNode& node : ui.Nodes()) {
        GameObject* go = node.gameObject;
        if (!go || !go->GetComponent<Selectable>()) continue;
        const TapReach reach = ReachByTap(_world, *go);
        if (reach.point) entries.push_back({go, *reach.point});
    }
    // Reading order: rows from the top of the screen (larger y), then left to right; controls whose
    // centres lie within a few pixels of each other share a row.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (std::abs(a.at.y - b.at.y) > 8.0f) return a.at.y > b.at.y;
        return a.at.x < b.at.x;
    });
    std::vector<GameObject*> out;
    // An object met more than once keeps only its first place in reading order, so Tab stops on it
    // once.
    for (const Entry& e : entries)
        if (std::find(out.begin(), out.end(), e.go) == out.end()) out.push_back(e.go);
    return out;
}

bool KeyboardNavigation::MoveFocus(int steps) {
    const std::vector<GameObject*> reachable = Reachable();
    if (reachable.empty()) {
        _focused = {};
        return false;
    }
    const auto n = static_cast<int>(reachable.size());
    const auto it = std::find(reachable.begin(), reachable.end(), _focused.Get());
    int index = 0;
    // A focus missing from the list counts as none, and then only the sign of `steps` matters.
    // Otherwise the index wraps: with 5 controls, one step back from 0 gives (-1 % 5 + 5) % 5 = 4.
    // Adding n is needed because % keeps the sign in C++.
    if (it == reachable.end())
        index = steps >= 0 ? 0 : n - 1;  // a fresh focus starts at the first (or, going back, the last)
    else
        index = ((static_cast<int>(it - reachable.begin()) + steps) % n + n) % n;
    _focused = reachable[static_cast<size_t>(index)];
    return true;
}

void KeyboardNavigation::Activate() {
    EventSystem& events = _world.Get<EventSystem>();
    if (GameObject* go = _focused.Get()) {
        const TapReach reach = ReachByTap(_world, *go);
        if (reach.point) {
            events.Tap(*reach.point);
            return;
        }
        // A focused control that a tap cannot reach loses the focus, and the press falls through
        // to `tapPoint`.
        _focused = {};
    }
    events.Tap(_world.Get<UiSystem>().ScreenSize() * tapPoint);
}

void KeyboardNavigation::Step() {
    const Input& input = _world.Get<Input>();
    const bool activate =
        input.GetKeyDown("space") || input.GetKeyDown("return") || input.GetKeyDown("keypad enter");
    // Asked on every step, with or without a key press. While it answers true, focus and ring stay
    // as they were.
    if (covered && covered(activate)) return;
    // Tab is handled before activation, so pressing both in one frame taps the newly focused
    // control.
    if (input.GetKeyDown("tab")) {
        const bool back = input.GetKey("left shift") || input.GetKey("right shift");
        MoveFocus(back ? -1 : 1);
    }
    if (activate) Activate();
    // The ring follows its control, and goes when the control can no longer be reached.
    if (GameObject* go = _focused.Get()) {
        const TapReach reach = ReachByTap(_world, *go);
        if (reach.point)
            _ring = reach.shown;
        else
            _focused = {};
    }
}

void KeyboardNavigation::AppendFocusRing(std::vector<UiItem>& out) const {
    if (!_focused.Get()) return;
    const float screenHeight = _world.Get<UiSystem>().ScreenSize().y;
    // The thickness follows the screen height: 5 becomes 10 at 1920, and small screens keep at
    // least 2 pixels.
    const float w = std::max(2.0f, ringWidth * screenHeight / 960.0f);
    // Growing the rectangle by one bar width on each side puts the bars around the control instead
    // of over it.
    const Rect r{_ring.x - w, _ring.y - w, _ring.width + 2.0f * w, _ring.height + 2.0f * w};
    const ScreenRect bars[4] = {{r.x, r.y, r.width, w},
                                {r.x, r.y + r.height - w, r.width, w},
                                {r.x, r.y, w, r.height},
                                {r.x + r.width - w, r.y, w, r.height}};
    for (const ScreenRect& bar : bars) {
        UiItem item;
        item.kind = UiItemKind::Quad;
        item.rect = bar;
        item.color = ringColor;
        out.push_back(std::move(item));
    }
}

}  // namespace Engine::UI
