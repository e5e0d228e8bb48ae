/*
 * Wraps World and Input calls so that a test can set up a canvas and touch it in a few lines.
 * MakeRect is the base of MakeButton, and both return components on objects created in the World
 * passed in. Finger sends a pointer event and then steps that World once, so the event has been
 * through a frame when the call returns.
 */
#pragma once
// Small builders for UI tests: a World with a screen of a given size, canvases, rectangles, buttons,
// and a finger that presses, moves and lifts across frames.

#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace UiTest {

constexpr float kFrame = 1.0f / 60.0f;

// The member order matters, because tests fill it with nested braces in this order. The defaults
// give a 100 x 100 box at the centre of the parent.
struct RectSpec {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

inline Engine::UI::RectTransform* MakeRect(Engine::World& world, const std::string& name,
                                           Engine::Transform* parent, const RectSpec& spec = {}) {
    Engine::GameObject* go = world.CreateGameObject(name, parent);
    auto* rt = go->AddComponent<Engine::UI::RectTransform>();
    rt->anchorMin = spec.anchorMin;
    rt->anchorMax = spec.anchorMax;
    rt->pivot = spec.pivot;
    rt->anchoredPosition = spec.position;
    // This is the size only when both anchors coincide. With stretched anchors it is added to the
    // anchor span, so 0 means exactly as large as that span.
    rt->sizeDelta = spec.size;
    return rt;
}

inline Engine::UI::Canvas* MakeCanvas(Engine::World& world, const std::string& name = "Canvas",
                                      int sortingOrder = 0) {
    Engine::GameObject* go = world.CreateGameObject(name);
    auto* canvas = go->AddComponent<Engine::UI::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

/// A button with a white image and a label child.
inline Engine::UI::Button* MakeButton(Engine::World& world, const std::string& name,
                                      Engine::Transform* parent, glm::vec2 position,
                                      glm::vec2 size = {200.0f, 100.0f}, const std::string& label = "") {
    Engine::UI::RectTransform* rt =
        MakeRect(world, name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size});
    rt->gameObject->AddComponent<Engine::UI::Image>();
    auto* button = rt->gameObject->AddComponent<Engine::UI::Button>();
    // An empty label creates no child object at all.
    if (!label.empty()) {
        Engine::UI::RectTransform* text = MakeRect(world, "Label", rt->transform);
        text->StretchToParent();
        text->gameObject->AddComponent<Engine::UI::Text>()->text = label;
    }
    return button;
}

/// The finger, in screen pixels; each call is one frame.
struct Finger {
    // A reference, so the World must outlive the finger.
    Engine::World& world;
    void Down(glm::vec2 p) {
        world.Get<Engine::Input>().PointerDown(p);
        world.Step(kFrame);
    }
    void Move(glm::vec2 p) {
        world.Get<Engine::Input>().PointerMove(p);
        world.Step(kFrame);
    }
    void Up(glm::vec2 p) {
        world.Get<Engine::Input>().PointerUp(p);
        world.Step(kFrame);
    }
    // Takes two frames: the press is processed before the lift is sent.
    void Tap(glm::vec2 p) {
        Down(p);
        Up(p);
    }
};

}  // namespace UiTest
