/*
 * Builds the arcade mode's object trees in code: the additive scene with its item pools, player
 * and camera, and the HUD that lives in the main scene. BuildArcadeFrame is the entry point. It
 * registers BuildArcadeScene as the scene's builder along with the console commands, then makes
 * the HUD if it was given a panel to replace. BuildArcadeScene is a callback that fills one root
 * with the catalogue, factory, player and camera in that order. The builders create a parent
 * inactive, wire its components and activate it last, so that nothing wakes with half its
 * references set.
 */
#include "arcade/ArcadeSceneObjects.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "arcade/ArcadeGameManager.h"
#include "arcade/ArcadeGameplayPanel.h"
#include "arcade/ArcadePlayerCamera.h"
#include "arcade/ArcadeSceneController.h"
#include "arcade/CollectableManager.h"
#include "arcade/CollectablePool.h"
#include "arcade/PlayerController.h"
#include "arcade/VirtualJoystick.h"
#include "arcade/bonus/BonusObjects.h"
#include "arcade/production/FactoryCheck.h"
#include "arcade/production/FactoryStatus.h"
#include "arcade/sales/SellArea.h"
#include "arcade/tutorial/TutorialPanel.h"
#include "arcade/tutorial/TutorialStatus.h"
#include "arcade/unlocks/ArcadeMoney.h"
#include "arcade/upgrades/ArcadeInfoPanelController.h"
#include "arcade/upgrades/ArcadeUpgradePanel.h"
#include "arcade/upgrades/UpgradePanelsObjects.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonGlm.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/GameManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UiFactory.h"

namespace {
// One entry of the factory's catalogue: which collectable, the prefab its pool copies, how many it keeps.
struct CatalogueItem {
    std::string type;
    std::string prefab;
    int poolSize = 0;
};
// The colour of each money note; a note the catalogue leaves out is the default green.
struct MoneyNoteColours {
    // The other members copy this value, so it must stay first. They copy it at construction,
    // before any data is read: a file that sets only Default leaves the other four green.
    glm::vec4 Default{0.31f, 0.64f, 0.35f, 1.0f};
    glm::vec4 Hundered = Default;
    glm::vec4 K = Default;
    glm::vec4 M = Default;
    glm::vec4 Ten = Default;
};
}  // namespace

// The strings are the keys looked up in the catalogue's items, so renaming one changes the data
// format.
MM_REFLECT(CatalogueItem, "CatalogueItem") {
    type.Field("type", &CatalogueItem::type)
        .Field("prefab", &CatalogueItem::prefab)
        .Field("poolSize", &CatalogueItem::poolSize);
}

MM_REFLECT(MoneyNoteColours, "MoneyNoteColours") {
    using C = MoneyNoteColours;
    type.Field("Default", &C::Default)
        .Field("Hundered", &C::Hundered)
        .Field("K", &C::K)
        .Field("M", &C::M)
        .Field("Ten", &C::Ten);
}

