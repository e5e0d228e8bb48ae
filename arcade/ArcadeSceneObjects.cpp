#include "arcade/ArcadeSceneObjects.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "arcade/ArcadeGameManager.h"
#include "arcade/ArcadeGameplayPanel.h"
#include "arcade/ArcadePlayerCamera.h"
#include "arcade/ArcadeSceneController.h"
#include "arcade/CollectableManager.h"
#include "arcade/CollectablePool.h"
#include "arcade/PlayerController.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/PlayerStack.h"
#include "arcade/VirtualJoystick.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonGlm.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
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

// A solid unit box scaled to `scale`: the player walks on it or is stopped by it.
void MakeSolid(Engine::World& world, const std::string& name, Engine::Transform* parent, glm::vec3 position,
               glm::vec3 scale) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform->SetLocalPosition(position);
    go->transform->SetLocalScale(scale);
    go->AddComponent<Engine::BoxCollider>();
}

void MakeFactory(Engine::World& world, Engine::Transform* root) {
    GameObject* factory = world.CreateGameObject("Factory", root);
    Engine::Transform* t = factory->transform;

    GameObject* floor = world.CreateGameObject("Floor", t);
    floor->transform->SetLocalScale({kHallWidth / 10.0f, 1.0f, kHallDepth / 10.0f});
    floor->AddComponent<Engine::MeshFilter>()->primitive = "Plane";
    floor->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<Engine::Material>("ArcadeFloor", glm::vec4(0.50f, 0.55f, 0.58f, 1.0f)));

    MakeSolid(world, "FloorCollider", t, {0.0f, -0.5f, 0.0f}, {kHallWidth, 1.0f, kHallDepth});

    auto wall = std::make_shared<Engine::Material>("ArcadeWall", glm::vec4(0.93f, 0.86f, 0.72f, 1.0f));
    const float y = kWallHeight * 0.5f;
    GameObject* walls[] = {MakeBox(world, "WallBack", t, {0.0f, y, kHallDepth * 0.5f},
                                   {kHallWidth, kWallHeight, kWallThickness}, wall),
                           MakeBox(world, "WallLeft", t, {-kHallWidth * 0.5f, y, 0.0f},
                                   {kWallThickness, kWallHeight, kHallDepth}, wall),
                           MakeBox(world, "WallRight", t, {kHallWidth * 0.5f, y, 0.0f},
                                   {kWallThickness, kWallHeight, kHallDepth}, wall)};
    for (GameObject* w : walls)
        w->AddComponent<Engine::BoxCollider>();
    // The open side towards the camera has an invisible edge, so the player cannot walk off the floor.
    MakeSolid(world, "FrontEdge", t, {0.0f, y, -kHallDepth * 0.5f},
              {kHallWidth, kWallHeight, kWallThickness});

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

std::optional<Game::CollectableType> ParseCollectableType(const std::string& name) {
    for (Game::CollectableType type : Scripts::Stack::AllCollectableTypes())
        if (Game::ToString(type) == name) return type;
    return std::nullopt;
}

