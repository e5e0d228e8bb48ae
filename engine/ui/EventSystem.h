#pragma once
// Turns the finger into UI events. Each frame, right after Input has applied the frame's touches and
// before any Update, it refreshes the UI (UiSystem::Refresh), ray-casts the finger against the
// raycast-target graphics of the shown canvases from the top of the draw order down (skipping graphics
// under canvas groups that do not block raycasts, and points outside their masks), and sends:
//
//   press:   pointer enter, pointer down (to the first handler up the hierarchy), potential drag;
//   move:    begin drag once the finger has moved `dragThreshold` pixels, then drag; a drag taken by
//            another object than the pressed one (a scroll view around a button) cancels the press;
//   release: pointer up to the pressed object, click when released over that same object, end drag,
//            pointer exit.
//
// Game code asks IsPointerOverGameObject() (is the finger over UI now?) and PressStartedOverUI() (did
// this press begin on UI?) to ignore touches meant for buttons.

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/EventData.h"

namespace Engine::UI {

class UiSystem;

class EventSystem : public Service {
public:
    explicit EventSystem(World& world);
    ~EventSystem() override;

    /// The event system of World::Current(), or null when it has none.
    static EventSystem* Current();
    /// The order of the event pass at Phase::Input (after Input's own, before game input systems at 0).
    static constexpr int kPhaseOrder = -50;

    /// Pixels the finger must move from the press before a drag begins.
    float dragThreshold = 10.0f;

    /// True while the finger is down (or lifting this frame) over a raycast-target graphic.
    bool IsPointerOverGameObject() const { return _overUi; }
    /// True while the current press (or the one released this frame) began over UI.
    bool PressStartedOverUI() const { return _pressOverUi; }
    /// The pointer as the handlers see it.
    const PointerEventData& Pointer() const { return _pointer; }

    /// The selected object (an input field being edited, the last pressed selectable), or null.
    GameObject* CurrentSelectedGameObject() const { return _selected.Get(); }
    /// Moves the selection, sending deselect to the old object and select to the new one.
    void SetSelectedGameObject(GameObject* go);

    /// The topmost raycast-target graphic under `screen` as the last refresh saw it.
    RaycastResult Raycast(glm::vec2 screen) const;
    /// Every raycast-target graphic under `screen`, topmost first.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screen) const;

    /// A whole tap at `screen` at once (press and release), as the console's click does. Refreshes the
    /// UI first; does nothing while the real finger is down.
    void Tap(glm::vec2 screen);

    /// Runs one event pass (the per-frame system calls it).
    void Process();

private:
    void Press(PointerEventData& data, GameObject* over);
    void Release(PointerEventData& data, GameObject* over);
    void Drag(PointerEventData& data);
    void UpdateHover(PointerEventData& data, GameObject* over);
    void DeselectIfChanged(GameObject* over);
    void UpdateTransitions();

    World& _world;
    UiSystem& _ui;
    int _systemId = 0;
    PointerEventData _pointer;
    std::vector<Ref<GameObject>> _hovered;
    Ref<GameObject> _selected;
    bool _overUi = false;
    bool _pressOverUi = false;
};

}  // namespace Engine::UI
