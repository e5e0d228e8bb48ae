/*
 * Builds the skin selection in code: the cards, the scene with its turntable and strip, and the
 * two panels in the main UI. BuildSkinSelectionObjects runs against the finished main UI and menu;
 * it registers the scene builder, swaps the placeholder panels for real ones and wires the menu's
 * skins button. BuildSkinSelectionScene makes the turntable first, because the strip's controller
 * takes its skin catalogue from the turntable's controller. Objects whose components need links
 * are built inactive and switched on once those links are set. Card portraits and backgrounds are
 * kept in a cache per World and shared between cards.
 */
#include "meta/skins/SkinSelectionObjects.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/anim/HumanoidRig.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/GameManager.h"
#include "meta/skins/PlayerSkinsData.h"
#include "meta/skins/ScrollViewController.h"
#include "meta/skins/SkinPortrait.h"
#include "meta/skins/SkinSelectionController.h"
#include "meta/skins/SkinSelectionItem.h"
#include "meta/skins/SkinSelectionPanels.h"
#include "meta/skins/SkinSelectionSceneController.h"
#include "ui/MainSceneUi.h"
#include "ui/UIManager.h"
#include "ui/UiFactory.h"
#include "ui/menus/MenuObjects.h"

namespace Meta {

namespace {

using Engine::GameObject;
using UI::Factory::Placement;
namespace Style = UI::Style;

// Where the turntable stands: far below the runner's world, so that neither sees the other.
constexpr glm::vec3 kStage{0.0f, -400.0f, 0.0f};
// The strip's padding is worked out from this width, so the end cards still reach the centre when
// it changes. The positions inside a card are fixed numbers and have to be adjusted by hand.
constexpr glm::vec2 kCardSize{300.0f, 460.0f};
// Neighbouring card centres lie 300 + 36 = 336 units apart.
constexpr float kCardSpacing = 36.0f;
constexpr glm::vec4 kCardFace{0.97f, 0.95f, 0.9f, 1.0f};
constexpr glm::vec4 kMoneyGreen{0.31f, 0.7f, 0.36f, 1.0f};

Engine::UI::RectTransform& Rect(GameObject& go) {
    return *Engine::UI::RectTransform::Of(go);
}

// The cards' art, made once per World: portraits of the looks the skin models wear and the backgrounds.
class PortraitCache : public Engine::Service {
public:
    // Keyed by the path of the model prefab, so skins that share a model share one portrait.
    std::unordered_map<std::string, std::shared_ptr<Engine::Texture>> byModel;
    // Keyed by the name given to Background.
    std::unordered_map<std::string, std::shared_ptr<Engine::Texture>> backgrounds;
};

// The card icon of `skin`: its sprite from the material library, or a portrait of its model's look.
std::shared_ptr<Engine::Texture> SkinIcon(Engine::World& world,
                                          const ArcadeIdle::Data::PlayerSkinData& skin) {
    // A skin with its own sprite skips the portrait cache and never has its model opened.
    if (!skin.sprite.empty()) return world.Get<Engine::MaterialLibrary>().GetTexture(skin.sprite);
    PortraitCache& cache = world.Get<PortraitCache>();
    if (auto it = cache.byModel.find(skin.model.Path()); it != cache.byModel.end()) return it->second;
    Engine::CharacterLook look;
    std::string lookPath;
    // The look is read from the prefab's JSON without making an instance of the model. If several
    // HumanoidRig components have fields, the last one wins, and one without a "look" field resets
    // the path to empty.
    if (auto prefab = skin.model.Get()) {
        const nlohmann::json& doc = prefab->Document();
        if (auto comps = doc.find("components"); comps != doc.end() && comps->is_array())
            for (const auto& c : *comps)
                if (c.value("type", std::string()) == "HumanoidRig" && c.contains("fields"))
                    lookPath = c["fields"].value("look", std::string());
    }
    // Short-circuits on an empty path, so LoadData is asked only for a path that was found.
    // Failure is not fatal: the portrait is still made from look.
    if (lookPath.empty() || !world.Get<Engine::Assets>().LoadData(lookPath, look))
        Engine::Log::Error("Skin '", skin.displayName,
                           "': its model names no readable look; the card shows the default look");
    auto texture = MakeSkinPortrait(look);
    // The fallback portrait is stored as well, so a model without a readable look is reported once
    // per World and not again for each card made later.
    cache.byModel.emplace(skin.model.Path(), texture);
    return texture;
}

// The bold flag also decides the outline: 3 units when bold, none otherwise. A caller that wants
// bold text without an outline has to clear outlineWidth on the result, as the card's name does.
Engine::UI::Text* Label(Engine::World& world, const char* name, Engine::Transform* parent,
                        const Placement& at, std::string text, float size, glm::vec4 color = Style::White,
                        bool bold = true) {
    return UI::Factory::MakeText(
        world, name, parent, at, std::move(text),
        {.fontSize = size, .color = color, .bold = bold, .outlineWidth = bold ? 3.0f : 0.0f});
}

// A small bonus badge: a rounded pill with a caption and a value.
GameObject* MakeBadge(Engine::World& world, Engine::Transform* parent, const char* name, const char* caption,
                      glm::vec4 color, Engine::UI::Text*& value) {
    // The last argument, 55, is half of the height of 110, which makes the ends of the pill fully
    // round.
    Engine::UI::Image* pill = UI::Factory::MakeImage(
        world, name, parent, Placement::Centered({0, 0}, {340.0f, 110.0f}), color, 55.0f);
    // The badge row controls the size of its children, so the size in the Placement alone would
    // not hold; the preferred size repeats it for the layout. Two badges and the gap take 340 + 30
    // + 340 = 710 of the row's 900 units.
    auto* element = pill->gameObject->AddComponent<Engine::UI::LayoutElement>();
    element->preferredWidth = 340.0f;
    element->preferredHeight = 110.0f;
    Label(world, "Caption", pill->transform, {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {12.0f, 0}, {-10.0f, -20.0f}},
          caption, 38.0f);
    // Handed back through the reference parameter and left empty; the strip's controller receives
    // it as the badge's text field.
    value = Label(world, "Value", pill->transform,
                  {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {-14.0f, 0}, {-8.0f, -20.0f}}, "", 52.0f, Style::White);
    return pill->gameObject;
}

// A padlock drawn from rounded shapes.
GameObject* MakeLock(Engine::World& world, Engine::Transform* parent) {
    GameObject* lock =
        UI::Factory::MakeRect(world, "Lock", parent, Placement::Centered({0.0f, 60.0f}, {120.0f, 140.0f}));
    UI::Factory::MakeCircle(world, "Shackle", lock->transform,
                            Placement::Centered({0.0f, 30.0f}, {84.0f, 84.0f}), Style::Ink);
    UI::Factory::MakeCircle(world, "ShackleHole", lock->transform,
                            Placement::Centered({0.0f, 30.0f}, {52.0f, 52.0f}), {0.55f, 0.55f, 0.58f, 1.0f});
    UI::Factory::MakeImage(world, "Body", lock->transform,
                           Placement::Centered({0.0f, -22.0f}, {110.0f, 86.0f}), Style::Ink, 18.0f);
    UI::Factory::MakeCircle(world, "Keyhole", lock->transform,
                            Placement::Centered({0.0f, -18.0f}, {22.0f, 22.0f}), Style::Gold);
    return lock;
}

// A card background: a vertical gradient, made once per World.
std::shared_ptr<Engine::Texture> Background(Engine::World& world, const char* name, glm::vec4 top,
                                            glm::vec4 bottom) {
    // The name alone is the key. A second call with the same name and other colours gets the first
    // texture back, so each pair of colours needs a name of its own.
    auto& made = world.Get<PortraitCache>().backgrounds;
    if (auto it = made.find(name); it != made.end()) return it->second;
    auto texture = Engine::Texture::Gradient(top, bottom, 64);
    made.emplace(name, texture);
    return texture;
}

}  // namespace

// Makes the objects of one card and links them, but does not fill in its state. The caller still
// has to set skinData and selectionController and call Draw; until then the price and ad count are
// empty and the lock, both unlock buttons and the owned panel are all showing. The skin parameter
// is used only for the object's name, the name label and the icon.
SkinSelectionItem* MakeSkinCard(Engine::World& world, Engine::UI::RectTransform& strip,
                                const ArcadeIdle::Data::PlayerSkinData& skin) {
    // The object's name is more than a label: the design events append it to their prefix, so a
    // skin called Foo reports as "SkinFoo". Changing the "Skin" part changes those events.
    Engine::UI::Image* face =
        UI::Factory::MakeImage(world, "Skin" + skin.displayName, strip.transform,
                               Placement::Centered({0, 0}, kCardSize), kCardFace, 36.0f, true);
    GameObject* card = face->gameObject;
    Engine::Transform* t = card->transform;
    auto* item = card->AddComponent<SkinSelectionItem>();
    item->backgroundImage = face;
    item->button = card->AddComponent<Engine::UI::Button>();
    item->button->targetGraphic = face;
    // Both textures are kept on the card so that Draw can switch between them; all cards share the
    // same two.
    item->lockedBackground =
        Background(world, "Locked", {0.62f, 0.64f, 0.68f, 1.0f}, {0.42f, 0.44f, 0.5f, 1.0f});
    item->unlockedBackground =
        Background(world, "Unlocked", {1.0f, 0.93f, 0.7f, 1.0f}, {0.98f, 0.78f, 0.36f, 1.0f});

    // The inner light panel of an owned skin.
    Engine::UI::Image* owned = UI::Factory::MakeImage(
        world, "SelectionBackground", t, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24.0f, -24.0f}},
        {1.0f, 1.0f, 1.0f, 0.35f}, 28.0f);
    // A negative size on a stretched rectangle is an inset: 24 less in each direction leaves 12
    // units of the card's face visible on every side.
    item->selectionBackground = owned->gameObject;
    // The icon: a circle behind the portrait, in the upper part of the card.
    const Placement icon{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -22.0f}, {200.0f, 200.0f}};
    // The parent of both the portrait and the lock, so they move with it. The portrait is 10 units
    // smaller, which leaves a rim of 5 around it.
    item->iconBackgroundImage = UI::Factory::MakeCircle(world, "IconBackground", t, icon, Style::LightTeal);
    Engine::UI::Image* portrait =
        UI::Factory::MakeImage(world, "Icon", item->iconBackgroundImage->transform,
                               {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10.0f, -10.0f}}, Style::White);
    portrait->sprite = SkinIcon(world, skin);
    portrait->shape = Engine::UI::Image::Shape::Circle;
    item->iconImage = portrait;
    // The card is laid out from the top: the icon takes 22 to 222, the name 226 to 280, and the
    // buttons begin at 460 - 14 - 148 = 298. A larger name or icon soon runs into the next part.
    Label(world, "Name", t, {{0, 1}, {1, 1}, {0.5f, 1.0f}, {0.0f, -226.0f}, {-20.0f, 54.0f}},
          skin.displayName, 44.0f, Style::Ink, true)
        ->outlineWidth = 0.0f;
    // Made after the portrait so that it lies over it.
    item->lockImage = MakeLock(world, item->iconBackgroundImage->transform);
    // Overrides the position MakeLock gave it, moving the lock to the lower right of the icon. The
    // scale of 0.6 then brings its 120 by 140 down to 72 by 84.
    Engine::UI::RectTransform::Of(*item->lockImage.Get())->anchoredPosition = {70.0f, -70.0f};
    item->lockImage->transform->SetLocalScale(glm::vec3(0.6f));

    // The worn mark in the corner.
    Engine::UI::Image* worn = UI::Factory::MakeCircle(
        world, "SelectionIndicator", t, {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-30.0f, -30.0f}, {96.0f, 96.0f}},
        kMoneyGreen);
    Label(world, "Text", worn->transform, Placement::Stretch(), "ON", 36.0f);
    worn->gameObject->SetActive(false);  // shown on the worn skin's card only
    item->selectionIndicator = worn->gameObject;

    // The two unlock buttons, stacked at the bottom of the card.
    GameObject* buttons = UI::Factory::MakeRect(
        world, "UnlockButtons", t, {{0, 0}, {1, 0}, {0.5f, 0.0f}, {0.0f, 14.0f}, {-28.0f, 148.0f}});
    // The column sets the size of both buttons, so the sizes in their own Placements give way to
    // it: the width is 300 - 28 = 272, and the height of 148 less the gap of 8 gives 70 to each.
    auto* column = buttons->AddComponent<Engine::UI::VerticalLayoutGroup>();
    column->spacing = 8.0f;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandWidth = true;
    column->childForceExpandHeight = true;
    // Made with an empty caption because the price has its own label, which starts at 30% of the
    // width. On a button 272 wide that is about 82, clear of the note picture, which ends at 46 +
    // 29 = 75.
    item->unlockButton =
        UI::Factory::MakeButton(world, "UnlockButton", buttons->transform,
                                Placement::Centered({0, 0}, {260.0f, 70.0f}), "", kMoneyGreen);
    item->unlockButtonText = Label(world, "Price", item->unlockButton->transform,
                                   {{0.3f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10.0f, -8.0f}}, "", 44.0f);
    UI::Factory::MakeImage(world, "Note", item->unlockButton->transform,
                           {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {46.0f, 0.0f}, {58.0f, 34.0f}},
                           {0.2f, 0.5f, 0.25f, 1.0f}, 6.0f);
    // Built like the money button, with "AD" in place of the note picture. Unlike that button,
    // nothing here or in the card's redraw changes whether it takes taps.
    item->rewardedUnlockButton =
        UI::Factory::MakeButton(world, "RewardedUnlockButton", buttons->transform,
                                Placement::Centered({0, 0}, {260.0f, 70.0f}), "", Style::Teal);
    Label(world, "Ad", item->rewardedUnlockButton->transform,
          {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {50.0f, 0.0f}, {80.0f, 50.0f}}, "AD", 36.0f, Style::Gold);
    item->rewardedButtonText = Label(world, "Count", item->rewardedUnlockButton->transform,
                                     {{0.3f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10.0f, -8.0f}}, "", 44.0f);
    return item;
}

