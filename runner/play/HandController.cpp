/*
 * Create builds a zero-sized root on the canvas with two hand images under it, and Update moves
 * that root, so both hands travel together. Start runs once and may clear _isActive, after which
 * Update returns at once and nothing here sets the flag again. While active, each frame converts
 * the pointer into canvas units and then lets the mouse button choose which of the two images is
 * shown.
 */
#include "runner/play/HandController.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "ui/UiFactory.h"

namespace Game {

namespace {
// Toggles the whole object, so the finger under the palm goes with it; an empty reference is
// skipped.
void SetShown(const Engine::Ref<Engine::UI::Image>& image, bool shown) {
    if (Engine::UI::Image* i = image.Get()) i->gameObject->SetActive(shown);
}

// A hand seen from above: a palm with a raised index finger; the pressing one is smaller and darker.
Engine::UI::Image* MakeHand(Engine::World& world, const char* name, Engine::Transform* parent, float scale,
                            glm::vec4 color) {
    namespace F = UI::Factory;
    // The palm sits below the root so that the pointer falls on the finger: at scale 1 the
    // finger's centre is at -70 + 80 = 10 units above the root.
    Engine::UI::Image* palm = F::MakeImage(
        world, name, parent, F::Placement::Centered({0.0f, -70.0f * scale}, glm::vec2(110.0f * scale)), color,
        45.0f * scale);
    F::MakeImage(world, "Finger", palm->transform,
                 F::Placement::Centered({0.0f, 80.0f * scale}, {36.0f * scale, 100.0f * scale}), color,
                 18.0f * scale);
    return palm;
}
}  // namespace

void HandController::Start() {
    Show(false);
    // Without a GameManager the hand stays active; only an existing one with handActive off
    // disables it.
    if (GameManager::Instance && !GameManager::Instance->handActive) {
        _isActive = false;
        SetShown(normalHand, false);
        SetShown(handDown, false);
    }
}

void HandController::Update() {
    if (!_isActive) return;
    const Engine::Input& input = GetWorld().Get<Engine::Input>();
    Engine::UI::Canvas* canvas = parentCanvas.Get();
    Engine::UI::RectTransform* own = Engine::UI::RectTransform::Of(*gameObject);
    if (canvas && own) {
        glm::vec2 local{0.0f};
        // If the conversion fails, the hand keeps its previous position.
        if (Engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                *Engine::UI::RectTransform::Of(*canvas->gameObject), input.MousePosition(), local))
            own->anchoredPosition = local;
    }
    // Outside the placement check, so the press state still shows when the hand could not be
    // moved.
    Show(input.GetMouseButton());
}

void HandController::Show(bool pressed) {
    SetShown(normalHand, !pressed);
    SetShown(handDown, pressed);
}

HandController* HandController::Create(Engine::World& world, Engine::UI::Canvas& canvas) {
    namespace F = UI::Factory;
    Engine::GameObject* root = F::MakeRect(world, "HandPointer", canvas.transform,
                                           F::Placement::Centered({0.0f, 0.0f}, {0.0f, 0.0f}));
    auto* hand = root->AddComponent<HandController>();
    hand->parentCanvas = &canvas;
    hand->normalHand = MakeHand(world, "NormalHand", root->transform, 1.0f, {1.0f, 1.0f, 1.0f, 0.85f});
    hand->handDown = MakeHand(world, "HandDown", root->transform, 0.85f, {0.85f, 0.85f, 0.85f, 0.95f});
    return hand;
}

}  // namespace Game

MM_REFLECT(Game::HandController, "HandController") {
    using C = Game::HandController;
    type.Base<Engine::Component>()
        .Field("normalHand", &C::normalHand)
        .Field("handDown", &C::handDown)
        .Field("parentCanvas", &C::parentCanvas);
}
