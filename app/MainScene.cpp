#include "app/MainScene.h"

#include "ads/AdObjects.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/services/AdNetworkOverlay.h"
#include "engine/ui/UiSystem.h"
#include "engine/render/Light.h"
#include "game/GameplayController.h"
#include "game/MainSceneFlow.h"
#include "meta/CurrencyController.h"
#include "meta/CurrencyObjects.h"
#include "meta/UI/CurrencyPanel.h"
#include "runner/levels/LevelObjects.h"
#include "ui/MainSceneUi.h"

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
    // The state changes played behind the full-screen fade.
    Game::FlowSceneOptions flowOptions;
    flowOptions.fadeTransitions = {{Game::GameState::FinishSuccess, Game::GameState::Menu},
                                   {Game::GameState::FinishFail, Game::GameState::Menu},
                                   {Game::GameState::ShopRestoration, Game::GameState::Menu}};
    Game::FlowObjects flow = Game::BuildFlowObjects(world, flowOptions);
    // The runner's level controller takes over from the flow's stand-in.
    Runner::BuildLevelObjects(world, flow.gameplayController);
    TavlinSDK::BuildAdObjects(world);
    // The panels of every state, sound and haptics, then the currency displays over them.
    UI::UiObjects ui = UI::BuildUiObjects(world);
    Meta::CurrencyObjects currency = Meta::BuildCurrencyObjects(world, ui.uiManager);
    flow.gameplayController->mainCurrency = currency.gold;
    flow.gameplayController->currencyPanel = currency.currencyPanel;

    // The UI over the world, and full-screen ads and the banner over everything else.
    world.Get<Engine::FrameBuilder>().AddLayer(
        [&world](Engine::RenderFrame& frame, glm::ivec2) { Engine::UI::BuildUiItems(world, frame); }, 100);
    world.Get<Engine::FrameBuilder>().AddLayer(
        [&world](Engine::RenderFrame& frame, glm::ivec2) { Engine::AppendAdOverlay(world, frame); }, 1000);
    return true;
}

}  // namespace App
