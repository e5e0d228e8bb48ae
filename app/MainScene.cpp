#include "app/MainScene.h"

#include "ads/AdObjects.h"
#include "ads/AdSkipBadge.h"
#include "app/NavMeshDebugView.h"
#include "arcade/ArcadeSceneObjects.h"
#include "daily/freegold/FreeGoldObjects.h"
#include "daily/loginrewards/LoginRewardObjects.h"
#include "daily/missions/DailyMissionsObjects.h"
#include "daily/rateus/RateUsObjects.h"
#include "daily/spinwheel/SpinWheelObjects.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Light.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AdNetworkOverlay.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/KeyboardNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameManager.h"
#include "game/GameSettingsHandler.h"
#include "game/GameplayController.h"
#include "game/LocalizationComponent.h"
#include "game/MainSceneFlow.h"
#include "meta/BigNumberConverter.h"
#include "meta/CurrencyController.h"
#include "meta/CurrencyObjects.h"
#include "meta/leaderboard/LeaderboardObjects.h"
#include "meta/renovation/ShopRenovationController.h"
#include "meta/renovation/ShopRenovationObjects.h"
#include "meta/skins/SkinSelectionObjects.h"
#include "runner/finish/BossUIBuilder.h"
#include "runner/finish/FinishUi.h"
#include "runner/finish/PointsFinishUi.h"
#include "runner/levels/CameraController.h"
#include "runner/levels/EnvironmentController.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/LevelObjects.h"
#include "runner/levels/LevelTextSetter.h"
#include "runner/levels/RoadLook.h"
#include "runner/play/InputHandler.h"
#include "runner/play/InventoryView.h"
#include "runner/play/MaskCollectionObjects.h"
#include "runner/play/ParticlePoolController.h"
#include "runner/play/PlayerController.h"
#include "runner/play/RunnerSettings.h"
#include "runner/play/RunnerUpgradeButton.h"
#include "runner/play/RunnerUpgradeController.h"
#include "runner/play/upgrades/UpgradePanel.h"
#include "runner/play/upgrades/UpgradeResultPanel.h"
#include "runner/play/upgrades/UpgradeScreenObjects.h"
#include "ui/MainSceneUi.h"
#include "ui/StoreStatusBanner.h"
#include "ui/UIManager.h"
#include "ui/UiFactory.h"
#include "ui/audio/AudioController.h"
#include "ui/menus/BottomMenuController.h"
#include "ui/menus/GameplayPanel.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/MenuObjects.h"
#include "ui/panels/BackKeyObjects.h"
#include "ui/panels/CasualMenuPanel.h"
#include "ui/panels/SettingsPanel.h"
#include "ui/quality/GraphicQuality.h"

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

    // The state changes played behind the full-screen fade.
    Game::FlowSceneOptions flowOptions;
    flowOptions.fadeTransitions = {{Game::GameState::FinishSuccess, Game::GameState::Menu},
                                   {Game::GameState::FinishFail, Game::GameState::Menu},
                                   {Game::GameState::ShopRestoration, Game::GameState::Menu}};
    // The flow first: it registers the additive scenes' placeholders that later features replace.
    Game::FlowObjects flow = Game::BuildFlowObjects(world, flowOptions);
    Game::GameplayController* gameplay = flow.gameplayController;
    // The on-screen hand pointer is for recording play videos; players do not see it.
    if (Game::GameManager* manager = Game::GameManager::Instance) manager->handActive = false;
    gameplay->runnerSettings = Game::RunnerSettings::Load();
    // The runner upgrades live on their grid, so that what the main menu shows or hides is the grid.
    Engine::GameObject* upgradeArea = world.CreateGameObject("UpgradeArea");
    auto* upgrades = upgradeArea->AddComponent<Game::RunnerUpgradeController>();
    gameplay->runnerUpgradeController = upgrades;

    // The runner's level controller takes over from the flow's stand-in; its cameras follow the runner.
    Runner::LevelObjects levels = Runner::BuildLevelObjects(world, gameplay);
    // The mask collections (which pick the environment), the hand pointer and the unlock bar over the runner.
    Game::MaskCollectionObjects maskCollections = Game::BuildMaskCollectionObjects(world, gameplay);
    Runner::CameraObjects cameras = Runner::BuildCameraObjects(world, gameplay);
    // The pooled bursts of gates, pickups, hits and mask levels, and the hit's red flash.
    Game::ParticlePoolController::Create(world, gameplay);
    Engine::Ref<Game::CameraController> cameraController(cameras.cameraController);
    Game::PlayerController::setCameraTarget = [cameraController](Engine::Transform* target) {
        if (Game::CameraController* c = cameraController.Get()) c->SetCameraTargets(target);
    };
    Runner::ApplyRoadLook(world);
    Runner::BuildEnvironmentObjects(world, gameplay);
    TavlinSDK::BuildAdObjects(world);

    // The panels of every state, sound and haptics, then the currency displays over them.
    UI::UiObjects ui = UI::BuildUiObjects(world);
    // The finish sequence's offer, success and fail panels replace the placeholders.
    Runner::BuildFinishUi(world, ui);
    Runner::BuildPointsFinishUi(world, ui);
    Meta::CurrencyObjects currency = Meta::BuildCurrencyObjects(world, ui.uiManager);
    // The arcade visit (its scene, controller and HUD) and the shop renovation step beside the finish.
    ArcadeIdle::BuildArcadeFrame(world, ui.uiManager, ui.arcadeGameplayPanel);
    CreateNavMeshDebugView(world);
    Meta::RenovationCameras renovationCameras;
    renovationCameras.setRenovationCameraTarget = [cameraController](Engine::Transform* t) {
        if (Game::CameraController* c = cameraController.Get()) c->SetRenovationCameraTarget(t);
    };
    renovationCameras.setRenovationMainCameraTarget = [cameraController](Engine::Transform* t) {
        if (Game::CameraController* c = cameraController.Get()) c->SetRenovationMainCameraTarget(t);
    };
    renovationCameras.activate = [cameraController](bool main) {
        if (Game::CameraController* c = cameraController.Get())
            c->ActivateCamera(main ? Game::CameraController::CameraType::RenovationMainCamera
                                   : Game::CameraController::CameraType::RenovationCamera,
                              -1.0f);
    };
    Meta::ShopRenovationObjects shop =
        Meta::BuildShopRenovationObjects(world, renovationCameras, ui.uiManager, ui.shopRenovationPanel);
    if (levels.levelController) {
        Engine::Ref<Meta::ShopRenovationController> renovation(shop.controller);
        levels.levelController->placeShopRenovation = [renovation](Engine::GameObject& finish) {
            if (Meta::ShopRenovationController* c = renovation.Get()) c->SetPosition(finish);
        };
    }
    gameplay->mainCurrency = currency.gold;

    // The main menu with its bottom menu, settings and offers, the gameplay panel and the progress strip.
    UI::MenuObjects menus = UI::BuildMenuObjects(world, ui);
    Runner::BuildBossUI(world, menus);
    menus.gameplayPanel->formatValue = [](float v) {
        return Tools::BigNumberConverter::ConvertBigNumber(v, "$", "");
    };
    if (Engine::UI::Text* level = menus.gameplayPanel->levelText.Get())
        level->gameObject->AddComponent<Game::LevelTextSetter>();
    menus.mainMenu->runnerUpgradeController = upgrades;

    // The roulette upgrade panel in the bottom menu's upgrade tab.
    UI::UpgradeScreenObjects upgradeScreens = UI::BuildUpgradeScreenObjects(world, menus.upgradePanel);
    if (upgradeScreens.resultPanel) ui.menuPanel->upgradeResultPanel = upgradeScreens.resultPanel->gameObject;

    // The runner upgrades sit in the main menu under the title, between its two side columns, in two
    // rows of three (the grid is built at 1000 x 700 and drawn at a little over half that size).
    constexpr float kGridScale = 0.52f;
    const glm::vec2 gridSize{1000.0f, 700.0f};
    upgradeArea->transform->SetParent(menus.mainMenu->transform, false);
    UI::Factory::Place(*Engine::UI::RectTransform::Of(*upgradeArea),
                       UI::Factory::Placement::Top(
                           UI::MenuLayout::ColumnsFromTop + 0.5f * kGridScale * gridSize.y, gridSize));
    upgradeArea->transform->SetLocalScale(glm::vec3(kGridScale));
    Game::RunnerUpgradeButton::CreateUpgradeButtons(world, upgradeArea->transform, *upgrades);
    ui.uiManager->runnerUpgradeController = upgrades;
    upgrades->Init();

    // The feature switches act on the objects of the menus' features: the handler is filled while its
    // object is inactive and applies the switches when it is activated below.
    Engine::GameObject* settingsObject = world.CreateGameObject("GameSettingsHandler");
    settingsObject->SetActive(false);
    auto* settingsHandler = settingsObject->AddComponent<Game::GameSettingsHandler>();
    if (Game::GameManager* manager = Game::GameManager::Instance)
        settingsHandler->gameSettings = manager->gameSettings;
    settingsHandler->localization =
        world.CreateGameObject("Localization")->AddComponent<Game::LocalizationComponent>();
    settingsHandler->audioController = ui.audioController;
    settingsHandler->bottomMenu = menus.bottomMenu ? menus.bottomMenu->gameObject : nullptr;

    // The graphics level from the settings panel's drop-down, applied to the sun and the game camera.
    UI::BuildGraphicQualityObjects(
        world, menus.settingsPanel ? menus.settingsPanel->graphicsDropdown.Get() : nullptr,
        sun->GetComponent<Engine::Light>(),
        cameras.cameraController ? cameras.cameraController->gameCamera.Get() : nullptr);

    // Features of the menus: each builds its objects and hands them to `settingsHandler`.
    UI::Leaderboard::BuildLeaderboardObjects(world, ui, menus, *settingsHandler);
    Meta::BuildSkinSelectionObjects(world, ui, menus);
    if (menus.inventoryPanel)
        Game::BuildInventoryView(world, *menus.inventoryPanel->transform,
                                 maskCollections.maskCollectionController);
    Daily::BuildSpinWheelObjects(world, ui, menus, *settingsHandler);
    Daily::BuildFreeGoldObjects(world, ui, menus);
    Daily::BuildRateUsObjects(world, ui, *settingsHandler);
    Daily::BuildDailyMissionsObjects(world, ui, menus, *settingsHandler);
    Daily::BuildLoginRewardObjects(world, ui, menus, *settingsHandler);

    settingsObject->SetActive(true);
    // Says so on screen while progress cannot be saved (a full disk, a read-only data folder).
    UI::BuildStoreStatusBanner(world);

    // The back key: the pause of a run, the quit question, and the close buttons of every panel above.
    UI::BuildBackKeyObjects(world, ui.menuPanel->transform->Parent(), menus.settingsPanel, menus.bottomMenu);
    // The rewarded-ad badges say when an ad-skip ticket would stand in for the ad.
    TavlinSDK::AttachAdSkipBadges(ui.menuPanel->transform->Parent());

    // The finger's drag as the runner reads it, and the console's scripted drag.
    world.CreateGameObject("InputHandler")->AddComponent<Game::InputHandler>();
    Game::RegisterDragCommand(world);
    // A full-screen ad takes every touch, a banner the touches on its strip: neither the UI nor the runner
    // sees the finger there. The banner's strip is kept clear of the game's controls.
    Engine::Input& input = world.Get<Engine::Input>();
    input.pointerBlocked = [&world] {
        const Engine::AdNetwork* ads = world.Find<Engine::AdNetwork>();
        return ads && ads->TakesPointer();
    };
    input.reservedInsets = [&world, &input] {
        const Engine::AdNetwork* ads = world.Find<Engine::AdNetwork>();
        return ads ? ads->ReservedInsets(static_cast<float>(input.ScreenWidth()),
                                         static_cast<float>(input.ScreenHeight()))
                   : glm::vec4(0.0f);
    };

    // The main camera's screen is the one the game lays out for from the first frame, drawn or not (a
    // headless run draws no frames), so what follows the world on screen (bars over characters) and the
    // camera's aspect agree with the UI at any window shape.
    world.AddSystem(
        Engine::Phase::Input,
        [&world, &input] {
            if (Engine::Camera* camera = Engine::Camera::Main(world))
                camera->SetPixelSize({input.ScreenWidth(), input.ScreenHeight()});
        },
        -90);

    // Every screen's panels keep to the safe area, built by whichever feature.
    for (const char* name : {"UICanvas", "AdCanvas"})
        if (Engine::GameObject* canvas = world.Find(name))
            UI::Factory::KeepPanelsInSafeArea(*canvas->transform);

    // The UI over the world, and full-screen ads and the banner over everything else.
    world.Get<Engine::FrameBuilder>().AddLayer(
        [&world](Engine::RenderFrame& frame, glm::ivec2) { Engine::UI::BuildUiItems(world, frame); }, 100);
    world.Get<Engine::FrameBuilder>().AddLayer(
        [&world](Engine::RenderFrame& frame, glm::ivec2) { Engine::AppendAdOverlay(world, frame); }, 1000);
    // Keyboard play: Tab between the controls, Space/Enter to tap; over a full-screen ad Space/Enter
    // presses its close button once it shows.
    Engine::UI::KeyboardNavigation& keys = world.Get<Engine::UI::KeyboardNavigation>();
    keys.tapPoint = {0.5f, 0.3f};  // the open road below the menu's controls, where "TAP TO PLAY" shows
    keys.covered = [&world](bool activate) {
        Engine::AdNetwork* ads = world.Find<Engine::AdNetwork>();
        if (!ads || !ads->IsFullscreenAdShowing()) return false;
        if (activate) ads->CloseFullscreenAd();
        return true;
    };
    world.Get<Engine::FrameBuilder>().AddLayer(
        [&world](Engine::RenderFrame& frame, glm::ivec2) {
            world.Get<Engine::UI::KeyboardNavigation>().AppendFocusRing(frame.ui);
        },
        500);
    return true;
}

}  // namespace App