// The scene's builder, run through its registration in BuildSkinSelectionObjects. The order
// matters: the turntable's controller must have woken before the canvas is built, and the canvas
// must stay inactive until its controller has every link.
bool BuildSkinSelectionScene(Engine::World& world, Engine::Scene& scene) {
    // ------------------------------------------------ the turntable with its camera, under the controller
    // The controller's object is built inactive so every Awake sees its fields; it wakes once (registering
    // itself and making the models) and then waits, hidden, until the selection is shown.
    GameObject* controllerObject = world.CreateGameObject("SkinSelectionSceneController", &scene);
    controllerObject->SetActive(false);
    controllerObject->transform->SetPosition(kStage);
    GameObject* pedestal = world.CreateGameObject("Pedestal", controllerObject->transform);
    pedestal->transform->SetLocalPosition({0.0f, -0.1f, 0.0f});
    pedestal->transform->SetLocalScale({2.4f, 0.1f, 2.4f});
    pedestal->AddComponent<Engine::MeshFilter>()->primitive = "Cylinder";
    pedestal->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<Engine::Material>("SkinPedestal", glm::vec4(0.98f, 0.8f, 0.3f, 1.0f)));
    GameObject* floor = world.CreateGameObject("Floor", controllerObject->transform);
    floor->transform->SetLocalPosition({0.0f, -0.2f, 0.0f});
    floor->transform->SetLocalScale({3.0f, 1.0f, 3.0f});
    floor->AddComponent<Engine::MeshFilter>()->primitive = "Plane";
    floor->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<Engine::Material>("SkinStageFloor", glm::vec4(0.45f, 0.72f, 0.8f, 1.0f)));
    // The camera looks the way the runner's does (along +z, so the sun lights the model's face); the
    // models face it.
    GameObject* turntable = world.CreateGameObject("Turntable", controllerObject->transform);
    // The half turn points the turntable's forward axis towards the camera, which stands on the -z
    // side.
    turntable->transform->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    GameObject* cameraObject = world.CreateGameObject("SkinSelectionCamera", controllerObject->transform);
    // Relative to the stage, so the camera moves along when the stage is moved. Tilted down by 3.5
    // degrees from a height of 1.2, its centre line drops about 0.5 over the 8.25 units and meets
    // the turntable's axis roughly 0.7 above its base.
    cameraObject->transform->SetLocalPosition({0.0f, 1.2f, -8.25f});
    cameraObject->transform->SetLocalEulerAngles({3.5f, 0.0f, 0.0f});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->depth = 2.0f;
    camera->fieldOfView = 40.0f;
    // Much less than the 400 units between the stage and the runner's world, so that world stays
    // out of range.
    camera->farClipPlane = 60.0f;
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.36f, 0.66f, 0.78f, 1.0f};
    auto* sceneController = controllerObject->AddComponent<SkinSelectionSceneController>();
    // Has to be linked before the object is switched on below, since waking makes the models.
    sceneController->placementPosition = turntable->transform;
    controllerObject->SetActive(true);
    controllerObject->SetActive(false);

    // ------------------------------------------------ the strip canvas, under the main UI's panels (the
    // loading panel covers it; the selection panel's close button sits over it)
    GameObject* canvasObject = world.CreateGameObject("SkinSelectionCanvas", &scene);
    // Keeps SkinSelectionController's Awake, which makes the cards in content, from running before
    // the links at the end of this function are set.
    canvasObject->SetActive(false);
    Engine::UI::RectTransform::Of(*canvasObject);
    auto* canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
    canvas->sortingOrder = -1;
    canvas->referenceResolution = {1080.0f, 1920.0f};
    Engine::Transform* root = canvasObject->transform;

    Engine::UI::Text* title =
        Label(world, "Title", root, Placement::Top(330.0f, {600.0f, 140.0f}), "", 100.0f);
    GameObject* badges =
        UI::Factory::MakeRect(world, "Badges", root, Placement::Top(460.0f, {900.0f, 110.0f}));
    auto* row = badges->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    row->spacing = 30.0f;
    row->childAlignment = Engine::UI::TextAnchor::MiddleCenter;
    // Controlled but not expanded: each badge gets its preferred size and the pair sits in the
    // middle of the row. With expansion on they would be stretched over its full width.
    row->childControlWidth = row->childControlHeight = true;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    Engine::UI::Text* speedValue = nullptr;
    Engine::UI::Text* stackValue = nullptr;
    GameObject* speedBadge =
        MakeBadge(world, badges->transform, "MoveSpeedBoost", "SPEED", {0.2f, 0.55f, 0.9f, 1.0f}, speedValue);
    GameObject* stackBadge =
        MakeBadge(world, badges->transform, "StackSizeBoost", "CARRY", {0.9f, 0.45f, 0.2f, 1.0f}, stackValue);

    // The strip: a scroll view across the bottom of the screen, the cards in a row in its content.
    Engine::UI::Image* stripImage = UI::Factory::MakeImage(
        world, "Strip", root, {{0, 0}, {1, 0}, {0.5f, 0.0f}, {0.0f, 130.0f}, {0.0f, 600.0f}},
        {0.0f, 0.0f, 0.0f, 0.18f}, 0.0f, true);
    GameObject* strip = stripImage->gameObject;
    // Pinned to the strip's left edge with its pivot there, so it grows to the right. The width
    // starts at 0 and is set by the size fitter from the cards; the height follows the strip.
    GameObject* contentObject = UI::Factory::MakeRect(world, "Content", strip->transform,
                                                      {{0, 0}, {0, 1}, {0.0f, 0.5f}, {0, 0}, {0.0f, 0.0f}});
    auto* layout = contentObject->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    layout->spacing = kCardSpacing;
    layout->childAlignment = Engine::UI::TextAnchor::MiddleLeft;
    // The opposite of the badge row: the cards keep their own 300 by 460, which leaves 70 units
    // above and below them in the strip's 600.
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    // Half a screen of padding either side lets the first and the last card reach the centre.
    const int pad = static_cast<int>(1080.0f * 0.5f - kCardSize.x * 0.5f);
    // The padding is 540 - 150 = 390 on each side. One card then makes the content 390 + 300 + 390
    // = 1080, exactly one reference screen, and three make it 780 + 900 + 72 = 1752. The sum uses
    // the reference width, so it has to change together with referenceResolution.
    layout->padding = {pad, pad, 0, 0};
    contentObject->AddComponent<Engine::UI::ContentSizeFitter>()->horizontalFit =
        Engine::UI::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = strip->AddComponent<Engine::UI::ScrollRect>();
    scroll->content = &Rect(*contentObject);
    scroll->horizontal = true;
    scroll->vertical = false;
    // Without inertia the strip does not glide on after a drag.
    scroll->inertia = false;
    scroll->movementType = Engine::UI::ScrollRect::MovementType::Elastic;
    // The point the snapping measures from. It sits in the middle of the strip, which is where the
    // padding lets the end cards come to rest.
    GameObject* marker =
        UI::Factory::MakeRect(world, "Center", strip->transform, Placement::Centered({0, 0}, {8.0f, 8.0f}));
    auto* snapping = strip->AddComponent<ScrollViewController>();
    snapping->scrollRect = scroll;
    snapping->center = &Rect(*marker);

    auto* controller = canvasObject->AddComponent<SkinSelectionController>();
    // Shares the turntable's catalogue instead of loading another, so cards and models go by the
    // same list. This is why the turntable has to be complete first.
    controller->skinsData = sceneController->skinsData;
    controller->content = &Rect(*contentObject);
    controller->titleText = title;
    controller->moveSpeedBoost = speedBadge;
    controller->moveSpeedBoostText = speedValue;
    controller->stackSizeBoost = stackBadge;
    controller->stackSizeBoostText = stackValue;
    controller->scrollViewController = snapping;
    controller->sceneController = sceneController;
    // The link runs both ways: the controller scrolls the strip, and the strip needs the
    // controller in turn. Like the others it has to be in place before the canvas is switched on.
    snapping->selectionController = controller;
    // Switching the canvas on lets its components wake with all their links set.
    canvasObject->SetActive(true);
    return true;
}

