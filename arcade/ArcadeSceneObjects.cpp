#include "arcade/ArcadeSceneObjects.h"

#include <memory>
#include <string>

#include "arcade/ArcadeGameplayPanel.h"
#include "arcade/ArcadeSceneController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/GameManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UiFactory.h"

namespace ArcadeIdle {
namespace {

using Engine::GameObject;

// The factory hall, in metres around the controller: a floor of kHallWidth x kHallDepth with walls on
// three sides, the open side towards the camera.
constexpr float kHallWidth = 20.0f;
constexpr float kHallDepth = 24.0f;
constexpr float kWallHeight = 3.0f;
constexpr float kWallThickness = 0.4f;

GameObject* MakeBox(Engine::World& world, const std::string& name, Engine::Transform* parent,
                    glm::vec3 position, glm::vec3 scale, const std::shared_ptr<Engine::Material>& material) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform->SetLocalPosition(position);
    go->transform->SetLocalScale(scale);
    go->AddComponent<Engine::MeshFilter>()->primitive = "Cube";
    go->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

void MakeFactory(Engine::World& world, Engine::Transform* root) {
    GameObject* factory = world.CreateGameObject("Factory", root);
    Engine::Transform* t = factory->transform;

    GameObject* floor = world.CreateGameObject("Floor", t);
    floor->transform->SetLocalScale({kHallWidth / 10.0f, 1.0f, kHallDepth / 10.0f});
    floor->AddComponent<Engine::MeshFilter>()->primitive = "Plane";
    floor->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<Engine::Material>("ArcadeFloor", glm::vec4(0.78f, 0.80f, 0.76f, 1.0f)));

    auto wall = std::make_shared<Engine::Material>("ArcadeWall", glm::vec4(0.93f, 0.86f, 0.72f, 1.0f));
    const float y = kWallHeight * 0.5f;
    MakeBox(world, "WallBack", t, {0.0f, y, kHallDepth * 0.5f}, {kHallWidth, kWallHeight, kWallThickness},
            wall);
    MakeBox(world, "WallLeft", t, {-kHallWidth * 0.5f, y, 0.0f}, {kWallThickness, kWallHeight, kHallDepth},
            wall);
    MakeBox(world, "WallRight", t, {kHallWidth * 0.5f, y, 0.0f}, {kWallThickness, kWallHeight, kHallDepth},
            wall);

    // The sign over the back wall.
    GameObject* sign =
        MakeBox(world, "Sign", t, {0.0f, kWallHeight + 1.0f, kHallDepth * 0.5f - 0.3f}, {8.0f, 1.6f, 0.2f},
                std::make_shared<Engine::Material>("ArcadeSign", glm::vec4(0.06f, 0.36f, 0.42f, 1.0f)));
    GameObject* label = world.CreateGameObject("Label", sign->transform);
    label->transform->SetLocalPosition({0.0f, 0.0f, -0.6f});
    label->transform->SetLocalScale({1.0f / 8.0f, 1.0f / 1.6f, 1.0f});
    auto* text = label->AddComponent<Engine::TextMesh>();
    text->text = "MASK FACTORY";
    text->fontSize = 0.9f;
    text->bold = true;
    text->color = {0.96f, 0.72f, 0.18f, 1.0f};
}

void MakeCamera(Engine::World& world, Engine::Transform* root) {
    GameObject* go = world.CreateGameObject("ArcadeCamera", root);
    go->transform->SetLocalPosition({0.0f, 22.0f, -16.0f});
    go->transform->SetLocalEulerAngles({52.0f, 0.0f, 0.0f});
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->depth = 1.0f;
}

}  // namespace

bool BuildArcadeScene(Engine::World& world, Engine::Scene& scene) {
    GameObject* root = world.CreateGameObject("ArcadeSceneController", &scene);
    root->SetActive(false);
    root->transform->SetPosition(FactoryOrigin);
    root->AddComponent<Scripts::ArcadeSceneController>();
    MakeFactory(world, root->transform);
    MakeCamera(world, root->transform);
    root->SetActive(true);
    return true;
}

ArcadeFrameObjects BuildArcadeFrame(Engine::World& world, UI::UIManager* manager, UI::UIPanel* placeholder) {
    world.RegisterScene(Game::GameManager::ArcadeSceneName, BuildArcadeScene);

    ArcadeFrameObjects objects;
    if (!manager || !placeholder) return objects;
    Engine::Transform* canvas = placeholder->transform->Parent();
    if (!canvas) {
        Engine::Log::Error("BuildArcadeFrame: the arcade panel placeholder '",
                           placeholder->gameObject->Path(),
                           "' has no canvas above it; the arcade HUD is not built");
        return objects;
    }
    using UI::Factory::Placement;
    GameObject* go = UI::Factory::MakeRect(world, "ArcadeGameplayPanel", canvas, Placement::Stretch());
    go->SetActive(false);
    go->AddComponent<Engine::UI::CanvasGroup>();
    auto* panel = go->AddComponent<Scripts::ArcadeGameplayPanel>();
    panel->nextLevel = UI::Factory::MakeButton(world, "LeaveButton", go->transform,
                                               Placement::Bottom(220.0f, {520.0f, 150.0f}), "LEAVE");
    go->SetActive(true);
    if (!manager->ReplacePanel(placeholder, panel)) {
        world.Destroy(go);
        return objects;
    }
    panel->HidePanel(false);
    objects.arcadeGameplayPanel = panel;
    return objects;
}

}  // namespace ArcadeIdle
