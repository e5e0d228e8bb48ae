/*
 * Loads a list of looks from JSON and applies one by index to the sky, fog, water, road, obstacles
 * and scenery. LoadEnvironments fills parallel lists, one entry per environment, each built on top
 * of the default look. The Change methods read those lists and mostly copy properties into shared
 * materials, so that objects holding these need no new pointer. UpdateEnvironment answers the mask
 * collection event and stores the index, from which RebuildScenery places the props; LateUpdate
 * calls that again when the active level changes.
 */
#include "runner/levels/EnvironmentController.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonGlm.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"
#include "game/GameplayController.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/LevelManager.h"
#include "runner/levels/RoadLook.h"
#include "runner/levels/RoadMeshController.h"
#include "runner/levels/StageMarkers.h"
#include "runner/play/MaskCollectionController.h"

MM_REFLECT(Game::EnvironmentController, "EnvironmentController") {
    using C = Game::EnvironmentController;
    type.Base<Engine::Component>()
        .Field("waterRenderer", &C::waterRenderer)
        .Field("gameplayController", &C::gameplayController);
}

namespace Game {

// Static, so road pieces can listen without knowing the controller; ChangeRoadMesh raises it with
// the new tile.
Engine::Event<std::shared_ptr<const Engine::MeshData>> EnvironmentController::OnRoadMeshChanged;
MM_STATIC_RESET(EnvironmentController::OnRoadMeshChanged);

namespace {

// Each environment's list of scenery materials has this many entries, in the order of
// kSceneryRoles.
constexpr size_t kRoleCount = std::size(Runner::kSceneryRoles);

glm::vec3 ReadColor(const nlohmann::json& j, const char* key, const glm::vec3& fallback,
                    const std::string& where) {
    // A missing key is normal and falls back silently; only a value that cannot be read is logged.
    if (!j.contains(key)) return fallback;
    try {
        // Read as four components, of which the fourth is dropped: (0.1, 0.2, 0.3, 1) gives (0.1,
        // 0.2, 0.3).
        return glm::vec3(j.at(key).get<glm::vec4>());
    } catch (const std::exception& e) {
        Engine::Log::Error(where, ": bad ", key, ": ", e.what());
        return fallback;
    }
}

// A material from `fields` on top of the properties of `base`.
std::shared_ptr<Engine::Material> ReadMaterial(const nlohmann::json& entry, const char* key,
                                               const Engine::Material& base, const std::string& where) {
    // Starts from a copy, so the fields applied below never reach `base`. The result is never
    // null: a missing or malformed entry yields the plain copy.
    auto material = std::make_shared<Engine::Material>(base);
    material->name = where + " " + key;
    if (entry.contains(key)) {
        if (entry.at(key).is_object())
            Engine::ApplyMaterialFields(*material, entry.at(key), where + " " + key);
        else
            Engine::Log::Error(where, ": ", key, " is not an object of material fields");
    }
    return material;
}

}  // namespace

void EnvironmentController::Awake() {
    MaskCollectionController::MaskCollectionActivated.Subscribe(this,
                                                                &EnvironmentController::UpdateEnvironment);
}

// Returns the number of environments read, 0 when the document is missing or has no list. The
// defaults are gathered first, because each entry only overrides parts of them.
int EnvironmentController::LoadEnvironments(std::string_view resourcePath) {
    Engine::World& world = GetWorld();
    Engine::RenderSettings& settings = world.Get<Engine::RenderSettings>();
    Engine::MaterialLibrary& library = world.Get<Engine::MaterialLibrary>();
    defaultSkyMat = settings.skybox;
    if (!roadMaterial) roadMaterial = library.Get("Road");
    if (!obstacleMaterial) obstacleMaterial = library.Get("Obstacle");
    // A copy, because the Change methods overwrite the shared material itself. The check keeps the
    // first copy on a repeated load, when the shared material may already wear an environment's
    // look.
    if (!defaultRoadMat) defaultRoadMat = std::make_shared<Engine::Material>(*roadMaterial);
    if (!defaultObstacleMat) defaultObstacleMat = std::make_shared<Engine::Material>(*obstacleMaterial);
    // Held by pointer and not copied: ChangeWater swaps the renderer's material instead of writing
    // into it, so this one keeps its look.
    if (!defaultWaterMat)
        defaultWaterMat =
            waterRenderer ? waterRenderer->SharedMaterialPtr() : std::make_shared<Engine::Material>();
    // The renderer may have no material, and ReadMaterial needs a base to copy for every
    // environment.
    if (!defaultWaterMat) defaultWaterMat = std::make_shared<Engine::Material>();
    // The shared prop materials; those defined here take environment 0's colours below, so scenery built
    // before any collection is announced never shows blank.
    std::vector<std::shared_ptr<Engine::Material>> sharedScenery;
    std::vector<bool> definedHere;
    for (std::string_view role : Runner::kSceneryRoles) {
        const std::string name = Runner::SceneryMaterialName(role);
        std::shared_ptr<Engine::Material> material = library.Find(name);
        // Remembers which roles the library lacked. Only those are coloured at the end; materials
        // that already existed keep their look until an environment is applied.
        definedHere.push_back(!material);
        if (!material) material = library.Define(name, std::make_shared<Engine::Material>(name));
        sharedScenery.push_back(material);
    }

    // Emptied before the document is read, so a failed load leaves no environments instead of the
    // previous ones.
    skyMats.clear();
    fogColors.clear();
    waterMats.clear();
    roadMaterials.clear();
    obstacleMaterials.clear();
    roadMeshes.clear();
    sceneryThemes.clear();
    sceneryMaterials.clear();

    const std::string source(resourcePath);
    std::shared_ptr<const nlohmann::json> doc = world.Get<Engine::Assets>().LoadJson(resourcePath);
    if (!doc) return 0;
    if (!doc->is_object() || !doc->contains("environments") || !doc->at("environments").is_array()) {
        Engine::Log::Error(source, ": no \"environments\" list");
        return 0;
    }
    const nlohmann::json& list = doc->at("environments");
    for (size_t i = 0; i < list.size(); ++i) {
        // An entry that is not an object is treated as empty instead of skipped. It still adds one
        // element to every list, so an index keeps matching the position in the document.
        const nlohmann::json& entry = list[i].is_object() ? list[i] : nlohmann::json::object();
        const std::string where = source + " environment " + std::to_string(i);
        if (!list[i].is_object()) Engine::Log::Error(where, ": not an object; using the defaults");

        // Colours not given in the entry stay those of the default sky, and without a "sky" object
        // the default is used whole.
        Engine::SkyGradient sky = defaultSkyMat;
        if (entry.contains("sky") && entry.at("sky").is_object()) {
            const nlohmann::json& s = entry.at("sky");
            sky.gradient = true;
            sky.top = ReadColor(s, "top", sky.top, where + " sky");
            sky.horizon = ReadColor(s, "horizon", sky.horizon, where + " sky");
            sky.bottom = ReadColor(s, "bottom", sky.bottom, where + " sky");
            if (s.contains("horizonSharpness") && s.at("horizonSharpness").is_number())
                sky.horizonSharpness = s.at("horizonSharpness").get<float>();
        }
        skyMats.push_back(sky);
        // Must follow the sky block, since the fog falls back to the final horizon colour. With a
        // horizon of (0.5, 0.7, 0.9) and no "fogColor", the fog becomes (0.5, 0.7, 0.9, 1) and
        // distant things fade into the sky.
        fogColors.emplace_back(ReadColor(entry, "fogColor", sky.horizon, where), 1.0f);
        waterMats.push_back(ReadMaterial(entry, "water", *defaultWaterMat, where));
        roadMaterials.push_back(ReadMaterial(entry, "road", *defaultRoadMat, where));
        obstacleMaterials.push_back(ReadMaterial(entry, "obstacle", *defaultObstacleMat, where));

        const std::string style = entry.value("roadMesh", std::string("Slab"));
        std::shared_ptr<const Engine::MeshData> tile = Runner::MakeRoadTile(style, where);
        // The list gets an entry even when no tile could be made for the style; the plain slab
        // stands in.
        roadMeshes.push_back(tile ? tile : Runner::MakeRoadTile("Slab"));

        Runner::SceneryTheme theme;
        std::vector<std::shared_ptr<Engine::Material>> materials;
        const nlohmann::json scenery = entry.contains("scenery") && entry.at("scenery").is_object()
                                           ? entry.at("scenery")
                                           : nlohmann::json::object();
        if (scenery.contains("props") && scenery.at("props").is_array())
            for (const nlohmann::json& kind : scenery.at("props")) {
                // An unknown or non-text prop is logged and dropped, while the rest of the list
                // still counts. The type is tested first because reading a non-string as text
                // would throw.
                if (kind.is_string() && Runner::IsPropKind(kind.get<std::string>()))
                    theme.props.push_back(kind.get<std::string>());
                else
                    Engine::Log::Error(where, ": unknown scenery prop ", kind.dump());
            }
        // Values below the minimum are raised to it, so a spacing of 0.5 becomes 2 and, below, a
        // side offset of 4 becomes 6.5. A missing value keeps the theme's own default.
        if (scenery.contains("spacing") && scenery.at("spacing").is_number())
            theme.spacing = std::max(2.0f, scenery.at("spacing").get<float>());
        if (scenery.contains("sideOffset") && scenery.at("sideOffset").is_number())
            theme.sideOffset = std::max(6.5f, scenery.at("sideOffset").get<float>());
        const nlohmann::json colours = scenery.contains("materials") && scenery.at("materials").is_object()
                                           ? scenery.at("materials")
                                           : nlohmann::json::object();
        for (size_t r = 0; r < kRoleCount; ++r) {
            const std::string role(Runner::kSceneryRoles[r]);
            // The base is the shared material as it was before this load colours it. A role
            // without an entry becomes a plain copy, so every environment has a material for every
            // role.
            materials.push_back(ReadMaterial(colours, role.c_str(), *sharedScenery[r], where + " scenery"));
        }
        sceneryThemes.push_back(std::move(theme));
        sceneryMaterials.push_back(std::move(materials));
    }
    // Done only after all entries are read. Inside the loop, later environments would be built on
    // environment 0's colours and inherit whatever they do not override.
    if (!sceneryMaterials.empty())
        for (size_t r = 0; r < kRoleCount; ++r)
            if (definedHere[r]) sharedScenery[r]->CopyPropertiesFrom(*sceneryMaterials[0][r]);
    return EnvironmentCount();
}

// The shortest list decides, so every index below the count is valid in all of these. The scenery
// lists are not counted; ChangeScenery and RebuildScenery check them on their own.
int EnvironmentController::EnvironmentCount() const {
    return static_cast<int>(std::min({skyMats.size(), fogColors.size(), waterMats.size(),
                                      roadMaterials.size(), obstacleMaterials.size(), roadMeshes.size()}));
}

// With 3 entries, indexes 0 to 2 pass, while 3 and −1 are logged under the name in `list`. Callers
// then return and leave the current look as it is.
bool EnvironmentController::CheckIndex(int index, size_t size, const char* list) const {
    if (index >= 0 && static_cast<size_t>(index) < size) return true;
    Engine::Log::Error("EnvironmentController: environment index ", index, " is beyond ", list, " (", size,
                       " entries)");
    return false;
}

void EnvironmentController::UpdateEnvironment(int index) {
    // Stored before ChangeScenery runs, because RebuildScenery reads this member and takes no
    // index. A bad index is stored too: each step below rejects it and RebuildScenery tests it
    // again.
    _activeIndex = index;
    ChangeSkybox(index);
    ChangeFogColor(index);
    ChangeWater(index);
    ChangeRoadMaterial(index);
    ChangeObstacleMaterial(index);
    ChangeScenery(index);
}

void EnvironmentController::ChangeSkybox(int index) {
    if (!CheckIndex(index, skyMats.size(), "skyMats")) return;
    GetWorld().Get<Engine::RenderSettings>().skybox = skyMats[index];
}

void EnvironmentController::ChangeFogColor(int index) {
    if (!CheckIndex(index, fogColors.size(), "fogColors")) return;
    GetWorld().Get<Engine::RenderSettings>().fogColor = fogColors[index];
}

void EnvironmentController::ChangeWater(int index) {
    if (!CheckIndex(index, waterMats.size(), "waterMats")) return;
    // The renderer gets another material here, unlike the road and obstacles, whose shared
    // material is overwritten.
    if (Engine::MeshRenderer* water = waterRenderer.Get()) water->SetSharedMaterial(waterMats[index]);
}

void EnvironmentController::ChangeRoadMaterial(int index) {
    if (!CheckIndex(index, roadMaterials.size(), "roadMaterials")) return;
    // Writes into the material the road pieces share, so those already built and those still to
    // come both show the new look.
    if (roadMaterial && roadMaterials[index]) roadMaterial->CopyPropertiesFrom(*roadMaterials[index]);
}

void EnvironmentController::ChangeObstacleMaterial(int index) {
    if (!CheckIndex(index, obstacleMaterials.size(), "obstacleMaterials")) return;
    if (obstacleMaterial && obstacleMaterials[index])
        obstacleMaterial->CopyPropertiesFrom(*obstacleMaterials[index]);
}

void EnvironmentController::ChangeRoadMesh(int index) {
    if (!CheckIndex(index, roadMeshes.size(), "roadMeshes")) return;
    OnRoadMeshChanged.Raise(roadMeshes[index]);
}

// Recolours the shared prop materials in any case, which is enough for props already standing.
// They are placed anew only when the index differs from the one they were placed for, as the theme
// may then name other props.
void EnvironmentController::ChangeScenery(int index) {
    if (!CheckIndex(index, sceneryMaterials.size(), "sceneryMaterials")) return;
    Engine::MaterialLibrary& library = GetWorld().Get<Engine::MaterialLibrary>();
    for (size_t r = 0; r < kRoleCount && r < sceneryMaterials[index].size(); ++r)
        if (sceneryMaterials[index][r])
            library.Get(Runner::SceneryMaterialName(Runner::kSceneryRoles[r]))
                ->CopyPropertiesFrom(*sceneryMaterials[index][r]);
    if (_sceneryIndex != index) RebuildScenery();
}

// Puts back the default road, obstacle, water and sky looks and turns the fog off. The road mesh
// has no saved default, so entry 0 is used, and with no environments that step only logs. The
// active index and the placed props stay as they are.
void EnvironmentController::MorZemin() {
    ChangeRoadMesh(0);
    if (roadMaterial && defaultRoadMat) roadMaterial->CopyPropertiesFrom(*defaultRoadMat);
    if (obstacleMaterial && defaultObstacleMat) obstacleMaterial->CopyPropertiesFrom(*defaultObstacleMat);
    if (Engine::MeshRenderer* water = waterRenderer.Get(); water && defaultWaterMat)
        water->SetSharedMaterial(defaultWaterMat);
    Engine::RenderSettings& settings = GetWorld().Get<Engine::RenderSettings>();
    settings.skybox = defaultSkyMat;
    settings.fog = false;
}

void EnvironmentController::LateUpdate() {
    const GameplayController* gameplay = gameplayController.Get();
    const auto* levels =
        gameplay ? dynamic_cast<const LevelController*>(gameplay->levelController.Get()) : nullptr;
    // Handle 0 stands for no level, so a level that ends is noticed just like one that is
    // replaced.
    const uint64_t level = levels ? levels->activeLevel.GetHandle() : 0;
    if (level != _sceneryLevel) RebuildScenery();
}

// Removes the old props, then places those of the active level and environment. The index and
// level are recorded before the early returns, so a frame without a level is not taken for a
// change again in the next LateUpdate.
void EnvironmentController::RebuildScenery() {
    Engine::World& world = GetWorld();
    if (Engine::Transform* old = _sceneryRoot.Get()) world.Destroy(old->gameObject);
    _sceneryRoot = {};
    _sceneryCount = 0;
    _sceneryIndex = _activeIndex;

    const GameplayController* gameplay = gameplayController.Get();
    const auto* levels =
        gameplay ? dynamic_cast<const LevelController*>(gameplay->levelController.Get()) : nullptr;
    LevelManager* level = levels ? levels->activeLevel.Get() : nullptr;
    _sceneryLevel = level ? level->GetHandle() : 0;
    if (!level) return;

    // Every road piece answers road mesh changes.
    for (const auto& ref : level->splineList)
        if (Engine::SplineComputer* spline = ref.Get())
            if (spline->gameObject->GetComponent<Engine::SplineMesh>() &&
                !spline->gameObject->GetComponent<RoadMeshController>())
                spline->gameObject->AddComponent<RoadMeshController>();

    // Comes after the loop above, so road pieces can answer mesh changes even when no environment
    // is chosen. It is silent, unlike CheckIndex, because the index may simply not be set yet.
    if (_activeIndex < 0 || static_cast<size_t>(_activeIndex) >= sceneryThemes.size()) return;
    Engine::GameObject* root = world.CreateGameObject("Scenery", transform);
    _sceneryRoot = root->transform;
    // The same level and environment always give the same seed: level 3 with environment 2 gives 3
    // · 7919 + 2 = 23759. The wide step keeps the seeds of neighbouring levels apart, and unsigned
    // arithmetic wraps harmlessly for large IDs.
    const uint32_t seed =
        static_cast<uint32_t>(levels->currentLevelID) * 7919u + static_cast<uint32_t>(_activeIndex);
    _sceneryCount =
        Runner::PlaceScenery(world, root->transform, level->splineList, sceneryThemes[_activeIndex], seed);
}

}  // namespace Game

