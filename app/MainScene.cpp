#include "app/MainScene.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/MainSceneFlow.h"

namespace App {

bool BuildMainScene(Engine::World& world, const Options& options) {
    (void)options;
    // The view onto the runner road and the sun; the camera rig moves the camera later.
    Engine::GameObject* camera = world.CreateGameObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Engine::Camera>();
    camera->transform->SetPosition({0.0f, 9.0f, -11.0f});
    camera->transform->SetEulerAngles({32.0f, 0.0f, 0.0f});
    Engine::GameObject* sun = world.CreateGameObject("Directional Light");
    sun->AddComponent<Engine::Light>();
    sun->transform->SetEulerAngles({50.0f, -30.0f, 0.0f});

    // The flow next: it registers the additive scenes' placeholders that later features replace.
    Game::BuildFlowObjects(world);
    return true;
}

}  // namespace App
