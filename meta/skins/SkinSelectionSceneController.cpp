/*
 * Keeps one preview model per skin on a stand and switches between them. Awake fills
 * `skinPreviews` in catalogue order, and ShowSkin relies on that order to turn a skin index into a
 * model. Update turns the stand rather than a model, so the angle carries over when another skin
 * is shown.
 */
#include "meta/skins/SkinSelectionSceneController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "meta/skins/PlayerSkinsData.h"
#include "meta/skins/ScrollViewController.h"

MM_REFLECT(Meta::SkinSelectionSceneController, "SkinSelectionSceneController") {
    using T = Meta::SkinSelectionSceneController;
    type.Base<Engine::Component>()
        .Field("placementPosition", &T::placementPosition, Engine::FieldRequired)
        .Field("skinPreviews", &T::skinPreviews);
}

namespace Meta {

void SkinSelectionSceneController::Awake() {
    if (Game::GameManager* manager = Game::GameManager::Instance)
        if (Game::GameplayController* gameplay = manager->gameplayController.Get())
            gameplay->skinSelectionSceneController = this;
    // A catalogue assigned before Awake is kept; otherwise the shared one is loaded.
    if (!skinsData) skinsData = ArcadeIdle::Data::PlayerSkinsData::Load();
    Engine::Transform* stand = placementPosition ? placementPosition.Get() : transform;
    for (const ArcadeIdle::Data::PlayerSkinData& skin : skinsData->data) {
        Engine::GameObject* model = skin.model.Instantiate(GetWorld(), {.parent = stand});
        if (model) {
            model->transform->SetLocalPosition(glm::vec3(0.0f));
            // glm::quat takes w first, so this is the identity rotation: the model faces as the
            // stand does.
            model->transform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            model->SetActive(false);
        } else {
            Engine::Log::Error("SkinSelectionSceneController: skin '", skin.displayName,
                               "' has no model to show");
        }
        // A failed model is stored as null so that later indices still match the catalogue: if the
        // second of three skins fails, ShowSkin(2) still finds the third.
        skinPreviews.emplace_back(model);
    }
}

void SkinSelectionSceneController::OnDestroy() {
    if (Game::GameManager* manager = Game::GameManager::Instance)
        if (Game::GameplayController* gameplay = manager->gameplayController.Get())
            if (gameplay->skinSelectionSceneController.Get() == this)
                gameplay->skinSelectionSceneController = nullptr;
}

void SkinSelectionSceneController::ShowSkin(int index) {
    // An index outside the list, such as −1, matches no model and so hides them all.
    for (size_t i = 0; i < skinPreviews.size(); ++i)
        if (Engine::GameObject* model = skinPreviews[i].Get()) model->SetActive(static_cast<int>(i) == index);
    // The animation is triggered only when the index changes, and after the model has been
    // activated. Calling ShowSkin(2) twice plays it once; going through −1 in between plays it
    // again.
    if (index != _shown && index >= 0 && index < static_cast<int>(skinPreviews.size()))
        if (Engine::GameObject* model = skinPreviews[static_cast<size_t>(index)].Get())
            if (auto* animator = model->GetComponent<Engine::Animator>()) animator->SetTrigger("Upgrade");
    _shown = index;
}

void SkinSelectionSceneController::EndSkinSelection() {
    Game::EventManager::OnPlayerSkinSelectionEnded();
    gameObject->SetActive(false);
}

void SkinSelectionSceneController::Update() {
    if (ScrollViewController::isDragging) return;
    const Engine::Input& input = GetWorld().Get<Engine::Input>();
    if (!input.GetMouseButton(0)) return;
    Engine::Transform* stand = placementPosition ? placementPosition.Get() : transform;
    // Dividing pixels by dots per inch makes the turn independent of screen density: 160 pixels at
    // 320 dpi is 0.5 inch, which turns the stand by −12.5 degrees.
    const float inches = input.PointerDelta().x / input.Dpi();
    if (inches == 0.0f) return;
    glm::vec3 euler = stand->LocalEulerAngles();
    euler.y += DegreesPerInch * inches;
    stand->SetLocalEulerAngles(euler);
}

}  // namespace Meta