namespace Runner {

Game::EnvironmentController* BuildEnvironmentObjects(Engine::World& world,
                                                     Game::GameplayController* gameplay) {
    // Done first, because LoadEnvironments below takes its base materials from the library.
    DefineStageMaterials(world);
    Engine::GameObject* water = world.Find(kWaterName);
    // Water already in the world is reused; only without it does ApplyRoadLook supply the
    // renderer. Should there be none, the controller starts from a blank water material and
    // ChangeWater has nothing to set.
    Engine::MeshRenderer* waterRenderer =
        water ? water->GetComponent<Engine::MeshRenderer>() : ApplyRoadLook(world);
    // Nothing lies under the water for it to shadow; as a caster it would fill the whole shadow map.
    if (waterRenderer) waterRenderer->castShadows = false;

    Engine::GameObject* go = world.CreateGameObject("EnvironmentController", world.MainScene());
    // Kept inactive until the lists are loaded: Awake subscribes to the mask event, and an index
    // arriving earlier would find them empty.
    go->SetActive(false);
    auto* environment = go->AddComponent<Game::EnvironmentController>();
    environment->waterRenderer = waterRenderer;
    environment->gameplayController = gameplay;
    // The count is not needed here. After a failed load the controller still works, with the
    // default look and no scenery.
    environment->LoadEnvironments(kEnvironmentsPath);
    go->SetActive(true);
    return environment;
}

}  // namespace Runner
