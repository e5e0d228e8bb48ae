/*
 * Turns a level's layout text into road pieces laid end to end. CreateLevel splits the text, sets
 * up an empty level root, then passes the entries in order through BuildEntry and PlaceStage to
 * InstantiateRoad, which starts each piece where the road so far ends. The shared state is
 * `_lastSpline`, the path of the last accepted piece: it gives the next start point and heading,
 * and an empty one means no road has been built yet. The stage table must be filled first, which
 * Awake does. Templates are attached to the level as pieces are placed, before the closing release
 * of unused assets.
 */
#include "runner/levels/RuntimeLevelCreator.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "runner/levels/GameInfo.h"
#include "runner/levels/StageMarkers.h"

MM_REFLECT(Game::GameInfo::StageInfo, "StageInfo") {
    type.Field("id", &Game::GameInfo::StageInfo::id).Field("name", &Game::GameInfo::StageInfo::name);
}

MM_REFLECT(Game::RuntimeLevelCreator, "RuntimeLevelCreator") {
    type.Base<Engine::Component>()
        .Field("randomStages", &Game::RuntimeLevelCreator::randomStages)
        .Field("sampleLevel", &Game::RuntimeLevelCreator::sampleLevel)
        .Field("finishPrefab", &Game::RuntimeLevelCreator::finishPrefab);
}

namespace Game {
namespace {

// Returns a view into `s`, so the text must outlive the result; input of nothing but whitespace
// gives an empty view.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

}  // namespace

/// What one CreateLevel call is building.
struct RuntimeLevelCreator::BuildContext {
    // Both are references, so a context must not outlive the CreateLevel call that made it.
    const LevelData& data;
    LevelManager& level;