namespace ArcadeIdle {
namespace {

using Engine::GameObject;

// A plain floor and its edges, for a factory file that cannot be built: the visit still opens, the
// player stands and the leave button works.
void MakeFallbackHall(Engine::World& world, Engine::Transform* root) {
    GameObject* hall = world.CreateGameObject("FallbackHall", root);
    GameObject* floor = world.CreateGameObject("Floor", hall->transform);
    // The scale has the same 2.0 to 2.4 proportion as the 20 by 24 collider below; change the two
    // together or the player walks on a floor that does not match the visible one.
    floor->transform->SetLocalScale({2.0f, 1.0f, 2.4f});
    floor->AddComponent<Engine::MeshFilter>()->primitive = "Plane";
    floor->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<Engine::Material>("ArcadeFloor", glm::vec4(0.50f, 0.55f, 0.58f, 1.0f)));
    // The collider is an object of its own because it needs a different scale from the visible
    // plane. One unit high and centred at -0.5, its top face lies at height 0, level with the
    // floor.
    GameObject* solid = world.CreateGameObject("FloorCollider", hall->transform);
    solid->transform->SetLocalPosition({0.0f, -0.5f, 0.0f});
    solid->transform->SetLocalScale({20.0f, 1.0f, 24.0f});
    solid->AddComponent<Engine::BoxCollider>();
    // Each pair is a centre and a size. The walls stand on the borders of the 20 by 24 floor, at
    // half its size: x = -10 and 10, z = -12 and 12. Being 3 high and centred at 1.5 they start at
    // floor level, and with a collider but no renderer they stop the player without being seen.
    const std::pair<glm::vec3, glm::vec3> edges[] = {{{0.0f, 1.5f, 12.0f}, {20.0f, 3.0f, 0.4f}},
                                                     {{0.0f, 1.5f, -12.0f}, {20.0f, 3.0f, 0.4f}},
                                                     {{-10.0f, 1.5f, 0.0f}, {0.4f, 3.0f, 24.0f}},
                                                     {{10.0f, 1.5f, 0.0f}, {0.4f, 3.0f, 24.0f}}};
    for (const auto& [position, size] : edges) {
        GameObject* edge = world.CreateGameObject("Edge", hall->transform);
        edge->transform->SetLocalPosition(position);
        edge->transform->SetLocalScale(size);
        edge->AddComponent<Engine::BoxCollider>();
    }
}

// Compares the name with the text of each known type, so the match is exact, including upper and
// lower case. An unknown or empty name gives nullopt, which lets the catalogue builder skip that
// entry and carry on.
std::optional<Game::CollectableType> ParseCollectableType(const std::string& name) {
    for (Game::CollectableType type : Scripts::Stack::AllCollectableTypes())
        if (Game::ToString(type) == name) return type;
    return std::nullopt;
}

}  // namespace

// Reads the source twice, once for the "items" list and once for the "moneyNotes" object, and
// fills the manager's two dictionaries from them. The manager is returned even if every item was
// left out, so the result does not tell whether the data was good; the log does.
Scripts::Stack::CollectableManager* BuildCollectableCatalogue(Engine::World& world, Engine::Transform* parent,
                                                              std::string_view source) {
    using namespace Scripts::Stack;
    GameObject* go = world.CreateGameObject("Collectables", parent);
    go->SetActive(false);  // the catalogue wakes (and measures) once it is filled
    auto* manager = go->AddComponent<CollectableManager>();
    Engine::Assets& assets = world.Get<Engine::Assets>();
    const std::string file = assets.DisplayName(source);
    const std::vector<CatalogueItem> items = assets.LoadDataList<CatalogueItem>(source, "items");
    for (size_t i = 0; i < items.size(); ++i) {
        const CatalogueItem& item = items[i];
        const std::optional<Game::CollectableType> type = ParseCollectableType(item.type);
        // The type must parse before it is dereferenced further down, and the prefab must exist
        // before a pool refers to it. The index in the message counts from 0, so items[2] is the
        // third entry of the file.
        if (!type || item.prefab.empty() || !assets.Exists(item.prefab)) {
            Engine::Log::Error(file, ": items[", i, "]: needs a known 'type' and an existing 'prefab' (got '",
                               item.type, "', '", item.prefab, "'); left out");
            continue;
        }
        // Each pool gets its own object, which is also the parent given to the pool for its
        // copies, so the instances of one kind stay grouped under one node.
        GameObject* poolObject = world.CreateGameObject(item.type + "Pool", go->transform);
        auto* pool = poolObject->AddComponent<CollectablePool>();
        pool->poolObject = Engine::PrefabRef(item.prefab);
        pool->poolParent = Engine::Ref<Engine::Transform>(poolObject->transform);
        // A negative size in the data counts as 0: -3 gives 0, 12 stays 12.
        pool->poolSize = std::max(0, item.poolSize);
        // The dictionary is keyed by type, so if the file lists a kind twice, the later entry is
        // the one found here.
        manager->collectableDataDictionary[*type] = CollectableData{pool->poolObject, pool, nullptr};
    }
    MoneyNoteColours notes;
    // This has to come before the table below, which copies the colours out of notes. Notes
    // missing from the file keep the green set by the struct.
    assets.LoadData(source, notes, "moneyNotes");
    const std::pair<const char*, std::pair<MoneyType, glm::vec4>> kinds[] = {
        {"Default", {MoneyType::Default, notes.Default}},
        {"Hundered", {MoneyType::Hundered, notes.Hundered}},
        {"K", {MoneyType::K, notes.K}},
        {"M", {MoneyType::M, notes.M}},
        {"Ten", {MoneyType::Ten, notes.Ten}}};
    // Makes one material per note kind, named after it, for example "ArcadeMoneyTen". It is held
    // by a shared pointer, so the notes of a kind can use the same material.
    for (const auto& [name, kind] : kinds)
        manager->moneyDictionary[kind.first] =
            std::make_shared<Engine::Material>(std::string("ArcadeMoney") + name, kind.second);
    // Both dictionaries are complete by now. Under a parent that is itself inactive, as in
    // BuildArcadeScene, the object still waits for that parent before it wakes.
    go->SetActive(true);
    return manager;
}