// The text at `key` of a JSON object, or "" when it is missing or not text.
std::string StringField(const nlohmann::json& entry, const char* key) {
    if (!entry.is_object()) return {};
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

Scripts::Stack::CollectableManager* BuildCollectableCatalogue(Engine::World& world, Engine::Transform* parent,
                                                              std::string_view source) {
    using namespace Scripts::Stack;
    GameObject* go = world.CreateGameObject("Collectables", parent);
    go->SetActive(false);  // the catalogue wakes (and measures) once it is filled
    auto* manager = go->AddComponent<CollectableManager>();
    std::shared_ptr<const nlohmann::json> doc = world.Get<Engine::Assets>().LoadJson(source);
    if (!doc || !doc->is_object()) {
        if (doc) Engine::Log::Error(source, ": the catalogue must be an object; the factory has no items");
        go->SetActive(true);
        return manager;
    }
    const std::string file = world.Get<Engine::Assets>().DisplayName(source);
    if (auto items = doc->find("items"); items != doc->end() && items->is_array()) {
        for (size_t i = 0; i < items->size(); ++i) {
            const nlohmann::json& entry = (*items)[i];
            const std::string where = file + ": items[" + std::to_string(i) + "]";
            const std::string typeName = StringField(entry, "type");
            const std::optional<Game::CollectableType> type = ParseCollectableType(typeName);
            const std::string prefab = StringField(entry, "prefab");
            if (!type || prefab.empty() || !world.Get<Engine::Assets>().Exists(prefab)) {
                Engine::Log::Error(where, ": needs a known 'type' and an existing 'prefab' (got '", typeName,
                                   "', '", prefab, "'); left out");
                continue;
            }
            GameObject* poolObject = world.CreateGameObject(typeName + "Pool", go->transform);
            auto* pool = poolObject->AddComponent<CollectablePool>();
            pool->poolObject = Engine::PrefabRef(prefab);
            pool->poolParent = Engine::Ref<Engine::Transform>(poolObject->transform);
            const auto size = entry.find("poolSize");
            pool->poolSize =
                size != entry.end() && size->is_number_integer() ? std::max(0, size->get<int>()) : 0;
            manager->collectableDataDictionary[*type] = CollectableData{pool->poolObject, pool, nullptr};
        }
    } else {
        Engine::Log::Error(file, ": 'items' must be a list; the factory has no items");
    }
    if (auto notes = doc->find("moneyNotes"); notes != doc->end() && notes->is_object()) {
        const std::pair<const char*, MoneyType> kinds[] = {{"Default", MoneyType::Default},
                                                           {"Hundered", MoneyType::Hundered},
                                                           {"K", MoneyType::K},
                                                           {"M", MoneyType::M},
                                                           {"Ten", MoneyType::Ten}};
        for (const auto& [name, kind] : kinds) {
            glm::vec4 color(0.31f, 0.64f, 0.35f, 1.0f);
            if (auto it = notes->find(name); it != notes->end()) {
                try {
                    color = it->get<glm::vec4>();
                } catch (const std::exception& e) {
                    Engine::Log::Error(file, ": moneyNotes.", name, ": ", e.what(),
                                       "; the default green is used");
                }
            }
            manager->moneyDictionary[kind] =
                std::make_shared<Engine::Material>(std::string("ArcadeMoney") + name, color);
        }
    }
    go->SetActive(true);
    return manager;
}

namespace {

// The arcade camera: framed behind the player by ArcadePlayerCamera, looking down at 52 degrees.
void MakeCamera(Engine::World& world, Engine::Transform* root, Engine::Transform* player) {
    GameObject* go = world.CreateGameObject("ArcadeCamera", root);
    go->transform->SetLocalPosition({0.0f, 22.0f, -16.0f});
    go->transform->SetLocalEulerAngles({52.0f, 0.0f, 0.0f});
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->depth = 1.0f;
    auto* framing = go->AddComponent<Engine::VirtualCamera>();
    framing->SetEnabled(false);  // framed by ArcadePlayerCamera, never by a brain
    framing->body = Engine::VirtualCamera::Body::FramingTransposer;
    framing->follow = Engine::Ref<Engine::Transform>(player);
    framing->cameraDistance = 20.0f;
    framing->trackedObjectOffset = {0.0f, 1.0f, 0.0f};
    framing->followDamping = {0.25f, 0.25f, 0.25f};
    go->AddComponent<Scripts::Player::ArcadePlayerCamera>()->camera =
        Engine::Ref<Engine::VirtualCamera>(framing);
}

// The player, standing near the open side of the hall.
GameObject* MakePlayer(Engine::World& world, Engine::Transform* root) {
    GameObject* player = Engine::Instantiate(world, "Arcade/Player", {.parent = root});
    if (player) player->transform->SetLocalPosition({0.0f, 0.0f, -kHallDepth * 0.25f});
    return player;
}

}  // namespace

bool BuildArcadeScene(Engine::World& world, Engine::Scene& scene) {
    GameObject* root = world.CreateGameObject("ArcadeSceneController", &scene);
    root->SetActive(false);
    root->transform->SetPosition(FactoryOrigin);
    auto* controller = root->AddComponent<Scripts::ArcadeSceneController>();
    MakeFactory(world, root->transform);
    BuildCollectableCatalogue(world, root->transform);
    GameObject* player = MakePlayer(world, root->transform);
    controller->playerController = Engine::Ref<GameObject>(player);
    MakeCamera(world, root->transform, player ? player->transform : nullptr);
    if (player) {
        if (auto* movement = player->GetComponent<Scripts::Player::PlayerController>())
            movement->camera = Engine::Ref<Engine::Transform>(root->transform->Find("ArcadeCamera"));
    }
    root->SetActive(true);
    return true;
}

namespace {

void RegisterJoystickCommand(Engine::World& world) {
    world.Get<Engine::Console>().Register(
        "joystick", "joystick X Y: hold the arcade joystick at deflection (X, Y) until changed (0 0 lets go)",
        [](const Engine::Console::Args& a) {
            float x = 0.0f, y = 0.0f;
            try {
                if (a.size() != 2) throw std::invalid_argument("count");
                x = std::stof(a[0]);
                y = std::stof(a[1]);
            } catch (const std::exception&) {
                return Engine::CommandResult::Fail("usage: joystick X Y (deflections -1..1)");
            }
            Scripts::VirtualJoystick* joystick = Scripts::VirtualJoystick::Instance;
            if (!joystick) return Engine::CommandResult::Fail("the arcade joystick does not exist");
            joystick->Hold({x, y});
            const glm::vec2 held = joystick->Direction();
            return Engine::CommandResult::Ok({{"x", held.x}, {"y", held.y}});
        });
}

// `carry N`: N items of the first kind into the player's pile at once, as if picked up.
void RegisterCarryCommand(Engine::World& world) {
    world.Get<Engine::Console>().Register(
        "carry", "carry N: put N masks into the arcade player's pile at once (as far as it has room)",
        [](const Engine::Console::Args& a) {
            int count = 0;
            try {
                if (a.size() != 1) throw std::invalid_argument("count");
                count = std::stoi(a[0]);
            } catch (const std::exception&) {
                return Engine::CommandResult::Fail("usage: carry N");
            }
            auto* manager = Scripts::Stack::CollectableManager::Instance;
            auto* references = Scripts::Managers::ArcadeGameManager::playerReferenceHandler;
            Scripts::Stack::PlayerStack* stack = references ? references->playerStack.Get() : nullptr;
            if (!manager || !stack) return Engine::CommandResult::Fail("the arcade is not loaded");
            int added = 0;
            for (int i = 0; i < count && stack->HasSpace(); ++i)
                if (auto* item = manager->GetCollectable(Game::CollectableType::Mask1);
                    item && stack->AddCollectable(item))
                    ++added;
            return Engine::CommandResult::Ok({{"added", added}, {"count", stack->GetCount()}});
        });
}

}  // namespace

ArcadeFrameObjects BuildArcadeFrame(Engine::World& world, UI::UIManager* manager, UI::UIPanel* placeholder) {
    world.RegisterScene(Game::GameManager::ArcadeSceneName, BuildArcadeScene);
    RegisterJoystickCommand(world);
    RegisterCarryCommand(world);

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
    panel->nextLevel = UI::Factory::MakeButton(world, "LeaveButton", go->transform,
                                               Placement::Bottom(220.0f, {520.0f, 150.0f}), "LEAVE");
    const Placement topLeft{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {125.0f, -330.0f}, {190.0f, 150.0f}};
    panel->zoomButton =
        UI::Factory::MakeButton(world, "ZoomButton", go->transform, topLeft, "ZOOM", UI::Style::Teal);
    const Placement skinsPlace{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {125.0f, -500.0f}, {190.0f, 150.0f}};
    panel->skinSelectionButton =
        UI::Factory::MakeButton(world, "SkinsButton", go->transform, skinsPlace, "SKINS", UI::Style::Gold);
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
