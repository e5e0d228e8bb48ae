/*
 * Sets up the scene objects around the mask collections: the collection controller, a canvas for
 * the unlock bars and, on request, the hand pointer. The unlock bar itself is not made here, as it
 * belongs to a character. BuildMaskCollectionObjects instead gives the level controller two
 * callbacks, one that attaches a bar to a created character and one that deactivates it.
 */
#include "runner/play/MaskCollectionObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameplayController.h"
#include "meta/unlockbar/UnlockBarController.h"
#include "runner/levels/LevelController.h"
#include "runner/play/HandController.h"
#include "runner/play/MaskCollectionController.h"
#include "runner/play/PlayerPointController.h"

namespace Game {

namespace {
Engine::UI::Canvas* MakeCanvas(Engine::World& world, const char* name, int sortingOrder) {
    Engine::GameObject* go = world.CreateGameObject(name);
    Engine::UI::RectTransform::Of(*go);
    auto* canvas = go->AddComponent<Engine::UI::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->uiScaleMode = Engine::UI::ScaleMode::Expand;
    return canvas;
}
}  // namespace

// Calling this again for the same character returns the bar it already has. The points component
// is looked up before anything is created, so a character without one gets no half-made bar, just
// a log entry and nullptr.
UnlockBarController* AttachUnlockBar(Engine::World& world, Engine::GameObject& character,
                                     Engine::UI::Canvas& canvas, glm::vec3 offset) {
    if (auto* existing = character.GetComponentInChildren<UnlockBarController>(true)) return existing;
    auto* points = character.GetComponentInChildren<PlayerPointController>(true);
    if (!points) {
        Engine::Log::Error("AttachUnlockBar: '", character.Path(),
                           "' has no PlayerPointController; no unlock bar");
        return nullptr;
    }
    UnlockBarController* bar = UnlockBarController::Create(world, character.transform, offset, canvas);
    bar->Bind(*points, points->pointChanged, points->maskChanged);
    return bar;
}

void DeactivateUnlockBar(Engine::GameObject& character) {
    if (auto* bar = character.GetComponentInChildren<UnlockBarController>(true)) bar->Deactivate();
}

MaskCollectionObjects BuildMaskCollectionObjects(Engine::World& world, GameplayController* gameplay,
                                                 const MaskCollectionOptions& options) {
    MaskCollectionObjects out;
    out.maskCollectionController =
        world.CreateGameObject("MaskCollectionController")->AddComponent<MaskCollectionController>();
    if (gameplay) gameplay->maskCollectionController = out.maskCollectionController;

    out.unlockBarCanvas = MakeCanvas(world, "UnlockBarCanvas", options.unlockBarSortingOrder);
    // The callbacks are set when there is a gameplay controller whose level controller is a
    // LevelController; otherwise the canvas still exists but nothing here attaches bars to it.
    // Characters created before this point get no bar through the callback.
    if (auto* levels = gameplay ? dynamic_cast<LevelController*>(gameplay->levelController.Get()) : nullptr) {
        // The callback runs long after this function returns, so it holds the canvas through a Ref
        // that is checked on use, and its own copy of the offset instead of a reference to
        // `options`.
        Engine::Ref<Engine::UI::Canvas> canvas(out.unlockBarCanvas);
        const glm::vec3 offset = options.unlockBarOffset;
        levels->characterCreated = [&world, canvas, offset](Engine::GameObject& character) {
            if (Engine::UI::Canvas* c = canvas.Get()) AttachUnlockBar(world, character, *c, offset);
        };
        levels->deactivateUnlockBar = [](Engine::GameObject& character) { DeactivateUnlockBar(character); };
    }

    // The hand's canvas is created just for the pointer, so without the option neither of them
    // exists.
    if (options.handPointer)
        out.handController =
            HandController::Create(world, *MakeCanvas(world, "HandCanvas", options.handSortingOrder));
    return out;
}

}  // namespace Game