namespace {

// The arcade camera: framed behind the player by ArcadePlayerCamera, looking down at 52 degrees.
void MakeCamera(Engine::World& world, Engine::Transform* root, Engine::Transform* player) {
    // BuildArcadeScene finds this object by name directly under the root to give it to the
    // player's movement, so the name and the parent must match that lookup.
    GameObject* go = world.CreateGameObject("ArcadeCamera", root);
    go->transform->SetLocalPosition({0.0f, 22.0f, -16.0f});
    go->transform->SetLocalEulerAngles({52.0f, 0.0f, 0.0f});
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->depth = 1.0f;
    auto* framing = go->AddComponent<Engine::VirtualCamera>();
    framing->SetEnabled(false);  // framed by ArcadePlayerCamera, never by a brain
    framing->body = Engine::VirtualCamera::Body::FramingTransposer;
    // With no player this is an empty reference and the camera has nothing to follow.
    framing->follow = Engine::Ref<Engine::Transform>(player);
    // Along a view pitched down by 52 degrees, a distance of 20 puts the camera about 15.8 above
    // (20 sin 52) and 12.3 behind (20 cos 52) the tracked point, which lies one unit above the
    // player's origin.
    framing->cameraDistance = 20.0f;
    framing->trackedObjectOffset = {0.0f, 1.0f, 0.0f};
    framing->followDamping = {0.25f, 0.25f, 0.25f};
    go->AddComponent<Scripts::Player::ArcadePlayerCamera>()->camera =
        Engine::Ref<Engine::VirtualCamera>(framing);
}

// The player, standing at the factory's "PlayerStart" (near the open side of the hall without one).
GameObject* MakePlayer(Engine::World& world, Engine::Transform* root, Engine::Transform* factory) {
    // Returns null if the prefab cannot be made. The caller accepts that and builds the scene
    // without a player.
    GameObject* player = Engine::Instantiate(world, "Arcade/Player", {.parent = root});
    if (!player) return nullptr;
    Engine::Transform* start = factory ? factory->Find(FactoryPlayerStart) : nullptr;
    // The marker's position is in world space but the player is placed relative to the root, which
    // stands at FactoryOrigin. A marker at world (-1997, 0, -5) becomes local (3, 0, -5); without
    // the conversion the offset of -2000 would be applied twice. Only the position is taken, not
    // the marker's rotation.
    player->transform->SetLocalPosition(start ? root->InverseTransformPoint(start->Position())
                                              : glm::vec3(0.0f, 0.0f, -6.0f));
    return player;
}

}  // namespace