    /// "Level 705: entry 3 'GA1_b'", the start of every message about an entry.
    std::string Where(std::string_view entry, int position) const {
        return Engine::Log::Join("Level ", data.levelID, ": entry ", position, " '", entry, "'");
    }
};

// Yaw in degrees about the world's up axis that turns `from` onto `to`, heights ignored. From +Z
// (0, 0, 1) to +X (1, 0, 0) the cross is 1 * 1 - 0 * 0 = 1 and the dot is 0, so the result is 90;
// the other way round it is -90.
float SignedYawDegrees(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec2 a(from.x, from.z);
    const glm::vec2 b(to.x, to.z);
    // A zero or vertical direction has no heading, and 0 leaves the piece unturned. The limit
    // applies to the squared length, so it stands for a horizontal length of 0.000001.
    if (glm::dot(a, a) <= 1e-12f || glm::dot(b, b) <= 1e-12f) return 0.0f;
    // The y component of cross(from, to): positive when `to` lies clockwise of `from` seen from above.
    const float cross = a.y * b.x - a.x * b.y;
    return glm::degrees(std::atan2(cross, glm::dot(a, b)));
}

bool RuntimeLevelCreator::IsTurnCode(std::string_view code) {
    return std::find(TurnCodes.begin(), TurnCodes.end(), code) != TurnCodes.end();
}

// The part before the first underscore selects the stage and the rest is ignored: " GA1_b " gives
// "GA1". Without an underscore `find` yields npos and `substr` returns the whole entry.
std::string_view RuntimeLevelCreator::EntryCode(std::string_view entry) {
    const std::string_view trimmed = Trim(entry);
    return trimmed.substr(0, trimmed.find('_'));
}

// The entries are views into `stageIDs`, which must outlive them. Empty entries are kept, so
// positions in the messages match the text: "A, B,,C" gives "A", "B", "" and "C", and an empty
// text gives one empty entry.
std::vector<std::string_view> RuntimeLevelCreator::SplitLayout(std::string_view stageIDs) {
    std::vector<std::string_view> entries;
    std::string_view rest = Trim(stageIDs);
    while (true) {
        const auto comma = rest.find(',');
        entries.push_back(Trim(rest.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    return entries;
}

void RuntimeLevelCreator::Awake() {
    Runner::DefineStageMaterials(GetWorld());
    InitializeStages();
}

void RuntimeLevelCreator::InitializeStages() {
    _stageIdTable.clear();
    Engine::Assets& assets = GetWorld().Get<Engine::Assets>();
    GameInfo info;
    info.stageInfos = assets.LoadDataList<GameInfo::StageInfo>(StagesInfoPath, "stageInfos");
    const std::string source = assets.DisplayName(StagesInfoPath);
    for (const GameInfo::StageInfo& entry : info.stageInfos) {
        if (entry.id.empty() || entry.name.empty()) {
            Engine::Log::Error(source, ": the entry '", entry.id.empty() ? entry.name : entry.id, "' has no ",
                               entry.id.empty() ? "id" : "name", "; skipped");
            continue;
        }
        // `emplace` leaves an existing key alone, so the first name listed for a repeated id stays
        // in use.
        if (!_stageIdTable.emplace(entry.id, entry.name).second)
            Engine::Log::Error("Duplicated stage id: ", entry.id);
    }
    assets.UnloadUnusedAssets();
}

// Null both for an unknown id and for a prefab that fails to load; the error text is dropped here,
// whereas PlaceStage reports it.
std::shared_ptr<const Engine::Prefab> RuntimeLevelCreator::FindPart(std::string_view stageID) {
    const auto it = _stageIdTable.find(stageID);
    if (it == _stageIdTable.end()) return nullptr;
    std::string error;
    return GetWorld().Get<Engine::Assets>().LoadPrefab(std::string(StagesFolder) + it->second, &error);
}

glm::vec3 RuntimeLevelCreator::GetStartPoint() const {
    if (const Engine::SplineComputer* last = _lastSpline.Get()) return last->EvaluatePosition(1.0);
    return glm::vec3(0.0f);
}

// Must run before any piece is placed: it sets `levelController`, through which AddRoad finds the
// level that keeps the templates.
void RuntimeLevelCreator::CreateEmptyRoad() {
    Engine::World& world = GetWorld();
    Engine::GameObject* root = nullptr;
    if (sampleLevel) root = sampleLevel.Instantiate(world, {.scene = gameObject->GetScene()});
    LevelManager* level = root ? root->GetComponent<LevelManager>() : nullptr;
    if (root && !level) {
        Engine::Log::Error(sampleLevel.Path(), ": the sample level's root has no LevelManager; one is added");
        level = root->AddComponent<LevelManager>();
    }
    if (!root) {
        // No template (or one that failed to load, already logged): a bare root does the same job.
        root = world.CreateGameObject("Level", gameObject->GetScene());
        level = root->AddComponent<LevelManager>();
    }
    // A sample level may bring its own path list and finish reference; both are emptied so that
    // they describe only what this build creates.
    level->splineList.clear();
    level->finishController.Reset();
    levelController = level;
}

// Puts a piece at the end of the road and yaws it to continue the heading there. A rejected piece
// is destroyed and `_lastSpline` stays as it was, so the next one joins the last good piece
// without a gap.
Engine::GameObject* RuntimeLevelCreator::InstantiateRoad(const Engine::Prefab& stagePrefab,
                                                         Engine::Transform* parent) {
    Engine::World& world = GetWorld();
    Engine::GameObject* piece =
        stagePrefab.Instantiate(world, {.parent = parent, .position = GetStartPoint()});
    if (!piece) return nullptr;
    Engine::SplineComputer* spline = piece->GetComponent<Engine::SplineComputer>();
    const double length = spline ? spline->CalculateLength() : 0.0;
    if (!spline || !IsUsableLength(length)) {
        if (spline && length > 0.0)
            Engine::Log::Error(stagePrefab.Source(), ": the stage's road is ", length,
                               " units long (at most ", MaxPieceLength, "); the piece is left out");
        else
            Engine::Log::Error(stagePrefab.Source(), ": the stage's root has ",
                               spline ? "a SplineComputer of no length" : "no SplineComputer",
                               "; the piece is left out");
        world.DestroyImmediate(piece);
        return nullptr;
    }
    if (const Engine::SplineComputer* previous = _lastSpline.Get()) {
        // The angle carries this piece's start direction onto the previous end direction: a piece
        // starting along +Z after a road ending along +X is turned by 90 degrees. Slopes are not
        // matched, only yaw.
        const float degrees =
            SignedYawDegrees(spline->EvaluateDirection(0.0), previous->EvaluateDirection(1.0));
        piece->transform->Rotate(glm::vec3(0.0f, degrees, 0.0f), Engine::Space::World);
        // The next piece reads this path's end point and direction, so the path has to be rebuilt
        // after the turn.
        spline->Rebuild();
    }
    _lastSpline = spline;
    return piece;
}

Engine::GameObject* RuntimeLevelCreator::AddRoad(const std::shared_ptr<const Engine::Prefab>& stagePrefab,
                                                 Engine::Transform* parent) {
    if (!stagePrefab) return nullptr;
    Engine::GameObject* piece = InstantiateRoad(*stagePrefab, parent);
    if (piece)
        if (LevelManager* level = levelController.Get()) KeepWithLevel(*level, stagePrefab);
    return piece;
}

// Paths of the prefabs nested at any depth, cached by source so that a template's documents are
// walked once. A path is queued only when first seen, which also ends the walk if prefabs name
// each other in a circle.
const std::vector<std::string>& RuntimeLevelCreator::NestedPrefabPaths(const Engine::Prefab& prefab) {
    if (const auto it = _nestedPrefabs.find(prefab.Source()); it != _nestedPrefabs.end()) return it->second;
    std::vector<std::string> paths;
    Engine::Assets& assets = GetWorld().Get<Engine::Assets>();
    // Walks the object tree of each document, then the documents of the prefabs found, each once.
    std::vector<std::shared_ptr<const Engine::Prefab>> todo;
    auto walk = [&](const nlohmann::json& node, auto& self) -> void {
        if (!node.is_object()) return;
        if (const auto it = node.find("prefab"); it != node.end() && it->is_string()) {
            const std::string path = it->get<std::string>();
            if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
                paths.push_back(path);
                std::string error;  // a nested prefab that fails was reported when the piece was built
                if (auto nested = assets.LoadPrefab(path, &error)) todo.push_back(std::move(nested));
            }
        }
        if (const auto it = node.find("children"); it != node.end() && it->is_array())
            for (const nlohmann::json& child : *it)
                self(child, self);
    };
    walk(prefab.Document(), walk);
    while (!todo.empty()) {
        const std::shared_ptr<const Engine::Prefab> next = std::move(todo.back());
        todo.pop_back();
        walk(next->Document(), walk);
    }
    return _nestedPrefabs.emplace(prefab.Source(), std::move(paths)).first->second;
}

// NestedPrefabPaths returns paths and holds no prefab, so each nested template is loaded and kept
// here as well; otherwise the release at the end of CreateLevel could drop one that a live piece
// came from.
void RuntimeLevelCreator::KeepWithLevel(LevelManager& level,
                                        const std::shared_ptr<const Engine::Prefab>& stagePrefab) {
    level.KeepTemplate(stagePrefab);
    Engine::Assets& assets = GetWorld().Get<Engine::Assets>();
    for (const std::string& path : NestedPrefabPaths(*stagePrefab)) {
        std::string error;
        level.KeepTemplate(assets.LoadPrefab(path, &error));
    }
}

// `stageID` is what gets built, while `entry` and `position` serve only the messages; the two
// differ for drawn and straightened entries. A failure skips this piece alone and the road
// continues from the last one placed.
void RuntimeLevelCreator::PlaceStage(BuildContext& build, std::string_view stageID, std::string_view entry,
                                     int position) {
    if (stageID.empty()) {
        Engine::Log::Error(build.Where(entry, position), ": empty entry, no stage to build; skipped");
        return;
    }
    const auto it = _stageIdTable.find(stageID);
    if (it == _stageIdTable.end()) {
        Engine::Log::Error(build.Where(entry, position), ": no stage '", stageID, "' in StagesInfo; skipped");
        return;
    }
    std::string error;
    std::shared_ptr<const Engine::Prefab> prefab =
        GetWorld().Get<Engine::Assets>().LoadPrefab(std::string(StagesFolder) + it->second, &error);
    if (!prefab) {
        Engine::Log::Error(build.Where(entry, position), ": stage '", stageID, "': ", error, "; skipped");
        return;
    }
    AddRoad(prefab, build.level.transform);
}

void RuntimeLevelCreator::BuildEntry(BuildContext& build, std::string_view entry, int position,
                                     bool createTurn) {
    std::string_view code = EntryCode(entry);
    // With turns off, a turn entry becomes three straight pieces: two placed here and a third by
    // the call at the end of the method, since `code` now names the straight stage.
    if (!createTurn && IsTurnCode(code)) {
        code = StraightStageID;
        PlaceStage(build, code, entry, position);
        PlaceStage(build, code, entry, position);
    }
    if (code == RandomCode) {
        if (randomStages.empty()) {
            Engine::Log::Error(build.Where(entry, position),
                               ": \"R\" draws from randomStages, which is empty; skipped");
            return;
        }
        // Each "R" entry makes its own draw, so one stage can come up several times in a level.
        code = randomStages[static_cast<size_t>(
            GetWorld().random.Range(0, static_cast<int>(randomStages.size())))];
    }
    PlaceStage(build, code, entry, position);
}

// With no road built, the finish stands at the origin facing +Z.
void RuntimeLevelCreator::PlaceFinish(BuildContext& build) {
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    if (const Engine::SplineComputer* last = _lastSpline.Get()) {
        position = last->GetPointPosition(last->PointCount() - 1);
        direction = last->EvaluateDirection(1.0);
    }
    if (!finishPrefab) {
        Engine::Log::Error("RuntimeLevelCreator on '", gameObject->Path(), "': no finishPrefab; level ",
                           build.data.levelID, " ends without a finish");
        return;
    }
    Engine::GameObject* finish =
        finishPrefab.Instantiate(GetWorld(), {.parent = build.level.transform, .position = position});
    if (!finish) return;  // logged by the prefab reference
    build.level.finishController = finish;
    KeepWithLevel(build.level, finishPrefab.Get());
    // Unlike a road piece, the finish is aligned by its object's forward axis and not by its
    // path's start direction, so the two must agree in the template for the road to run on
    // smoothly.
    finish->transform->Rotate(
        glm::vec3(0.0f, SignedYawDegrees(finish->transform->Forward(), direction), 0.0f),
        Engine::Space::World);
    // A finish without a path stays in the level but adds nothing to `splineList`.
    if (Engine::SplineComputer* spline = finish->GetComponent<Engine::SplineComputer>())
        spline->Rebuild();
    else
        Engine::Log::Error(finishPrefab.Path(),
                           ": the finish's root has no SplineComputer; the road ends before it");
}

void RuntimeLevelCreator::BuildFallbackRoad(BuildContext& build) {
    // A run needs a road: a straight one stands in, made of the first stage of StagesInfo that builds
    // (the straight piece when it does).
    std::vector<std::string_view> candidates{StraightStageID};
    // The views point at the table's keys, so the table must not change while the candidates are
    // tried.
    for (const auto& [id, name] : _stageIdTable)
        if (id != StraightStageID) candidates.push_back(id);
    for (std::string_view id : candidates) {
        {
            Engine::LogCapture quiet;  // pieces that cannot stand in are not the level's fault to report
            for (int i = 0; i < FallbackPieces; ++i)
                PlaceStage(build, id, id, i + 1);
        }
        // `_lastSpline` was empty on entry, so a set one proves that this stage built at least one
        // piece. The capture ended with the block above, so the message below does reach the log.
        if (!_lastSpline) continue;
        Engine::Log::Error("Level ", build.data.levelID, ": the layout '", build.data.stageIDs,
                           "' built no road piece; a straight road of stage '", id, "' stands in");
        return;
    }
    Engine::Log::Error("Level ", build.data.levelID, ": the layout '", build.data.stageIDs,
                       "' built no road piece, and no stage of StagesInfo builds one");
}

LevelManager* RuntimeLevelCreator::CreateLevel(const LevelData& levelData, bool createFinish,
                                               bool createTurn) {
    // Without this the first piece would join the end of the previously built level instead of
    // starting at the origin.
    _lastSpline.Reset();
    const std::vector<std::string_view> entries = SplitLayout(levelData.stageIDs);
    CreateEmptyRoad();
    LevelManager& level = *levelController.Get();
    level.gameObject->SetName("Level " + std::to_string(levelData.levelID));

    BuildContext build{levelData, level};
    for (size_t i = 0; i < entries.size(); ++i)
        BuildEntry(build, entries[i], static_cast<int>(i) + 1, createTurn);
    // Tested only after all entries, so a single piece that builds is enough to keep the fallback
    // away.
    if (!_lastSpline) BuildFallbackRoad(build);
    if (createFinish) PlaceFinish(build);

    level.transform->SetParent(transform, true);
    // Refilled from the root's direct children in child order. The finish is added after the
    // pieces, which puts its path last, and a child without a SplineComputer on its own object is
    // passed over.
    level.splineList.clear();
    for (const auto& child : level.transform->Children())
        if (Engine::SplineComputer* spline = child->GetComponent<Engine::SplineComputer>())
            level.splineList.push_back(spline);
    // Comes last because the level by now holds the templates of its pieces and finish; an earlier
    // release could unload them.
    GetWorld().Get<Engine::Assets>().UnloadUnusedAssets();
    return &level;
}

}  // namespace Game
