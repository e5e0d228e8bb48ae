/*
 * Builds the ad objects in two stages: first the canvas with its two panels, then the facade with
 * its controllers as children. The helpers create UI objects and return them for further wiring.
 * Components that read their links on waking are added under an inactive object, linked, and only
 * then activated. BuildAdObjects finally hands the facade to the game manager, registers the
 * console command and returns plain pointers to what it made.
 */
#include "ads/AdObjects.h"

#include <string>

#include "ads/AdBreakPanelController.h"
#include "ads/AdSkipInfoPanel.h"
#include "ads/AttributionManager.h"
#include "ads/BannerAdController.h"
#include "ads/InterAdController.h"
#include "ads/RewardedAdController.h"
#include "ads/TavlinExecutor.h"
#include "ads/TavlinSDKManager.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"

namespace TavlinSDK {
namespace {

using Engine::GameObject;
namespace UI = Engine::UI;

// Draw order of the ad canvas: above the game's panels.
constexpr int kAdCanvasSortingOrder = 100;

// A UI object under `parent`, centred at `position` (reference pixels from the parent's centre).
GameObject* Element(Engine::World& world, const char* name, GameObject* parent, glm::vec2 position,
                    glm::vec2 size) {
    GameObject* go = world.CreateGameObject(name, parent->transform);
    UI::RectTransform* rect = UI::RectTransform::Of(*go);
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return go;
}

// A UI object that fills `parent`.
GameObject* Stretched(Engine::World& world, const char* name, GameObject* parent) {
    GameObject* go = world.CreateGameObject(name, parent->transform);
    UI::RectTransform::Of(*go)->StretchToParent();
    return go;
}

// Returns the image so that a caller can set its shape or fill on top of the colour.
UI::Image* AddImage(GameObject* go, glm::vec4 color) {
    UI::Image* image = go->AddComponent<UI::Image>();
    image->color = color;
    return image;
}

UI::Text* AddText(GameObject* go, std::string text, float fontSize, bool bold = false) {
    UI::Text* t = go->AddComponent<UI::Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->bold = bold;
    // A label lies over the button or panel it describes, so it must not take the touch meant for
    // the object beneath it.
    t->raycastTarget = false;
    return t;
}

// The image and the button share one object, while the label is a child stretched over it and so
// follows the button's size. Only the button is returned, because callers need nothing but its
// click event.
UI::Button* AddButton(Engine::World& world, const char* name, GameObject* parent, glm::vec2 position,
                      const char* label, glm::vec4 color) {
    GameObject* go = Element(world, name, parent, position, {380.0f, 140.0f});
    AddImage(go, color)->shape = UI::Image::Shape::RoundedRectangle;
    UI::Button* button = go->AddComponent<UI::Button>();
    AddText(Stretched(world, "Text", go), label, 46.0f, true);
    return button;
}

// The object stays inactive until the amount text and both buttons are linked. The last
// SetActive(true) therefore leaves the panel hidden but already bound, ready for its first
// ShowPanel.
AdSkipInfoPanel* BuildAdSkipInfoPanel(Engine::World& world, GameObject* canvas) {
    GameObject* panelObject = Stretched(world, "AdSkipInfoPanel", canvas);
    panelObject->SetActive(false);                    // woken with its references in place
    AddImage(panelObject, {0.0f, 0.0f, 0.0f, 0.7f});  // dims the game and takes its touches
    panelObject->AddComponent<UI::CanvasGroup>();
    GameObject* box = Element(world, "Box", panelObject, {0.0f, 0.0f}, {900.0f, 760.0f});
    AddImage(box, {0.16f, 0.18f, 0.26f, 1.0f})->shape = UI::Image::Shape::RoundedRectangle;
    AddText(Element(world, "Title", box, {0.0f, 270.0f}, {820.0f, 100.0f}), "Skip the ad?", 64.0f, true);
    AddText(Element(world, "Info", box, {0.0f, 160.0f}, {820.0f, 90.0f}), "Use an ad-skip ticket instead",
            40.0f);
    UI::Text* amount =
        AddText(Element(world, "AmountText", box, {0.0f, 40.0f}, {400.0f, 110.0f}), "x0", 72.0f, true);
    // Buttons are 380 wide, so centres at -210 and 210 make them span -400 to -20 and 20 to 400: a
    // gap of 40 between them and 50 to each edge of the 900 wide box.
    UI::Button* skipper =
        AddButton(world, "SkipperButton", box, {-210.0f, -200.0f}, "Use ticket", {0.2f, 0.7f, 0.35f, 1.0f});
    UI::Button* rewarded =
        AddButton(world, "RewardedButton", box, {210.0f, -200.0f}, "Watch ad", {0.25f, 0.45f, 0.9f, 1.0f});

    // Added while the object is inactive, so Awake has not run yet. On an active object it would
    // find both button links empty and bind neither.
    AdSkipInfoPanel* panel = panelObject->AddComponent<AdSkipInfoPanel>();
    panel->skipperAmountText = amount;
    panel->skipperButton = skipper;
    panel->rewardedButton = rewarded;
    panelObject->SetActive(true);  // Awake binds the buttons and hides the panel
    return panel;
}

// Unlike the skip panel, this one is built active and switched off at the end: its component
// declares no Awake that would need the fill image beforehand.
AdBreakPanelController* BuildAdBreakPanel(Engine::World& world, GameObject* canvas) {
    GameObject* panelObject = Stretched(world, "AdBreakPanel", canvas);
    AddImage(panelObject, {0.0f, 0.0f, 0.0f, 0.55f});
    panelObject->AddComponent<UI::CanvasGroup>();
    GameObject* box = Element(world, "Box", panelObject, {0.0f, 0.0f}, {640.0f, 520.0f});
    AddImage(box, {0.16f, 0.18f, 0.26f, 1.0f})->shape = UI::Image::Shape::RoundedRectangle;
    AddText(Element(world, "Title", box, {0.0f, 170.0f}, {600.0f, 100.0f}), "Ad break", 64.0f, true);
    GameObject* ring = Element(world, "Ring", box, {0.0f, -50.0f}, {240.0f, 240.0f});
    AddImage(ring, {1.0f, 1.0f, 1.0f, 0.15f})->shape = UI::Image::Shape::Circle;
    // Stretched over the faint ring, so the coloured disc covers it as the countdown runs: a fill
    // of 0.25 covers a quarter of the circle, 1 all of it.
    UI::Image* fill = AddImage(Stretched(world, "Fill", ring), {1.0f, 0.85f, 0.2f, 1.0f});
    fill->shape = UI::Image::Shape::Circle;
    fill->type = UI::Image::Type::Filled;
    fill->fillMethod = UI::Image::FillMethod::Radial360;
    fill->fillOrigin = 2;  // from the top
    fill->fillAmount = 0.0f;

    AdBreakPanelController* panel = panelObject->AddComponent<AdBreakPanelController>();
    panel->fillImage = fill;
    panelObject->SetActive(false);
    return panel;
}

}  // namespace

// The order matters: the panels come before the facade because it links to them, and the facade's
// object is activated only after its last link is set.
AdObjects BuildAdObjects(Engine::World& world, const AdSceneOptions& options) {
    AdObjects ads;
    std::shared_ptr<const TavlinSDKData> data = options.data;
    if (!data) {
        // Filled through a non-const pointer, then moved into the pointer to const that the facade
        // shares. The result of Load is not checked here, so the facade gets a record, never null,
        // even when the file is missing.
        auto loaded = std::make_shared<TavlinSDKData>();
        TavlinSDKData::Load(world, *loaded);  // a missing file is logged; the facade then reports it
        data = std::move(loaded);
    }

    Engine::Scene* main = world.MainScene();
    GameObject* canvasObject = world.CreateGameObject("AdCanvas", main);
    UI::RectTransform::Of(*canvasObject);
    auto* canvas = canvasObject->AddComponent<UI::Canvas>();
    canvas->sortingOrder = kAdCanvasSortingOrder;
    canvas->uiScaleMode = UI::ScaleMode::Expand;
    ads.adSkipInfoPanel = BuildAdSkipInfoPanel(world, canvasObject);
    ads.adBreakPanel = BuildAdBreakPanel(world, canvasObject);

    // The facade wakes last, with every reference in place.
    GameObject* root = world.CreateGameObject("TavlinSDKManager", main);
    // Children of an inactive root are inactive in the hierarchy too, so the controllers created
    // below also wait to wake until the root is switched on.
    root->SetActive(false);
    auto child = [&](const char* name) { return world.CreateGameObject(name, root->transform); };
    ads.interAdController = child("InterAdController")->AddComponent<InterAdController>();
    ads.bannerAdController = child("BannerAdController")->AddComponent<BannerAdController>();
    ads.rewardedAdController = child("RewardedAdController")->AddComponent<RewardedAdController>();
    ads.attributionManager = child("AttributionManager")->AddComponent<AttributionManager>();
    ads.executor = child("TavlinExecutor")->AddComponent<TavlinExecutor>();

    // Added after the controllers, so each link below points to an existing component. The same
    // pointers go into the returned AdObjects.
    TavlinSDKManager* manager = root->AddComponent<TavlinSDKManager>();
    manager->tavlinSDKData = data;
    manager->interAdController = ads.interAdController;
    manager->bannerAdController = ads.bannerAdController;
    manager->rewardedAdController = ads.rewardedAdController;
    manager->mmpController = ads.attributionManager;
    manager->tavlinExecutor = ads.executor;
    manager->adSkipInfoPanel = ads.adSkipInfoPanel;
    manager->adBreakPanelController = ads.adBreakPanel;
    manager->canShowInterAfterRewarded = options.canShowInterAfterRewarded;
    ads.manager = manager;
    // Wakes the facade and its controllers. A link or option set after this line would come too
    // late for an Awake that reads it.
    root->SetActive(true);

    // The game manager is optional: without one this step is skipped, and the caller still reaches
    // the facade through the returned struct.
    if (Game::GameManager::Instance) Game::GameManager::Instance->tavlinSDKManager = manager;
    RegisterAdCommands(world);
    return ads;
}

// The handler captures nothing and looks the facade up each time the command runs, so it keeps no
// pointer to a facade that may since have been destroyed.
void RegisterAdCommands(Engine::World& world) {
    world.Get<Engine::Console>().Register(
        "debug noads", "debug noads: switch every ad off until the game restarts",
        [](const Engine::Console::Args& args) {
            // The command takes no arguments: "debug noads now" fails with the usage text and
            // leaves the ads as they were.
            if (!args.empty()) return Engine::CommandResult::Fail("usage: debug noads");
            TavlinSDKManager* manager = TavlinSDKManager::Current();
            if (!manager) return Engine::CommandResult::Fail("no ad facade in the scene");
            manager->TurnOffAds();
            return Engine::CommandResult::Ok();
        });
}

}  // namespace TavlinSDK
