/*
 * Builds the game's interface in code and returns its main parts in a UiObjects. BuildUiObjects
 * creates the main canvas with its panels, the fade on a canvas of its own, the UIManager that is
 * given the panels, and last the sound and music controllers. One pattern runs through the
 * helpers: an object is switched off, gets its components and fields, and is switched on when
 * complete, so that its start-up code finds the references set. The order of creation counts too,
 * since what wakes early cannot rely on what is made later.
 */
#include "ui/MainSceneUi.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/GameManager.h"
#include "ui/TapToStart.h"
#include "ui/UIManager.h"
#include "ui/UiFactory.h"
#include "ui/audio/AudioController.h"
#include "ui/audio/BGMController.h"
#include "ui/components/ShineEffect.h"
#include "ui/menus/MenuObjects.h"
#include "ui/panels/CasualMenuPanel.h"
#include "ui/panels/IntroPanel.h"
#include "ui/panels/LoadingPanel.h"
#include "ui/panels/NoConnectionPanel.h"

namespace UI {

namespace {

using Factory::Placement;
using Factory::TextLook;

constexpr float kCanvasWidth = 1080.0f;

// The main canvas is given order 0 and the fade canvas 100, which keeps the fade in front of the
// panels.
Engine::GameObject* MakeCanvas(Engine::World& world, const char* name, int sortingOrder) {
    Engine::GameObject* go = world.CreateGameObject(name);
    Engine::UI::RectTransform::Of(*go);
    auto* canvas = go->AddComponent<Engine::UI::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->referenceResolution = {kCanvasWidth, 1920.0f};
    // The whole 1080 x 1920 layout stays on screen at any shape: taller screens gain height, wider ones
    // gain width at the sides.
    canvas->uiScaleMode = Engine::UI::ScaleMode::Expand;
    return go;
}

// A full-screen panel object, inactive until the whole UI is built (so each Awake sees its fields).
template <class P>
P* MakePanel(Engine::World& world, const char* name, Engine::Transform* canvas) {
    Engine::GameObject* go = Factory::MakeRect(world, name, canvas, Placement::Stretch());
    // Has to come before AddComponent: on an active object P would wake at once, with its fields
    // still empty. The caller fills them in and BuildUiObjects switches the panels on together.
    // The CanvasGroup is added before P, so P can find it.
    go->SetActive(false);
    go->AddComponent<Engine::UI::CanvasGroup>();
    return go->AddComponent<P>();
}

void MakeTitle(Engine::World& world, Engine::Transform* parent, float fromTop, const std::string& text,
               glm::vec4 color = Style::White) {
    Factory::MakeText(world, "Title", parent, Placement::Top(fromTop, {960.0f, 160.0f}), text,
                      {.fontSize = Style::TitleSize, .color = color, .bold = true, .outlineWidth = 4.0f});
}

// A panel of a feature built later: a title on its own, until that feature brings its panel.
UIPanel* MakeTitledPanel(Engine::World& world, const char* name, Engine::Transform* canvas,
                         const std::string& title) {
    auto* panel = MakePanel<UIPanel>(world, name, canvas);
    // An empty title, as the gameplay panels pass, leaves the panel bare.
    if (!title.empty()) MakeTitle(world, panel->transform, 260.0f, title);
    return panel;
}

// Made with the same last arguments as the fade's Blocker, it takes touches as well, so what lies
// behind the panel gets none. Callers add it first, which puts it under the rest of the panel.
void MakeBackdrop(Engine::World& world, Engine::Transform* parent, glm::vec4 color) {
    Factory::MakeImage(world, "Background", parent, Placement::Stretch(), color, 0.0f, true);
}

Panels::IntroPanel* MakeIntro(Engine::World& world, Engine::Transform* canvas) {
    auto* panel = MakePanel<Panels::IntroPanel>(world, "IntroPanel", canvas);
    Engine::Transform* root = panel->transform;
    MakeBackdrop(world, root, Style::Teal);
    Factory::MakeEmblem(world, root, {0.0f, 180.0f}, 520.0f);
    Factory::MakeText(world, "Title", root, Placement::Centered({0.0f, -160.0f}, {960.0f, 170.0f}),
                      "MASK MARKET",
                      {.fontSize = 130.0f, .color = Style::White, .bold = true, .outlineWidth = 5.0f});
    Factory::MakeText(world, "Tagline", root, Placement::Centered({0.0f, -290.0f}, {900.0f, 80.0f}),
                      "Make it. Raise it. Sell it.",
                      {.fontSize = Style::BodySize, .color = Style::LightTeal});
    return panel;
}

Panels::LoadingPanel* MakeLoading(Engine::World& world, Engine::Transform* canvas, float waitTime) {
    auto* panel = MakePanel<Panels::LoadingPanel>(world, "LoadingPanel", canvas);
    Engine::Transform* root = panel->transform;
    MakeBackdrop(world, root, Style::DeepTeal);
    // The mask floats and sways while the game loads, and a gleam sweeps over it and the bar.
    Engine::GameObject* emblem = Factory::MakeEmblem(world, root, {0.0f, 360.0f}, 420.0f);
    // Rises by 36 units in 1.1 seconds and sinks back, endlessly, a cycle of 2.2 seconds. The sway
    // below takes 3.4 for its cycle, so the two fall in step again only after 37.4 seconds and the
    // motion looks less regular.
    Engine::DOLocalMoveY(emblem->transform, emblem->transform->LocalPosition().y + 36.0f, 1.1f)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(-1, Engine::LoopType::Yoyo);
    // The tween starts from the current angle, so the mask is tilted to -4 first; from 0 it would
    // swing to one side alone.
    emblem->transform->SetLocalEulerAngles({0.0f, 0.0f, -4.0f});
    Engine::DOLocalRotate(emblem->transform, {0.0f, 0.0f, 4.0f}, 1.7f)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(-1, Engine::LoopType::Yoyo);
    // The gleam is an extra: without a child named Band, or an Image on it, the screen is built
    // all the same.
    if (Engine::Transform* band = emblem->transform->Find("Band"))
        if (auto* image = band->gameObject->GetComponent<Engine::UI::Image>()) {
            auto* gleam = image->gameObject->AddComponent<ShineEffect>();
            // Can still be set after AddComponent because the panel is inactive: the effect is
            // first enabled when the panel is switched on.
            gleam->shineAnimationType = ShineEffect::ShineAnimationType::OnEnableLoop;
            gleam->shineSpeed = 0.6f;
            gleam->shineWidth = 0.2f;
            gleam->shinePower = 0.45f;
        }
    Factory::MakeText(world, "Title", root, Placement::Centered({0.0f, 80.0f}, {960.0f, 160.0f}),
                      "MASK MARKET",
                      {.fontSize = 120.0f, .color = Style::Gold, .bold = true, .outlineWidth = 4.0f});

    Engine::UI::Image* track =
        Factory::MakeImage(world, "ProgressBar", root, Placement::Centered({0.0f, -420.0f}, {780.0f, 64.0f}),
                           {0.0f, 0.0f, 0.0f, 0.35f}, 32.0f);
    Engine::GameObject* fillArea =
        Factory::MakeRect(world, "FillArea", track->transform, Placement::Stretch());
    // A stretched rect with a negative size is smaller than its parent, here by 8 units on each
    // side: 780 by 64 becomes 764 by 48. The fill's radius of 24 is half of that height, as the
    // track's 32 is half of 64, so both have fully round ends.
    Engine::UI::RectTransform::Of(*fillArea)->sizeDelta = {-16.0f, -16.0f};
    Engine::UI::Image* fill =
        Factory::MakeImage(world, "Fill", fillArea->transform, Placement::Stretch(), Style::Gold, 24.0f);
    auto* barShine = fill->gameObject->AddComponent<ShineEffect>();
    barShine->shineAnimationType = ShineEffect::ShineAnimationType::OnEnableLoop;
    barShine->shineSpeed = 0.8f;
    barShine->shineWidth = 0.25f;
    barShine->shinePower = 0.5f;
    // Used as a progress bar: it sizes the fill by its value but takes no input, and without a
    // transition it gets no look of a disabled control. The start value is set without notifying
    // listeners.
    auto* slider = track->gameObject->AddComponent<Engine::UI::Slider>();
    slider->fillRect = Engine::UI::RectTransform::Of(*fill->gameObject);
    slider->interactable = false;
    slider->transition = Engine::UI::Selectable::Transition::None;
    slider->SetValueWithoutNotify(0.0f);

    Engine::UI::Text* percent =
        Factory::MakeText(world, "Percent", root, Placement::Centered({0.0f, -520.0f}, {400.0f, 80.0f}), "0%",
                          {.fontSize = 56.0f, .color = Style::White, .bold = true});
    Engine::UI::Text* tip =
        Factory::MakeText(world, "Tip", root, Placement::Centered({0.0f, -700.0f}, {900.0f, 160.0f}), "",
                          {.fontSize = 44.0f, .color = {1.0f, 1.0f, 1.0f, 0.8f}});
    // Keeps every tip at font size 44 whatever its length, instead of fitting the text to the box.
    tip->bestFit = false;

    panel->slider = slider;
    panel->loadingText = percent;
    panel->loadingInfo = tip;
    panel->startWaitTime = waitTime;
    panel->loadingInfos = {
        "Pass the green gates to raise the value of your mask.",
        "Throw money at a bad gate to turn it into a good one.",
        "Wait for a good customer: the best offers come last.",
        "Upgrades make every run worth more gold.",
        "Every few levels the mask factory opens its doors.",
    };
    return panel;
}

// Hands back two things: the panel as the result and the PLAY button through the reference, which
// BuildUiObjects later stores in the manager's startBattle. Nothing is subscribed to the button
// here.
Panels::CasualMenuPanel* MakeMenu(Engine::World& world, Engine::Transform* canvas,
                                  Engine::UI::Button*& startButton) {
    auto* panel = MakePanel<Panels::CasualMenuPanel>(world, "MenuPanel", canvas);
    Engine::Transform* root = panel->transform;
    // The tap area sits under everything else of the menu, so the menu's buttons take their own touches.
    Engine::UI::Image* tapArea =
        Factory::MakeImage(world, "TapArea", root, Placement::Stretch(), Style::Clear, 0.0f, true);
    tapArea->gameObject->AddComponent<TapToStart>();
    // The title under the level strip; one PLAY button above the bottom menu (the tap area behind
    // everything starts the level too).
    Factory::MakeText(world, "Title", root, Placement::Top(MenuLayout::TitleFromTop, {960.0f, 150.0f}),
                      "MASK MARKET",
                      {.fontSize = 120.0f, .color = Style::White, .bold = true, .outlineWidth = 6.0f});
    startButton = Factory::MakeButton(
        world, "StartButton", root, Placement::Bottom(MenuLayout::PlayFromBottom, {560.0f, 170.0f}), "PLAY");
    auto* shine = startButton->gameObject->AddComponent<ShineEffect>();
    shine->shineAnimationType = ShineEffect::ShineAnimationType::OnEnableLoop;
    shine->shineSpeed = 0.5f;
    shine->shineWidth = 0.18f;
    shine->shinePower = 0.35f;
    return panel;
}

// Positions are relative to the card's centre. The card reaches 410 up and down; the badge ends at
// 250 + 95 = 345 and the button at -270 - 75 = -345, which leaves the same margin of 65 at both
// ends. A new card height needs both moved.
Panels::NoConnectionPanel* MakeNoConnection(Engine::World& world, Engine::Transform* canvas) {
    auto* panel = MakePanel<Panels::NoConnectionPanel>(world, "NoConnectionPanel", canvas);
    Engine::Transform* root = panel->transform;
    MakeBackdrop(world, root, Style::Dim);
    Engine::UI::Image* card = Factory::MakeImage(
        world, "Card", root, Placement::Centered({0.0f, 0.0f}, {880.0f, 820.0f}), Style::White, 64.0f);
    Engine::Transform* c = card->transform;
    Engine::UI::Image* badge = Factory::MakeCircle(
        world, "Badge", c, Placement::Centered({0.0f, 250.0f}, {190.0f, 190.0f}), Style::Teal);
    Factory::MakeText(world, "Mark", badge->transform, Placement::Stretch(), "!",
                      {.fontSize = 130.0f, .color = Style::White, .bold = true});
    Factory::MakeText(world, "Title", c, Placement::Centered({0.0f, 70.0f}, {800.0f, 110.0f}),
                      "NO CONNECTION", {.fontSize = Style::HeadingSize, .color = Style::Teal, .bold = true});
    Engine::UI::Text* message = Factory::MakeText(
        world, "Message", c, Placement::Centered({0.0f, -60.0f}, {760.0f, 140.0f}),
        "Check your internet connection and try again.", {.fontSize = Style::BodySize, .color = Style::Ink});
    message->bestFit = false;
    panel->retryConnectionButton = Factory::MakeButton(
        world, "RetryButton", c, Placement::Centered({0.0f, -270.0f}, {480.0f, 150.0f}), "RETRY");
    return panel;
}

// Lives on its own canvas, so the loop in BuildUiObjects that wakes the panels does not reach it:
// it is switched off and on again within this function. The shutters, the full-screen image and
// the growing circle are stacked in the order they are made.
FadePanel* MakeFade(Engine::World& world, const UiSceneOptions& options) {
    Engine::GameObject* canvas = MakeCanvas(world, "FadeCanvas", 100);
    Engine::GameObject* go = Factory::MakeRect(world, "FadePanel", canvas->transform, Placement::Stretch());
    go->SetActive(false);
    go->AddComponent<Engine::UI::CanvasGroup>();
    auto* fade = go->AddComponent<FadePanel>();
    Engine::Transform* root = go->transform;
    // Takes every touch while the transition plays, whatever part of the screen is covered.
    Factory::MakeImage(world, "Blocker", root, Placement::Stretch(), Style::Clear, 0.0f, true);
    // Half the layout plus 20: 1080 * 0.5 + 20 = 560. With its inner edge at the middle, a shutter
    // still reaches 20 units past the side of the layout.
    const float shutterWidth = kCanvasWidth * 0.5f + 20.0f;
    // Anchored to the vertical middle line, with the pivot on the shutter's inner edge: x is thus
    // the distance of that edge from the middle, and at x = 0 the two shutters meet. It starts
    // open, at -ShutterOpenX; the right one mirrors it.
    Engine::UI::Image* left = Factory::MakeImage(
        world, "Left", root,
        {{0.5f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.5f}, {-FadePanel::ShutterOpenX, 0.0f}, {shutterWidth, 0.0f}},
        Style::Teal);
    Engine::UI::Image* right = Factory::MakeImage(
        world, "Right", root,
        {{0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.5f}, {FadePanel::ShutterOpenX, 0.0f}, {shutterWidth, 0.0f}},
        Style::Teal);
    Factory::MakeImage(world, "Edge", left->transform,
                       {{1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {16.0f, 0.0f}}, Style::Gold);
    Factory::MakeImage(world, "Edge", right->transform,
                       {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {16.0f, 0.0f}}, Style::Gold);
    Engine::UI::Image* full =
        Factory::MakeImage(world, "FullImage", root, Placement::Stretch(), Style::DeepTeal);
    // Clear and inactive at first, so it does not hide the shutters made before it.
    full->color.a = 0.0f;
    full->gameObject->SetActive(false);
    Engine::UI::Image* grow = Factory::MakeCircle(
        world, "GrowImage", root, Placement::Centered({0.0f, 0.0f}, {60.0f, 60.0f}), Style::Teal);
    // Scale 0 hides the circle without switching it off; it becomes visible as soon as it is
    // scaled up.
    grow->transform->SetLocalScale(glm::vec3(0.0f));
    fade->left = Engine::UI::RectTransform::Of(*left->gameObject);
    fade->right = Engine::UI::RectTransform::Of(*right->gameObject);
    fade->fullImage = full;
    fade->growImage = grow;
    fade->fadeType = options.fadeType;
    fade->fadeDuration = options.fadeDuration;
    go->SetActive(true);
    return fade;
}

std::shared_ptr<Engine::AudioClip> Clip(Engine::World& world, const char* path) {
    return world.Get<Engine::AudioSystem>().LoadClip(path);
}

AudioController* MakeAudioController(Engine::World& world) {
    // One row of the table: the clip for a kind of sound, its level before kEffectsGain, and the
    // window that is passed on with it.
    struct Sound {
        AudioType type;
        const char* path;
        float volume;
        float window;
    };
    // The mix: every effect's level is its volume here times kEffectsGain. The loudest sounds that can
    // meet (a gate, a note thrown and a note hitting, over the music at its 0.1; or the sale and its
    // landing coins) sum to below full scale at the clips' generated peaks (0.5 to 0.9), so the mixer
    // never clips. Frequent sounds get a short window so that bursts do not stack into noise. Each
    // effect of the game is heard through one of these kinds: a gate pass (GatePositive/GateNegative),
    // a pickup and the sale's landing coins (MoneyCollect), a hit (ObstacleHit), a mask level
    // (MaskLvlUp/MaskLvlDown), the sale (MaskSold) and the win with its confetti (Success).
    constexpr float kEffectsGain = 0.65f;
    // Real levels are lower than they read here: the gate's 0.9 becomes 0.9 * 0.65 = 0.585. The
    // window is longest, 0.2, for the mask levels, and 0 for sounds such as clicks and panels.
    const Sound sounds[] = {
        {AudioType::ButtonClick, "Sounds/click", 0.8f, 0.0f},
        {AudioType::PanelOpen, "Sounds/panel_open", 0.7f, 0.0f},
        {AudioType::PanelClose, "Sounds/panel_close", 0.7f, 0.0f},
        {AudioType::Success, "Sounds/level_win", 1.0f, 0.0f},
        {AudioType::Fail, "Sounds/level_fail", 1.0f, 0.0f},
        {AudioType::GatePositive, "Sounds/gate_positive", 0.9f, 0.1f},
        {AudioType::GateNegative, "Sounds/gate_negative", 0.9f, 0.1f},
        {AudioType::ObstacleHit, "Sounds/obstacle_hit", 1.0f, 0.1f},
        {AudioType::MaskLvlUp, "Sounds/mask_level_up", 0.9f, 0.2f},
        {AudioType::MaskLvlDown, "Sounds/mask_level_down", 0.9f, 0.2f},
        {AudioType::MaskSold, "Sounds/mask_sold", 1.0f, 0.0f},
        {AudioType::MoneyCollect, "Sounds/coin", 0.6f, 0.05f},
        {AudioType::MoneySpend, "Sounds/money_spend", 0.6f, 0.05f},
        {AudioType::MoneyThrow, "Sounds/money_throw", 0.5f, 0.05f},
        {AudioType::MoneyHit, "Sounds/money_hit", 0.6f, 0.05f},
    };
    Engine::GameObject* go = world.CreateGameObject("AudioController");
    go->SetActive(false);
    auto* controller = go->AddComponent<AudioController>();
    // Stored by kind, so a second row of the same type would replace the first.
    for (const Sound& s : sounds)
        controller->audioInfos[s.type] = {
            .audioClip = Clip(world, s.path), .volume = s.volume * kEffectsGain, .window = s.window};
    for (const char* step : {"Sounds/footstep_1", "Sounds/footstep_2", "Sounds/footstep_3",
                             "Sounds/footstep_4", "Sounds/footstep_5"})
        controller->footstepClips.push_back(Clip(world, step));
    // A child with a source of its own, so the footsteps' level, 0.5 * 0.65 = 0.325, is set once
    // and apart from the other sounds. Its parent is still inactive at this point.
    Engine::GameObject* footsteps = world.CreateGameObject("Footsteps", go->transform);
    auto* footstepSource = footsteps->AddComponent<Engine::AudioSource>();
    footstepSource->volume = 0.5f * kEffectsGain;
    controller->audioSourceFootstep = footstepSource;
    controller->testAudioSource =
        world.CreateGameObject("Test", go->transform)->AddComponent<Engine::AudioSource>();
    go->SetActive(true);
    return controller;
}

BGMController* MakeMusic(Engine::World& world) {
    Engine::GameObject* go = world.CreateGameObject("BGMController");
    go->SetActive(false);
    auto* music = go->AddComponent<BGMController>();
    music->audioSource = go->AddComponent<Engine::AudioSource>();
    music->mainBGMClip = Clip(world, "Music/music_main");
    // Reuses the clip loaded just above, so that assignment has to run first; the list would
    // otherwise hold an empty pointer.
    music->BGMClips = {music->mainBGMClip};
    music->ambianceClips = {Clip(world, "Music/music_arcade")};
    go->SetActive(true);
    return music;
}

}  // namespace

// Order matters here: the panels wake first, then the fade, the UIManager and the sound
// controllers. Awake code in a panel can therefore not count on the manager or the sounds made
// here, while the manager finds panels and fade ready. A new panel has to be entered twice, in the
// UiObjects and in the manager.
UiObjects BuildUiObjects(Engine::World& world, const UiSceneOptions& options) {
    world.Get<Engine::UI::EventSystem>();
    UiObjects ui;

    Engine::GameObject* canvas = MakeCanvas(world, "UICanvas", 0);
    Engine::Transform* root = canvas->transform;
    Engine::UI::Button* startButton = nullptr;
    // The panels are siblings and later ones lie over earlier ones, so the order of these calls is
    // also the stacking order.
    ui.introPanel = MakeIntro(world, root);
    ui.loadingPanel = MakeLoading(world, root, options.loadingWaitTime);
    ui.menuPanel = MakeMenu(world, root, startButton);
    ui.gameplayPanel = MakeTitledPanel(world, "GameplayPanel", root, "");
    ui.finishSuccessPanel = MakeTitledPanel(world, "FinishSuccessPanel", root, "LEVEL COMPLETE");
    ui.finishFailPanel = MakeTitledPanel(world, "FinishFailPanel", root, "LEVEL FAILED");
    // Until the finish sequence replaces these panels, each offers the way back to the menu.
    for (UIPanel* finish : {ui.finishSuccessPanel, ui.finishFailPanel}) {
        Engine::UI::Button* next =
            Factory::MakeButton(world, "ContinueButton", finish->transform,
                                Placement::Bottom(300.0f, {560.0f, 170.0f}), "CONTINUE");
        // Looks the manager up at each press and captures nothing, so the interface can be built
        // before a GameManager exists; a press without one does nothing.
        next->onClick.Subscribe([] {
            if (Game::GameManager* gm = Game::GameManager::Instance) gm->ReturnMenu();
        });
    }
    ui.noConnectionPanel = MakeNoConnection(world, root);
    ui.arcadeGameplayPanel = MakeTitledPanel(world, "ArcadeGameplayPanel", root, "");
    ui.skinSelectionPanel = MakeTitledPanel(world, "SkinSelectionPanel", root, "SKINS");
    ui.skinSelectionLoadingPanel = MakeTitledPanel(world, "SkinSelectionLoadingPanel", root, "LOADING");
    ui.shopRenovationPanel = MakeTitledPanel(world, "ShopRenovationPanel", root, "SHOP RENOVATION");
    ui.currencyPanel = MakePanel<UIPanel>(world, "CurrencyPanel", root);
    // MakePanel stretches the object over the canvas; this shrinks it to a box of 420 by 120,
    // placed 110 units from the top. The arcade panel below gets the same place, so the two cover
    // each other if both are visible.
    Factory::Place(*Engine::UI::RectTransform::Of(*ui.currencyPanel->gameObject),
                   Placement::Top(110.0f, {420.0f, 120.0f}));
    ui.arcadeCurrencyPanel = MakePanel<UIPanel>(world, "ArcadeCurrencyPanel", root);
    Factory::Place(*Engine::UI::RectTransform::Of(*ui.arcadeCurrencyPanel->gameObject),
                   Placement::Top(110.0f, {420.0f, 120.0f}));
    // Switches the panels on after the last of them has been made and filled. A panel added to
    // this canvas after this loop would stay inactive.
    for (const auto& child : root->Children())
        child->SetActive(true);

    ui.fadePanel = MakeFade(world, options);

    Engine::GameObject* managerObject = world.CreateGameObject("UIManager");
    // Off while the fields are filled, as with the panels, so that Awake runs at SetActive(true)
    // below and sees the complete set.
    managerObject->SetActive(false);
    UIManager* manager = managerObject->AddComponent<UIManager>();
    manager->introPanel = ui.introPanel;
    manager->loadingPanel = ui.loadingPanel;
    manager->menuPanel = ui.menuPanel;
    manager->gameplayPanel = ui.gameplayPanel;
    manager->finishSuccessPanel = ui.finishSuccessPanel;
    manager->finishFailPanel = ui.finishFailPanel;
    manager->fadePanel = ui.fadePanel;
    manager->currencyPanel = ui.currencyPanel;
    manager->arcadeCurrencyPanel = ui.arcadeCurrencyPanel;
    manager->noConnectionPanel = ui.noConnectionPanel;
    manager->arcadeGameplayPanel = ui.arcadeGameplayPanel;
    manager->skinSelectionPanel = ui.skinSelectionPanel;
    manager->skinSelectionLoadingPanel = ui.skinSelectionLoadingPanel;
    manager->shopRenovationPanel = ui.shopRenovationPanel;
    manager->startBattle = startButton;
    managerObject->SetActive(true);
    ui.uiManager = manager;

    ui.audioController = MakeAudioController(world);
    ui.bgmController = MakeMusic(world);
    return ui;
}

}  // namespace UI