// Returns true on every path: a missing factory or player leaves a poorer scene, not a failed one.
// Code that uses the controller's references must therefore expect them to be empty.
bool BuildArcadeScene(Engine::World& world, Engine::Scene& scene) {
    GameObject* root = world.CreateGameObject("ArcadeSceneController", &scene);
    // Keeps everything built below asleep until the references between controller, player and
    // camera are in place.
    root->SetActive(false);
    // The root must be placed before the player is made, because MakePlayer converts the start
    // marker through this transform.
    root->transform->SetPosition(FactoryOrigin);
    auto* controller = root->AddComponent<Scripts::ArcadeSceneController>();
    BuildCollectableCatalogue(world, root->transform);
    GameObject* factory = Engine::Instantiate(world, FactorySource, {.parent = root->transform});
    if (!factory) {
        Engine::Log::Error(world.Get<Engine::Assets>().DisplayName(FactorySource),
                           ": the factory could not be built; the visit opens on an empty floor");
        MakeFallbackHall(world, root->transform);
    }
    GameObject* player = MakePlayer(world, root->transform, factory ? factory->transform : nullptr);
    controller->playerController = Engine::Ref<GameObject>(player);
    if (factory) {
        // The sale counter whose highest price the bonus money offer scales with.
        const auto counters = factory->GetComponentsInChildren<Scripts::Stack::SellArea>(true);
        if (!counters.empty()) controller->sellArea = Engine::Ref<GameObject>(counters.front()->gameObject);
    }
    // The camera comes after the player because it needs a transform to follow.
    MakeCamera(world, root->transform, player ? player->transform : nullptr);
    if (player) {
        // Player and camera refer to each other, so this half of the link can only be made once
        // both exist.
        if (auto* movement = player->GetComponent<Scripts::Player::PlayerController>())
            movement->camera = Engine::Ref<Engine::Transform>(root->transform->Find("ArcadeCamera"));
    }
    root->SetActive(true);
    if (factory) {
        // The checks that need the whole factory (kinds, pads, reach) run once it stands.
        Engine::NavMesh& mesh = world.Get<Engine::NavMesh>();
        // The mesh is built from the world as it stands, so this must follow the activation of the
        // root, and CheckFactory must follow this because it tests against the mesh. The fallback
        // hall gets neither. Problems found are logged one by one and do not stop the visit.
        mesh.BuildFromWorld();
        for (const std::string& problem :
             CheckFactory(*factory, mesh, world.Get<Engine::Assets>().DisplayName(FactorySource)))
            Engine::Log::Error(problem);
    }
    return true;
}

namespace {

void RegisterJoystickCommand(Engine::World& world) {
    world.Get<Engine::Console>().Register(
        "joystick", "joystick X Y: hold the arcade joystick at deflection (X, Y) until changed (0 0 lets go)",
        [](const Engine::Console::Args& a) {
            float x = 0.0f, y = 0.0f;
            try {
                // The throw reuses the handler below, so a wrong number of arguments gets the same
                // usage message as text that std::stof cannot read or a number out of its range.
                if (a.size() != 2) throw std::invalid_argument("count");
                x = std::stof(a[0]);
                y = std::stof(a[1]);
            } catch (const std::exception&) {
                return Engine::CommandResult::Fail("usage: joystick X Y (deflections -1..1)");
            }
            // Looked up at each call rather than captured, because the command is registered
            // before the HUD exists and also when no HUD is built at all.
            Scripts::VirtualJoystick* joystick = Scripts::VirtualJoystick::Instance;
            if (!joystick) return Engine::CommandResult::Fail("the arcade joystick does not exist");
            joystick->Hold({x, y});
            // Reads the direction back from the joystick, so the reply shows the deflection really
            // in force instead of echoing the input.
            const glm::vec2 held = joystick->Direction();
            return Engine::CommandResult::Ok({{"x", held.x}, {"y", held.y}});
        });
}

void RegisterArcadeCommand(Engine::World& world) {
    world.Get<Engine::Console>().Register(
        "arcade",
        "arcade: the factory's visit state, piles, machines, porters, the player's carried pile, speed and "
        "earning (sales, arcade money, the unlock order and the open unlock's remaining price), the upgrade "
        "levels (grouped: by group and kind; typed: by type), the tutorial's step (index, kind, text, "
        "progress and target, state) and the bonus items (live items with their seconds left, running "
        "bonuses). The HUD's UpgradeButton opens the upgrade panel (click its rows' PriceButton to buy); "
        "the factory's UpgradeDesk pad opens the machine panel",
        [](const Engine::Console::Args&) {
            // The factory is looked up at each call, since the command is available before the
            // arcade scene has been built.
            const Engine::GameObject* factory = FindFactory();
            if (!factory) return Engine::CommandResult::Fail("the factory is not loaded");
            nlohmann::json status = FactoryStatus(*factory);
            // The factory's status is the base object; the tutorial and bonus parts are added
            // under their own keys, which FactoryStatus must leave free.
            status["tutorial"] = TutorialStatus(*factory);
            status["bonus"] = Scripts::BonusItems::BonusStatus(*factory);
            return Engine::CommandResult::Ok(status);
        });
}

}  // namespace

