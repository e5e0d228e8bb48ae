#pragma once
// Builds a runner level at run time from its layout text: a chain of stage templates joined end to start
// along their splines, with the finish area at the end of the road.
//
// Layout text grammar (LevelData::stageIDs): the whole text is trimmed and split at every ","; each entry
// is trimmed and split at "_", and only the part before the first "_" is its code (the rest lets designers
// tell entries apart). A code is a stage id of the table, or "R": one id drawn uniformly from
// `randomStages`, independently for each "R". Entries are built in text order from the world origin.
// The ten turn codes are ordinary stage ids; a build asked to leave turns out replaces each of them by
// three "5U" pieces.
//
// Joining: each piece is put at the end of the previous piece's spline and turned about the world up
// axis by the signed angle from its start direction to the previous end direction, so pieces meet with
// no gap and stay level; its spline is rebuilt at once.
//
// Bad content never stops a build: a code with no template (an empty entry included), a template that does
// not load and an "R" with no random stages are each logged as one line naming the level id, the entry and
// its position; a template without a spline on its root is logged by its file. The entry is skipped.
//
// Memory: templates load on demand; after the table is read and after each build the assets nothing
// references are released, and each level keeps the templates of its pieces (nested parts included)
// loaded while it lives.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/spline/SplineComputer.h"
#include "runner/levels/LevelData.h"
#include "runner/levels/LevelManager.h"

namespace Game {

/// Stage id -> template name, as read from "StagesInfo".
using StageDictionary = std::map<std::string, std::string, std::less<>>;

class RuntimeLevelCreator : public Engine::Component {
public:
    /// The stage table resource.
    /// A stage piece's road longer than this (or of no finite length: a control point near the float
    /// limit) is refused: the level's road, its scenery and its run are built by walking that length.
    static constexpr double MaxPieceLength = 5000.0;
    /// True when `length` is a road length a piece may have: above 0, finite, at most MaxPieceLength.
    static bool IsUsableLength(double length) { return length > 0.0 && length <= MaxPieceLength; }

    /// The pieces of the straight road that stands in for a layout that built no road.
    static constexpr int FallbackPieces = 3;

    static constexpr std::string_view StagesInfoPath = "StagesInfo";
    /// The folder of the stage templates ("Stages/" + template name).
    static constexpr std::string_view StagesFolder = "Stages/";
    /// The code replaced by a draw from `randomStages`.
    static constexpr std::string_view RandomCode = "R";
    /// The straight stage that replaces turns when they are left out.
    static constexpr std::string_view StraightStageID = "5U";
    /// The right turns, then the left turns.
    static constexpr std::array<std::string_view, 10> TurnCodes = {"TRG2", "TR1", "TR0", "TRGY", "TRO",
                                                                   "TLS",  "TLR", "TLQ", "TLB",  "TLGX"};

    // Serialised fields.
    /// Stage ids among which the code "R" chooses.
    std::vector<std::string> randomStages;
    /// The empty level root each build starts from (a LevelManager with an empty splineList).
    Engine::PrefabRef sampleLevel;
    /// The finish area; its root carries the spline path the character follows into the finish.
    Engine::PrefabRef finishPrefab;

    /// The level being built (the last one built once a build is over).
    Engine::Ref<LevelManager> levelController;

    /// Builds the level of `levelData` under this object and returns its root. With `createFinish` the
    /// finish is put at the end of the road (the last entry of splineList); with `createTurn` false each
    /// turn code is built as three straight pieces. The game builds with both true.
    LevelManager* CreateLevel(const LevelData& levelData, bool createFinish, bool createTurn);

    /// The template of a stage id, or null (not logged) when the table has no such id or it fails to load.
    std::shared_ptr<const Engine::Prefab> FindPart(std::string_view stageID);
    /// Places a piece of `stagePrefab` at the end of the road under `parent` and keeps its template (and the
    /// prefabs nested in it) loaded with the level being built. Null when the template has no
    /// SplineComputer on its root (logged).
    Engine::GameObject* AddRoad(const std::shared_ptr<const Engine::Prefab>& stagePrefab,
                                Engine::Transform* parent);
    /// Creates a piece of `stagePrefab` under `parent`, joined to the end of the road, and makes it the
    /// new end. Null when the template has no SplineComputer on its root (logged, nothing left behind).
    Engine::GameObject* InstantiateRoad(const Engine::Prefab& stagePrefab, Engine::Transform* parent);
    /// World position where the next piece starts: the end of the road so far, or the origin.
    glm::vec3 GetStartPoint() const;
    /// Instantiates `sampleLevel` as the new `levelController` (a bare LevelManager when it cannot).
    void CreateEmptyRoad();
    /// Fills the stage table from "StagesInfo"; a repeated id is logged ("Duplicated stage id: " + id)
    /// and the first entry kept.
    void InitializeStages();

    /// The stage table.
    const StageDictionary& StageIdTable() const { return _stageIdTable; }
    /// True for the ten turn codes.
    static bool IsTurnCode(std::string_view code);
    /// The code of one layout entry: trimmed, up to its first "_".
    static std::string_view EntryCode(std::string_view entry);
    /// The entries of a layout text, each trimmed (empty entries kept).
    static std::vector<std::string_view> SplitLayout(std::string_view stageIDs);

    /// Defines the stage materials, then fills the stage table.
    void Awake() override;

private:
    struct BuildContext;
    void BuildEntry(BuildContext& build, std::string_view entry, int position, bool createTurn);
    void PlaceStage(BuildContext& build, std::string_view stageID, std::string_view entry, int position);
    void PlaceFinish(BuildContext& build);
    void BuildFallbackRoad(BuildContext& build);
    // Keeps `stagePrefab` and the prefabs nested in it loaded while `level` lives.
    void KeepWithLevel(LevelManager& level, const std::shared_ptr<const Engine::Prefab>& stagePrefab);
    const std::vector<std::string>& NestedPrefabPaths(const Engine::Prefab& prefab);

    /// The end of the road built so far; empty at the start of a build.
    Engine::Ref<Engine::SplineComputer> _lastSpline;
    StageDictionary _stageIdTable;
    // Resource paths of the prefabs nested (at any depth) in each template built so far, by its source.
    std::map<std::string, std::vector<std::string>, std::less<>> _nestedPrefabs;
};

/// The signed angle in degrees about the world up axis that turns `from` onto `to` (both projected onto
/// the ground plane); positive turns +Z toward +X. Zero when either has no ground-plane length.
float SignedYawDegrees(const glm::vec3& from, const glm::vec3& to);

}  // namespace Game
