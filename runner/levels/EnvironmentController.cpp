/*
 * Gives the runner's world its look for one of several environments. LoadEnvironments keeps the
 * scene's own sky and materials as defaults and turns each record of the file into one entry per
 * list, all sharing one index. UpdateEnvironment then applies an index, mostly by copying
 * properties into shared materials, so objects that already use them change without being touched.
 * LateUpdate watches the active level and has the scenery placed anew when it changes. Loading has
 * to come before the first update, which is why the builder loads while the object is still
 * inactive.
 */
#include "runner/levels/EnvironmentController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

namespace {
// One environment of the environments file (fields described in assets/Environment/README.md). The
// nested objects stay as their fields, read over the defaults of the moment when they are applied.
struct EnvironmentRecord {
    std::string name;
    nlohmann::json sky;  // SkyRecord fields over the current sky
    // The fog colour; NaN when the file leaves it out (the sky's horizon colour is used then).
    glm::vec4 fogColor{std::numeric_limits<float>::quiet_NaN()};
    nlohmann::json water;     // Material fields over the water's material
    nlohmann::json road;      // Material fields over the shared "Road"
    nlohmann::json obstacle;  // Material fields over the shared "Obstacle"
    std::string roadMesh = "Slab";
    nlohmann::json scenery;  // SceneryRecord fields
};

// The sky gradient of one environment; colours read as the file writes them (names, "#rrggbb" or lists).
struct SkyRecord {
    // Four channels are read, but LoadEnvironments keeps only the first three.
    glm::vec4 top{1.0f};
    glm::vec4 horizon{1.0f};
    glm::vec4 bottom{1.0f};
    float horizonSharpness = 1.0f;
};

// The props beside the road of one environment and the colours of their shared materials by role.
struct SceneryRecord {
    std::vector<std::string> props;
    float spacing = Runner::SceneryTheme{}.spacing;
    float sideOffset = Runner::SceneryTheme{}.sideOffset;
    std::map<std::string, nlohmann::json> materials;  // Material fields by role
};
}  // namespace

MM_REFLECT(EnvironmentRecord, "EnvironmentRecord") {
    using R = EnvironmentRecord;
    type.Field("name", &R::name)
        .Field("sky", &R::sky)
        .Field("fogColor", &R::fogColor)
        .Field("water", &R::water)
        .Field("road", &R::road)
        .Field("obstacle", &R::obstacle)
        .Field("roadMesh", &R::roadMesh)
        .Field("scenery", &R::scenery);
}

// ReadOver finds SkyRecord and SceneryRecord through the type registry, so a new field has to be
// listed here to be read from the file.
MM_REFLECT(SkyRecord, "SkyRecord") {
    type.Field("top", &SkyRecord::top)
        .Field("horizon", &SkyRecord::horizon)
        .Field("bottom", &SkyRecord::bottom)
        .Field("horizonSharpness", &SkyRecord::horizonSharpness);
}

MM_REFLECT(SceneryRecord, "SceneryRecord") {
    type.Field("props", &SceneryRecord::props)
        .Field("spacing", &SceneryRecord::spacing)
        .Field("sideOffset", &SceneryRecord::sideOffset)
        .Field("materials", &SceneryRecord::materials);
}

MM_REFLECT(Game::EnvironmentController, "EnvironmentController") {
    using C = Game::EnvironmentController;
    type.Base<Engine::Component>()
        .Field("waterRenderer", &C::waterRenderer)
        .Field("gameplayController", &C::gameplayController);
}

