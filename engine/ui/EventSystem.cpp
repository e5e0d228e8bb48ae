/*
 * Drives one pointer through press, drag and release, and calls the handlers it meets. Process
 * refreshes the UI, ray-casts against the lists that refresh left in UiSystem, and passes the
 * object found to Press, Release, or UpdateHover and Drag. What a press has set up lives in
 * `_pointer` from one frame to the next. Tap runs Press and Release on pointer data of its own,
 * but shares the hover chain and the selection with the real finger.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace Engine::UI {

EventSystem::EventSystem(World& world) : _world(world), _ui(world.Get<UiSystem>()) {
    // The lambda holds `this`, so the id is kept for the destructor to unregister it; otherwise
    // the world would keep a callback into a destroyed object.
    _systemId = world.AddSystem(
        Phase::Input, [this] { Process(); }, kPhaseOrder);
}

EventSystem::~EventSystem() {
    _world.RemoveSystem(_systemId);
}

EventSystem* EventSystem::Current() {
    World* world = World::Current();
    return world ? world->Find<EventSystem>() : nullptr;
}

namespace {

// True when the graphic of `e` takes a touch at `screen`.
bool Hits(const UiGraphicEntry& e, const UiNode& node, glm::vec2 screen) {
    if (!e.graphic->raycastTarget || !node.blocksRaycasts || !node.rect) return false;
    if (!node.bounds.Contains(screen) || (node.clipped && !node.clip.Contains(screen))) return false;
    const glm::mat3& m = node.toScreen;
    // Determinant of the scale and rotation part: scales of 2 and 3 give 6, a zero scale on one
    // axis gives 0. Such a flattened graphic has no inverse to map the touch with, so it cannot be
    // hit.
    const float det = m[0].x * m[1].y - m[1].x * m[0].y;
    if (std::abs(det) < 1e-12f) return false;
    // The 1 in the third component makes the translation count. The graphic then has the last
    // word, so it may refuse points inside its rectangle.
    const glm::vec2 local(glm::inverse(m) * glm::vec3(screen, 1.0f));
    return e.graphic->IsRaycastLocationValid(local, node.localRect);
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screen) const {
    std::vector<RaycastResult> hits;
    const auto& graphics = _ui.Graphics();
    const auto& nodes = _ui.Nodes();
    // Later entries are drawn on top, hence the walk from the end. Decrementing inside the test
    // keeps the unsigned index from wrapping: three graphics give 2, 1, 0, and an empty list ends
    // at once.
    for (size_t i = graphics.size(); i-- > 0;) {
        const UiNode& node = nodes[static_cast<size_t>(graphics[i].node)];
        if (Hits(graphics[i], node, screen))
            hits.push_back({node.gameObject, graphics[i].graphic, screen, static_cast<int>(i)});
    }
    return hits;
}

RaycastResult EventSystem::Raycast(glm::vec2 screen) const {
    const auto& graphics = _ui.Graphics();
    const auto& nodes = _ui.Nodes();
    // Same walk as RaycastAll, but it stops at the first hit and builds no list.
    for (size_t i = graphics.size(); i-- > 0;) {
        const UiNode& node = nodes[static_cast<size_t>(graphics[i].node)];
        if (Hits(graphics[i], node, screen))
            return {node.gameObject, graphics[i].graphic, screen, static_cast<int>(i)};
    }
    return {};
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = _selected.Get();
    if (old == go) return;
    // The new selection is in place before the old one hears of its loss, so a deselect handler that
    // asks who is selected (an input field ending its edit) does not select again.
    _selected = go;
    // Handlers get a copy, so what they change in it, `used` for example, does not leak into the
    // press in progress.
    PointerEventData data = _pointer;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // A deselect handler may itself have moved the selection; `go` is told it is selected only if
    // it still is.
    if (go && _selected.Get() == go)
        ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(data); });
}

// Compares the chain from `over` up to its root with the chain of the last call, and sends exits
// before enters. Moving from one button to its sibling exits the first and enters the second,
// while their common parent hears nothing. A null `over` gives an empty chain, so everything still
// hovered exits.
void EventSystem::UpdateHover(PointerEventData& data, GameObject* over) {
    std::vector<GameObject*> chain;
    for (GameObject* go = over; go;
         go = go->transform->Parent() ? go->transform->Parent()->gameObject : nullptr)
        chain.push_back(go);
    std::vector<Ref<GameObject>> previous;
    previous.swap(_hovered);
    for (const Ref<GameObject>& ref : previous) {
        GameObject* go = ref.Get();
        if (go && std::find(chain.begin(), chain.end(), go) == chain.end())
            ExecuteEvents::Execute<IPointerExitHandler>(
                go, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    for (GameObject* go : chain) {
        const bool was = std::any_of(previous.begin(), previous.end(),
                                     [go](const Ref<GameObject>& r) { return r.Get() == go; });
        if (!was)
            ExecuteEvents::Execute<IPointerEnterHandler>(
                go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        // Recorded whether or not an enter handler ran, so the object counts as already hovered
        // next time.
        _hovered.emplace_back(go);
    }
    data.pointerEnter = over;
}

// Pressing a child of the selected object keeps the selection, because the search climbs to the
// same handler. Pressing elsewhere, empty space included, clears it. The pressed object is not
// selected here.
void EventSystem::DeselectIfChanged(GameObject* over) {
    GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    if (handler != _selected.Get()) SetSelectedGameObject(nullptr);
}

void EventSystem::Press(PointerEventData& data, GameObject* over) {
    data.eligibleForClick = true;
    data.delta = glm::vec2(0.0f);
    data.dragging = false;
    data.used = false;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Comes before the down handlers, so the old selection has heard of its loss by the time one
    // of them sets a new one.
    DeselectIfChanged(over);
    UpdateHover(data, over);
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that takes clicks but no downs must still be remembered, as Release clicks only
    // the object held in `pointerPress`.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    // Looked up separately from the press: for a button inside a scroll view, the button can hold
    // the press while the scroll view gets the drag.
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    data.pointerDrag = drag;
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Release(PointerEventData& data, GameObject* over) {
    GameObject* pressed = data.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Compares handlers, not the graphics touched: pressing a button's label and releasing over
    // its icon still clicks, since both lead up to the button.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (pressed && pressed == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(
            pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    // End drag goes out only when begin drag did; a potential drag that never passed the threshold
    // ends silently.
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.dragging = false;
    data.pointerDrag.Reset();
    // The finger has left the screen: it is over nothing any more.
    UpdateHover(data, nullptr);
}

void EventSystem::Drag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    // A finger that rests sends no drag events, even in the middle of a drag.
    if (!drag || data.delta == glm::vec2(0.0f)) return;
    // Measured from the press point, not per frame, so slow movement adds up: at 4 pixels a frame
    // in a straight line, a threshold of 10 is passed on the third frame, at 12. That same frame
    // goes on to send the first OnDrag too.
    if (!data.dragging && glm::length(data.position - data.pressPosition) >= dragThreshold) {
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    if (!data.dragging) return;
    // A drag taken by another object than the pressed one cancels the press (no click on release).
    if (GameObject* pressed = data.pointerPress.Get(); pressed && pressed != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(pressed,
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        // With the press forgotten, this block does not run again on later frames, and Release
        // finds nothing to send an up or a click to.
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::UpdateTransitions() {
    // Unscaled time keeps the transitions independent of the game's time scale.
    const float dt = _world.time.unscaledDeltaTime;
    for (Selectable* s : _ui.Selectables())
        s->UpdateTransition(dt, false);
}

void EventSystem::Process() {
    Input& input = _world.Get<Input>();
    _ui.Refresh();
    const bool down = input.GetMouseButtonDown(), up = input.GetMouseButtonUp(),
               held = input.GetMouseButton();
    // The frame of the lift counts as present, so Release still learns what lies under the finger.
    const bool present = down || up || held;
    PointerEventData& p = _pointer;
    p.position = input.MousePosition();
    // On the first frame of a press the distance from the previous touch is not movement, so it is
    // dropped.
    p.delta = down ? glm::vec2(0.0f) : input.PointerDelta();
    p.pointerCurrentRaycast = present ? Raycast(p.position) : RaycastResult{};
    GameObject* over = p.pointerCurrentRaycast.gameObject;
    _overUi = over != nullptr;
    // Not exclusive with the release below: a touch that begins and ends within one frame runs
    // Press, then Release, and can still click.
    if (down) {
        _pressOverUi = _overUi;
        Press(p, over);
    }
    if (up) {
        Release(p, over);
    } else if (present) {
        UpdateHover(p, over);
        Drag(p);
    } else {
        // Cleared only on a frame without any finger, so the answer still holds during the frame
        // of the release.
        _pressOverUi = false;
    }
    UpdateTransitions();
}

void EventSystem::Tap(glm::vec2 screen) {
    // A tap would replace the hover chain and perhaps the selection under a press in progress.
    if (_world.Get<Input>().GetMouseButton()) return;
    _ui.Refresh();
    PointerEventData data;
    data.position = screen;
    data.pointerCurrentRaycast = Raycast(screen);
    GameObject* over = data.pointerCurrentRaycast.gameObject;
    Press(data, over);
    Release(data, over);
}

}  // namespace Engine::UI