ArcadeFrameObjects BuildArcadeFrame(Engine::World& world, UI::UIManager* manager, UI::UIPanel* placeholder) {
    world.RegisterScene(Game::GameManager::ArcadeSceneName, BuildArcadeScene);
    RegisterJoystickCommand(world);
    RegisterArcadeCommand(world);
    Scripts::BonusItems::RegisterBonusCommand(world);

    ArcadeFrameObjects objects;
    // Without a panel to replace, only the scene and the commands are registered, and the returned
    // pointers are all null.
    if (!manager || !placeholder) return objects;
    Engine::Transform* canvas = placeholder->transform->Parent();
    if (!canvas) {
        Engine::Log::Error("BuildArcadeFrame: the arcade panel placeholder '",
                           placeholder->gameObject->Path(),
                           "' has no canvas above it; the arcade HUD is not built");
        return objects;
    }
    using UI::Factory::Placement;
    // The HUD becomes a sibling of the placeholder, under the same canvas, so that it can take its
    // place. It stays inactive until its fields are set.
    GameObject* go = UI::Factory::MakeRect(world, "ArcadeGameplayPanel", canvas, Placement::Stretch());
    go->SetActive(false);
    go->AddComponent<Engine::UI::CanvasGroup>();
    auto* panel = go->AddComponent<Scripts::ArcadeGameplayPanel>();
    // The joystick first, so the buttons draw (and take touches) above it.
    GameObject* stick = UI::Factory::MakeRect(world, "Joystick", go->transform, Placement::Stretch());
    auto* joystick = stick->AddComponent<Scripts::VirtualJoystick>();
    joystick->background = UI::Factory::MakeCircle(world, "Background", stick->transform,
                                                   Placement::Centered({0.0f, 0.0f}, {340.0f, 340.0f}),
                                                   {1.0f, 1.0f, 1.0f, 0.35f});
    joystick->handle = UI::Factory::MakeCircle(world, "Handle", stick->transform,
                                               Placement::Centered({0.0f, 0.0f}, {150.0f, 150.0f}),
                                               {1.0f, 1.0f, 1.0f, 0.85f});
    panel->joystick = joystick;
    // The panel keeps its leave button in the field nextLevel.
    panel->nextLevel = UI::Factory::MakeButton(world, "LeaveButton", go->transform,
                                               Placement::Bottom(220.0f, {520.0f, 150.0f}), "LEAVE");
    // The zoom and skins buttons stand in a column in the top-left corner, under the money counters.
    GameObject* corner =
        UI::Factory::MakeRect(world, "CornerButtons", go->transform,
                              {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {20.0f, -255.0f}, {230.0f, 320.0f}});
    auto* column = corner->AddComponent<Engine::UI::VerticalLayoutGroup>();
    // Two buttons of 150 and this gap of 20 fill the corner's height of 320 exactly. The column
    // controls and stretches its children, so a third button would squeeze the others unless the
    // corner grows too.
    column->spacing = 20.0f;
    column->childControlWidth = column->childControlHeight = true;
    column->childForceExpandWidth = column->childForceExpandHeight = true;
    const Placement cell = Placement::Centered({0.0f, 0.0f}, {230.0f, 150.0f});
    panel->zoomButton =
        UI::Factory::MakeButton(world, "ZoomButton", corner->transform, cell, "ZOOM", UI::Style::Teal);
    panel->skinSelectionButton =
        UI::Factory::MakeButton(world, "SkinsButton", corner->transform, cell, "SKINS", UI::Style::Gold);
    // Short labels shrink to fit rather than break.
    for (Engine::UI::Button* b : {panel->zoomButton.Get(), panel->skinSelectionButton.Get()})
        if (auto* label = b->transform->Find("Label"))
            if (auto* text = label->gameObject->GetComponent<Engine::UI::Text>()) text->wrap = false;
    // The arcade money held, at the top between the zoom button and the free-gold offer.
    const Placement topCentre{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -330.0f}, {300.0f, 110.0f}};
    UI::Factory::TextLook moneyLook;
    moneyLook.fontSize = UI::Style::HeadingSize;
    moneyLook.bold = true;
    moneyLook.color = {0.247f, 0.682f, 0.416f, 1.0f};
    moneyLook.outlineWidth = 0.12f;
    Engine::UI::Text* money =
        UI::Factory::MakeText(world, "ArcadeMoneyText", go->transform, topCentre, "x0", moneyLook);
    // The display sits on the same object as the text it is given, so the two are hidden and
    // destroyed together.
    money->gameObject->AddComponent<Scripts::Money::ArcadeMoneyDisplay>()->text = money;
    // The tutorial's card, under the money, drawn above the stick.
    Scripts::UI::BuildTutorialPanel(world, go->transform);
    // The upgrade button on the right above the leave button (hidden until the upgrade menu is unlocked),
    // with the tutorial's ring behind it and its pointer above it, then the two upgrade panels over
    // everything.
    const Placement upgradeCell{
        {1.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {-170.0f, 420.0f}, {280.0f, 150.0f}};
    Placement ringCell = upgradeCell;
    // The ring is larger than the 280 by 150 button by 20 on the left and right and 30 above and
    // below. It is created first, so the button covers its middle and only the rim shows.
    ringCell.size = {320.0f, 210.0f};
    Engine::UI::Image* ring = UI::Factory::MakeImage(world, "UpgradeHighlight", go->transform, ringCell,
                                                     {1.0f, 0.92f, 0.45f, 0.75f}, 80.0f);
    panel->arcadeUpgradeButtonAnimator = Engine::Ref<GameObject>(ring->gameObject);
    panel->arcadeUpgradeButton = UI::Factory::MakeButton(world, "UpgradeButton", go->transform, upgradeCell,
                                                         "UPGRADES", UI::Style::Gold);
    if (auto* label = panel->arcadeUpgradeButton->transform->Find("Label"))
        if (auto* text = label->gameObject->GetComponent<Engine::UI::Text>()) text->wrap = false;
    Placement pointerCell = upgradeCell;
    // The pointer's centre rises to 420 + 190 = 610, and its lower edge to 550. The ring ends at
    // 420 + 105 = 525, which leaves a gap of 25 between them.
    pointerCell.position.y += 190.0f;
    pointerCell.size = {120.0f, 120.0f};
    Engine::UI::Image* pointer =
        UI::Factory::MakeIcon(world, "UpgradeButtonTutorial", go->transform, pointerCell,
                              UI::Icons::Icon::Upgrade, UI::Style::Gold);
    // Half a turn about z, so that the icon's top faces the button below it.
    pointer->transform->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    panel->arcadeUpgradeButtonTutorial = Engine::Ref<GameObject>(pointer->gameObject);
    const UpgradePanelsObjects upgradePanels = BuildUpgradePanels(world, go->transform);
    panel->arcadeInfoPanelController = upgradePanels.infoPanel;
    // The bonus offers last, so that they draw (and take touches) above everything else of the HUD.
    Scripts::BonusItems::BuildBonusHud(world, go->transform);
    go->SetActive(true);
    // Hidden only after the HUD is activated, so the upgrade panel has had its chance to wake
    // first.
    if (upgradePanels.upgradePanel) upgradePanels.upgradePanel->HidePanel(false);
    objects.arcadeInfoPanel = upgradePanels.infoPanel;
    objects.arcadeUpgradePanel = upgradePanels.upgradePanel;
    if (!manager->ReplacePanel(placeholder, panel)) {
        world.Destroy(go);
        return objects;
    }
    // The HUD starts hidden, and only once the manager has accepted it in the placeholder's stead.
    panel->HidePanel(false);
    objects.arcadeGameplayPanel = panel;
    return objects;
}

}  // namespace ArcadeIdle