namespace Game {

Engine::Event<std::shared_ptr<const Engine::MeshData>> EnvironmentController::OnRoadMeshChanged;
MM_STATIC_RESET(EnvironmentController::OnRoadMeshChanged);

namespace {

constexpr size_t kRoleCount = std::size(Runner::kSceneryRoles);

// A material from `fields` (Material fields; null for none) on top of the properties of `base`.
std::shared_ptr<Engine::Material> ReadMaterial(const nlohmann::json& fields, const std::string& key,
                                               const Engine::Material& base, const std::string& where) {
    // Works on a copy, so `base` keeps its values for the next environment. With null fields the
    // result is a plain copy under its own name, one ending in "environments[2] road" for example.
    auto material = std::make_shared<Engine::Material>(base);
    material->name = where + " " + key;
    if (!fields.is_null()) Engine::ApplyMaterialFields(*material, fields, where + " " + key);
    return material;
}

// `fields` (an object of T fields; null for none) read over `out`, which holds the defaults.
template <class T>
void ReadOver(T& out, const nlohmann::json& fields, const std::string& where) {
    // Null means the file left the fields out and is no error; any other non-object is logged, and
    // `out` keeps its defaults in both cases.
    if (fields.is_null()) return;
    if (!fields.is_object()) {
        Engine::Log::Error(where, ": expected an object of fields, got ", fields.type_name());
        return;
    }
    Engine::ReadDataFields(*Engine::TypeRegistry::Instance().Of<T>(), &out, fields, where);
}

}  // namespace

void EnvironmentController::Awake() {
    MaskCollectionController::MaskCollectionActivated.Subscribe(this,
                                                                &EnvironmentController::UpdateEnvironment);
}

// Each record adds one entry to every list even when parts of it are wrong, since a skipped entry
// would shift the index of all later environments. Calling it again replaces the lists.
int EnvironmentController::LoadEnvironments(std::string_view resourcePath) {
    Engine::World& world = GetWorld();
    Engine::RenderSettings& settings = world.Get<Engine::RenderSettings>();
    Engine::MaterialLibrary& library = world.Get<Engine::MaterialLibrary>();
    // Read from the settings as they stand at the call, so loading belongs before the first
    // ChangeSkybox.
    defaultSkyMat = settings.skybox;
    if (!roadMaterial) roadMaterial = library.Get("Road");
    if (!obstacleMaterial) obstacleMaterial = library.Get("Obstacle");
    // Copies, because ChangeRoadMaterial and ChangeObstacleMaterial overwrite the shared
    // materials. The checks keep the first copies when loading runs again, after an environment
    // may have been applied.
    if (!defaultRoadMat) defaultRoadMat = std::make_shared<Engine::Material>(*roadMaterial);
    if (!defaultObstacleMat) defaultObstacleMat = std::make_shared<Engine::Material>(*obstacleMaterial);
    if (!defaultWaterMat)
        defaultWaterMat =
            waterRenderer ? waterRenderer->SharedMaterialPtr() : std::make_shared<Engine::Material>();
    if (!defaultWaterMat) defaultWaterMat = std::make_shared<Engine::Material>();
    // The shared prop materials; those defined here take environment 0's colours below, so scenery built
    // before any collection is announced never shows blank.
    std::vector<std::shared_ptr<Engine::Material>> sharedScenery;
    // Marks the roles that had no material in the library; a material found there keeps its own
    // look at the end of loading.
    std::vector<bool> definedHere;
    for (std::string_view role : Runner::kSceneryRoles) {
        const std::string name = Runner::SceneryMaterialName(role);
        std::shared_ptr<Engine::Material> material = library.Find(name);
        definedHere.push_back(!material);
        if (!material) material = library.Define(name, std::make_shared<Engine::Material>(name));
        sharedScenery.push_back(material);
    }

    skyMats.clear();
    fogColors.clear();
    waterMats.clear();
    roadMaterials.clear();
    obstacleMaterials.clear();
    roadMeshes.clear();
    sceneryThemes.clear();
    sceneryMaterials.clear();

    Engine::Assets& assets = world.Get<Engine::Assets>();
    const std::string source = assets.DisplayName(resourcePath);
    const std::vector<EnvironmentRecord> records =
        assets.LoadDataList<EnvironmentRecord>(resourcePath, "environments");
    for (size_t i = 0; i < records.size(); ++i) {
        const EnvironmentRecord& entry = records[i];
        const std::string where = source + ": environments[" + std::to_string(i) + "]";

        Engine::SkyGradient sky = defaultSkyMat;
        if (entry.sky.is_object()) {
            SkyRecord colours{glm::vec4(sky.top, 1.0f), glm::vec4(sky.horizon, 1.0f),
                              glm::vec4(sky.bottom, 1.0f), sky.horizonSharpness};
            ReadOver(colours, entry.sky, where + ": sky");
            // Turned on as soon as the record has a sky object, even one that sets a single
            // colour; the rest come from the default sky.
            sky.gradient = true;
            sky.top = glm::vec3(colours.top);
            sky.horizon = glm::vec3(colours.horizon);
            sky.bottom = glm::vec3(colours.bottom);
            sky.horizonSharpness = colours.horizonSharpness;
        } else {
            ReadOver(sky, entry.sky, where + ": sky");  // logs a sky that is not an object
        }
        skyMats.push_back(sky);
        // Must follow the sky block: a left-out fog colour takes the horizon just read. Testing
        // red is enough, as the default fills all four channels with NaN. Alpha is set to 1
        // whatever the file says.
        fogColors.emplace_back(std::isnan(entry.fogColor.r) ? sky.horizon : glm::vec3(entry.fogColor), 1.0f);
        waterMats.push_back(ReadMaterial(entry.water, "water", *defaultWaterMat, where));
        roadMaterials.push_back(ReadMaterial(entry.road, "road", *defaultRoadMat, where));
        obstacleMaterials.push_back(ReadMaterial(entry.obstacle, "obstacle", *defaultObstacleMat, where));

        std::shared_ptr<const Engine::MeshData> tile = Runner::MakeRoadTile(entry.roadMesh, where);
        roadMeshes.push_back(tile ? tile : Runner::MakeRoadTile("Slab"));

        SceneryRecord scenery;
        ReadOver(scenery, entry.scenery, where + ": scenery");
        Runner::SceneryTheme theme;
        for (const std::string& kind : scenery.props)
            if (Runner::IsPropKind(kind))
                theme.props.push_back(kind);
            else
                Engine::Log::Error(where, ": unknown scenery prop \"", kind, "\"");
        // Lower limits: a spacing of 1 in the file becomes 2 and a side offset of 5 becomes 6.5,
        // while larger values pass unchanged.
        theme.spacing = std::max(2.0f, scenery.spacing);
        theme.sideOffset = std::max(6.5f, scenery.sideOffset);
        std::vector<std::shared_ptr<Engine::Material>> materials;
        // Follows the order of kSceneryRoles, which ChangeScenery relies on to match material and
        // role. A role missing from the file gets null fields and so a copy of the shared
        // material.
        for (size_t r = 0; r < kRoleCount; ++r) {
            const std::string role(Runner::kSceneryRoles[r]);
            const auto colours = scenery.materials.find(role);
            const nlohmann::json fields =
                colours == scenery.materials.end() ? nlohmann::json() : colours->second;
            materials.push_back(ReadMaterial(fields, role, *sharedScenery[r], where + " scenery"));
        }
        sceneryThemes.push_back(std::move(theme));
        sceneryMaterials.push_back(std::move(materials));
    }
    // Done after the loop because the shared materials were the base for all records; filled
    // earlier, environment 0's colours would have carried into the others.
    if (!sceneryMaterials.empty())
        for (size_t r = 0; r < kRoleCount; ++r)
            if (definedHere[r]) sharedScenery[r]->CopyPropertiesFrom(*sceneryMaterials[0][r]);
    return EnvironmentCount();
}

// The shortest of six lists, so an index below it fits each of them. The scenery lists are not
// counted; ChangeScenery checks its own.
int EnvironmentController::EnvironmentCount() const {
    return static_cast<int>(std::min({skyMats.size(), fogColors.size(), waterMats.size(),
                                      roadMaterials.size(), obstacleMaterials.size(), roadMeshes.size()}));
}

bool EnvironmentController::CheckIndex(int index, size_t size, const char* list) const {
    if (index >= 0 && static_cast<size_t>(index) < size) return true;
    Engine::Log::Error("EnvironmentController: environment index ", index, " is beyond ", list, " (", size,
                       " entries)");
    return false;
}

// The index is stored first because ChangeScenery leads to RebuildScenery, which reads
// _activeIndex. The road mesh is not part of this; it has its own call, ChangeRoadMesh.
void EnvironmentController::UpdateEnvironment(int index) {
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

// The water swaps its whole material, unlike the road and obstacles, whose shared material is kept
// and refilled.
void EnvironmentController::ChangeWater(int index) {
    if (!CheckIndex(index, waterMats.size(), "waterMats")) return;
    if (Engine::MeshRenderer* water = waterRenderer.Get()) water->SetSharedMaterial(waterMats[index]);
}

// Copies into the one shared material, so whatever holds it changes at once and the stored
// environment material stays as loaded.
void EnvironmentController::ChangeRoadMaterial(int index) {
    if (!CheckIndex(index, roadMaterials.size(), "roadMaterials")) return;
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

// Recolours the shared prop materials in place, and has new props placed only when the standing
// ones belong to another index. Applying environment 2 twice in a row therefore rebuilds at most
// once.
void EnvironmentController::ChangeScenery(int index) {
    if (!CheckIndex(index, sceneryMaterials.size(), "sceneryMaterials")) return;
    Engine::MaterialLibrary& library = GetWorld().Get<Engine::MaterialLibrary>();
    for (size_t r = 0; r < kRoleCount && r < sceneryMaterials[index].size(); ++r)
        if (sceneryMaterials[index][r])
            library.Get(Runner::SceneryMaterialName(Runner::kSceneryRoles[r]))
                ->CopyPropertiesFrom(*sceneryMaterials[index][r]);
    if (_sceneryIndex != index) RebuildScenery();
}

// Raises road mesh 0, then puts back the road, obstacle, water and sky defaults kept by
// LoadEnvironments and turns the fog off. Scenery and _activeIndex are left as they are.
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

// Polls the level handle, 0 standing for no level. When a level goes away the handle differs too,
// and the rebuild then just clears the old props.
void EnvironmentController::LateUpdate() {
    const GameplayController* gameplay = gameplayController.Get();
    const auto* levels =
        gameplay ? dynamic_cast<const LevelController*>(gameplay->levelController.Get()) : nullptr;
    const uint64_t level = levels ? levels->activeLevel.GetHandle() : 0;
    if (level != _sceneryLevel) RebuildScenery();
}

// Clears the old props, notes the level and index it works for, then places new ones. The notes
// are taken before the early returns, so a level without scenery is not tried again each frame.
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

    if (_activeIndex < 0 || static_cast<size_t>(_activeIndex) >= sceneryThemes.size()) return;
    Engine::GameObject* root = world.CreateGameObject("Scenery", transform);
    _sceneryRoot = root->transform;
    // The same level and environment give the same seed: level 3 with environment 2 gives 3 × 7919
    // + 2 = 23759. The wide step keeps the seeds of neighbouring levels apart, and unsigned
    // arithmetic wraps without error.
    const uint32_t seed =
        static_cast<uint32_t>(levels->currentLevelID) * 7919u + static_cast<uint32_t>(_activeIndex);
    _sceneryCount =
        Runner::PlaceScenery(world, root->transform, level->splineList, sceneryThemes[_activeIndex], seed);
}

}  // namespace Game

namespace Runner {

Game::EnvironmentController* BuildEnvironmentObjects(Engine::World& world,
                                                     Game::GameplayController* gameplay) {
    DefineStageMaterials(world);
    // Water already in the world is reused; otherwise ApplyRoadLook supplies the renderer. It may
    // be null, which the water steps allow for.
    Engine::GameObject* water = world.Find(kWaterName);
    Engine::MeshRenderer* waterRenderer =
        water ? water->GetComponent<Engine::MeshRenderer>() : ApplyRoadLook(world);
    // Nothing lies under the water for it to shadow; as a caster it would fill the whole shadow map.
    if (waterRenderer) waterRenderer->castShadows = false;

    Engine::GameObject* go = world.CreateGameObject("EnvironmentController", world.MainScene());
    // Inactive while it is filled, so Awake, and with it the subscription, waits until the lists
    // are loaded.
    go->SetActive(false);
    auto* environment = go->AddComponent<Game::EnvironmentController>();
    environment->waterRenderer = waterRenderer;
    environment->gameplayController = gameplay;
    // Needs waterRenderer set above, since the default water material is taken from it.
    environment->LoadEnvironments(kEnvironmentsPath);
    go->SetActive(true);
    return environment;
}

}  // namespace Runner
