#pragma once
// Chooses the runner level to play for the persisted level counter and builds it with its character.
//
// Order: first the catalogue entries of the remote list `levelOrder`, in that order (an id with no entry is
// logged "Invalid level id: {0}" and left out, an id listed twice is played twice); then, when
// `isRandomActive`, uniform draws from the random pool (the non-tutorial catalogue entries whose id is in
// `repeatingLevels`, in catalogue order), otherwise the ordered list again from its start. The lists are
// rebuilt when the controller wakes and whenever the remote configuration arrives; the level being played
// is never touched by that, only the index of the next build.
//
// Index rules (n = stored counter, N = ordered count):
//   fresh calculation: random draw when isRandomActive and n >= N, else (n - 1) mod N;
//   advancing:         index + 1, then a draw when isRandomActive and the finished level's counter >= N,
//                      else mod N (so levels 1..N play in order within one run);
//   stepping back:     index - 1 (not below 0), a draw under the same condition.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Prefab.h"
#include "game/FlowContracts.h"
#include "game/LevelList.h"
#include "runner/levels/LevelContracts.h"
#include "runner/levels/LevelData.h"
#include "runner/levels/LevelManager.h"

namespace Game {

class RuntimeLevelCreator;

class LevelController : public LevelControllerBase {
public:
    /// What the test tooling does when `debugMode` is on.
    enum class LevelTestMode : int32_t {
        ById = 0,        ///< build the catalogue entry `testLevelID` instead of the ordered one
        ByTemplate = 1,  ///< instantiate `testLevel` as the level
        ShowData = 2,    ///< build nothing
    };

    // Serialised fields.
    /// Template of the runner character; empty builds levels without one.
    Engine::PrefabRef playerControllerPrefab;
    /// The builder of the levels.
    Engine::Ref<RuntimeLevelCreator> runtimeLevelCreator;
    /// Resource of the catalogue table (member "levelData"), read on waking when `levelData` is empty.
    std::string levelCatalogue = "Levels/LevelCatalogue";
    /// After the ordered list, draw from the random pool; when false the ordered list repeats.
    bool isRandomActive = false;
    /// Test tooling switch; cleared by PrepareLevels, so it only acts when set after the lists were made.
    bool debugMode = false;
    LevelTestMode levelTestMode = LevelTestMode::ById;
    /// The catalogue id built in ById mode (the first entry when none matches).
    int testLevelID = 0;
    /// The level template used in ByTemplate mode (a LevelManager root with its splineList authored).
    Engine::PrefabRef testLevel;

    /// The catalogue, in its authored order.
    std::vector<std::shared_ptr<LevelData>> levelData;

    /// Places the shop renovation set beside the finish of each built level (its SetPosition); set by the
    /// scene wiring, may be empty.
    std::function<void(Engine::GameObject& finish)> placeShopRenovation;
    /// Switches the mask unlock bar among the character's children off on bonus levels (its Deactivate);
    /// set by the scene wiring, may be empty.
    std::function<void(Engine::GameObject& character)> deactivateUnlockBar;
    /// Runs on every new runner character right after it is instantiated, before its first frame (the mask
    /// unlock bar is attached here); set by the scene wiring, may be empty.
    std::function<void(Engine::GameObject& character)> characterCreated;

    // State.
    /// The built level, null while none is.
    Engine::Ref<LevelManager> activeLevel;
    /// Id of the active level; -1 for a test template.
    int currentLevelID = 0;
    /// The counter as of the last calculation.
    int levelCount = 0;
    /// The data of the active level; kept while it is played even if the lists are rebuilt.
    std::shared_ptr<const LevelData> activeLevelData;
    /// The runner character of the active level, null without a character template.
    Engine::Ref<PlayerControllerBase> playerController;

    /// Reads the catalogue from `resourcePath` into `levelData` (replacing it); bad fields are logged.
    void LoadCatalogue(std::string_view resourcePath);

    /// Parses the remote lists, rebuilds the ordered list and the pool, clears `debugMode` and recomputes
    /// the index. The argument (the remote configuration's result) is ignored.
    void PrepareLevels(bool ignored);
    /// Parses `levelOrder` and `repeatingLevels` into the id lists.
    void GetLevelOrderIDs();
    /// Appends the ids of a comma list to `list`: pieces are trimmed, those that are not whole decimal
    /// numbers (empty ones included) are skipped silently, duplicates kept.
    static void ParseLevels(std::string_view rawLevels, std::vector<int>& list);
    /// Builds the random pool and the ordered list from the catalogue and the id lists. With random levels
    /// on, a pool left empty (repeatingLevels names no playable catalogue level) is the default pool
    /// instead, or, when the catalogue has none of those, every level that is not a tutorial; logged once
    /// per remote value.
    void CreateLevelData();

    void CalculateCurrentLevelIndex() override;
    void PrepareNewLevel() override;
    /// Destroys the active level and its character, then releases assets no longer referenced.
    void DestroyLevel();
    /// Builds the level at the current index and its character.
    void CreateLevelRuntime();
    void IncreaseLevel(bool retry) override;
    void DecreaseLevel() override;
    std::optional<int> ActiveLevelId() const override;

    /// Number of levels in the ordered list.
    int MaxLevel() const { return static_cast<int>(_orderedLevelData.size()); }
    /// The level shown for counter `currentLevelCount` in the level progress strip; null with no levels.
    std::shared_ptr<const LevelData> GetLevel(int currentLevelCount);
    /// The index for counter `level`, as CalculateCurrentLevelIndex computes it (a fresh draw when random).
    int CalculateLevelIndex(int level);
    /// The ordered levels and their ids from a fresh parse of the remote list.
    std::vector<std::shared_ptr<LevelData>> GetOrderedLevels() const;
    std::vector<int> GetLevelOrder() const;
    /// PrepareLevels, then a preview of every ordered level side by side (level tools).
    void CreateAllLevels();
    /// The test tooling's build when `debugMode` is on: sets `level` (null for ShowData) and returns true;
    /// false when the tooling does not apply.
    bool TestMode(Engine::Ref<LevelManager>& level);
    /// Builds the catalogue entry `id` (the first entry when none matches); null with an empty catalogue.
    LevelManager* FindLevel(int id);

    /// The ordered list, the random pool and the index into the current one.
    const std::vector<std::shared_ptr<LevelData>>& OrderedLevelData() const { return _orderedLevelData; }
    const std::vector<std::shared_ptr<LevelData>>& LevelDataRandom() const { return _levelDataRandom; }
    int CurrentLevelIndex() const { return _position.index; }
    /// True when the current index points into the random pool.
    bool IsRandom() const { return _position.isRandom; }
    /// The data the current index selects; null when that list is empty.
    std::shared_ptr<LevelData> CurrentLevelData() const;

    /// Reads the catalogue (when empty), prepares the lists and follows the remote configuration.
    void Awake() override;

private:
    /// The sizes of the ordered list and the random pool, as the position moves through them.
    LevelOrderSizes Sizes() const;
    Engine::GameObject* CreateCharacter();
    void GiveRoad(LevelManager& level);
    std::shared_ptr<LevelData> FindLevelData(int id) const;

    std::vector<std::shared_ptr<LevelData>> _orderedLevelData;
    std::vector<std::shared_ptr<LevelData>> _levelDataRandom;
    LevelOrderPosition _position;
    std::vector<int> _levelOrderID;
    std::vector<int> _repeatingLevelsID;
    Engine::Ref<Engine::GameObject> _character;
    // The repeatingLevels value whose empty pool was last reported.
    std::optional<std::string> _reportedEmptyPool;
};

}  // namespace Game