// ---------------------------------------------------------------- the main UI's panels

namespace {

// Returns the panel still inactive, so that the caller can fill in its buttons and texts before it
// wakes. The caller has to switch it on; the function does not.
template <class P>
P* MakeSkinPanel(Engine::World& world, const char* name, Engine::Transform* canvas) {
    GameObject* go = UI::Factory::MakeRect(world, name, canvas, Placement::Stretch());
    go->SetActive(false);
    go->AddComponent<Engine::UI::CanvasGroup>();
    return go->AddComponent<P>();
}

}  // namespace

// Call it after the main UI and the menu are built, as it reads both. It also writes to ui: each
// panel pointer is moved to the new panel once its replacement has succeeded. A panel that could
// not be installed stays unset in the result.
SkinSelectionObjects BuildSkinSelectionObjects(Engine::World& world, UI::UiObjects& ui,
                                               UI::MenuObjects& menus) {
    // Comes before the check of the placeholders, so the scene is registered even when the panels
    // cannot be made.
    world.RegisterScene(Game::GameManager::SkinSelectionSceneName, BuildSkinSelectionScene);
    SkinSelectionObjects objects;
    UI::UIManager* manager = ui.uiManager;
    if (!manager || !ui.skinSelectionPanel || !ui.skinSelectionLoadingPanel) {
        Engine::Log::Error("BuildSkinSelectionObjects: the skin selection panels' placeholders are missing");
        // Also leaves before the menu's skins button is wired, so that button stays as the menu
        // made it.
        return objects;
    }
    // Taken from the placeholder, so both new panels are created under the canvas that holds the
    // old selection panel.
    Engine::Transform* canvas = ui.skinSelectionPanel->transform->Parent();

    // The selection panel: the close button in the top-left corner.
    auto* panel = MakeSkinPanel<SkinSelectionPanel>(world, "SkinSelectionPanel", canvas);
    panel->closeButton = UI::Factory::MakeButton(
        world, "CloseButton", panel->transform,
        {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-130.0f, -330.0f}, {200.0f, 150.0f}}, "BACK", Style::Teal);
    if (Engine::Transform* label =
            panel->closeButton->transform->Find("Label"))  // shrinks rather than breaks
        if (auto* text = label->gameObject->GetComponent<Engine::UI::Text>()) text->wrap = false;

    // The loading panel: a backdrop, the heading, the bar and its percentage.
    auto* loading = MakeSkinPanel<SkinSelectionLoadingPanel>(world, "SkinSelectionLoadingPanel", canvas);
    UI::Factory::MakeImage(world, "Backdrop", loading->transform, Placement::Stretch(), Style::DeepTeal, 0.0f,
                           true);
    Label(world, "Title", loading->transform, Placement::Centered({0.0f, 160.0f}, {900.0f, 160.0f}), "SKINS",
          110.0f, Style::Gold);
    Engine::UI::Image* track = UI::Factory::MakeImage(world, "ProgressBar", loading->transform,
                                                      Placement::Centered({0.0f, -40.0f}, {780.0f, 64.0f}),
                                                      {0.0f, 0.0f, 0.0f, 0.35f}, 32.0f);
    GameObject* fillArea = UI::Factory::MakeRect(world, "FillArea", track->transform, Placement::Stretch());
    // The inset of 16 leaves a margin of 8 around the fill and makes its area 764 by 48. The
    // fill's corner value of 24 is half of that height, just as the track's 32 is half of 64, so
    // both have round ends.
    Rect(*fillArea).sizeDelta = {-16.0f, -16.0f};
    Engine::UI::Image* fill =
        UI::Factory::MakeImage(world, "Fill", fillArea->transform, Placement::Stretch(), Style::Gold, 24.0f);
    auto* slider = track->gameObject->AddComponent<Engine::UI::Slider>();
    slider->fillRect = &Rect(*fill->gameObject);
    // The slider only displays progress. It takes no input, and with the transition off it is not
    // tinted for being disabled.
    slider->interactable = false;
    slider->transition = Engine::UI::Selectable::Transition::None;
    // Starts empty, in step with the "0%" of the label below, without telling any listener.
    slider->SetValueWithoutNotify(0.0f);
    loading->slider = slider;
    loading->loadingText = Label(world, "Percent", loading->transform,
                                 Placement::Centered({0.0f, -140.0f}, {400.0f, 80.0f}), "0%", 56.0f);

    // Switched on only now, with the close button, the slider and the percentage label in place,
    // and before the manager is given either panel.
    for (UI::UIPanel* p : {static_cast<UI::UIPanel*>(panel), static_cast<UI::UIPanel*>(loading)})
        p->gameObject->SetActive(true);
    if (manager->ReplacePanel(ui.skinSelectionPanel, panel)) {
        // Hidden only after the manager has accepted it. The pointer in ui follows, so later users
        // of ui reach this panel and not the placeholder.
        panel->HidePanel(false);
        objects.panel = panel;
        ui.skinSelectionPanel = panel;
    } else {
        // A refused panel is removed again, as it would otherwise stay on the canvas, switched on
        // and covering it. The two panels are handled separately, so one can be installed while
        // the other fails.
        world.Destroy(panel->gameObject);
    }
    if (manager->ReplacePanel(ui.skinSelectionLoadingPanel, loading)) {
        loading->HidePanel(false);
        objects.loadingPanel = loading;
        ui.skinSelectionLoadingPanel = loading;
    } else {
        world.Destroy(loading->gameObject);
    }

    // The menu's skins button opens the selection; it comes back to the menu.
    if (auto it = menus.featureButtons.find("Skins"); it != menus.featureButtons.end() && it->second) {
        Engine::UI::Button* skins = it->second;
        // Makes the button usable whatever state the menu left it in; the opacity goes with it, so
        // a faded face does not suggest a disabled button.
        skins->interactable = true;
        if (auto* face = skins->gameObject->GetComponent<Engine::UI::Image>()) face->color.a = 1.0f;
        // Captures nothing and looks the manager up at each tap, so the button does not hold on to
        // an old manager. Without one the tap does nothing.
        skins->onClick.Subscribe([] {
            if (Game::GameManager* gm = Game::GameManager::Instance) gm->LoadSkinSelection();
        });
    }
    return objects;
}

}  // namespace Meta
