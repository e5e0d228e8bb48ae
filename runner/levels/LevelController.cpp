/*
 * Picks which runner level comes next, builds it together with its character and connects the two.
 * Awake loads the catalogue, and PrepareLevels turns the remote id lists into an ordered list and
 * a random pool that share the catalogue's entries, then sets the position that selects from one
 * of them. PrepareNewLevel tears down the old pair and builds from that position, so the counter
 * and position must be moved beforehand by IncreaseLevel, DecreaseLevel or
 * CalculateCurrentLevelIndex. Rebuilding the lists changes only what the next build selects,
 * because the running level holds its own data pointer.
 */
#include "runner/levels/LevelController.h"
#include "game/LevelList.h"

#include <algorithm>
#include <charconv>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "game/LevelSaveData.h"
#include "game/RemoteConfig.h"
#include "game/RemoteConfigValues.h"
#include "runner/levels/RuntimeLevelCreator.h"

MM_REFLECT(Game::LevelController, "LevelController") {
    using C = Game::LevelController;
    // The two FieldNotSaved entries are recomputed at run time: levelCount from the saved counter,
    // currentLevelID by each build. levelData is not registered here, so it is filled by
    // LoadCatalogue or directly from code.
    type.Base<Game::LevelControllerBase>()
        .Field("playerControllerPrefab", &C::playerControllerPrefab)
        .Field("runtimeLevelCreator", &C::runtimeLevelCreator)
        .Field("levelCatalogue", &C::levelCatalogue)
        .Field("isRandomActive", &C::isRandomActive)
        .Field("debugMode", &C::debugMode)
        .Field("levelTestMode", &C::levelTestMode)
        .Field("testLevelID", &C::testLevelID)
        .Field("testLevel", &C::testLevel)
        .Field("currentLevelID", &C::currentLevelID, Engine::FieldNotSaved)
        .Field("levelCount", &C::levelCount, Engine::FieldNotSaved);
}

namespace Game {
namespace {

// The element at `index` of `list`, or null when the index is outside it.
std::shared_ptr<LevelData> At(const std::vector<std::shared_ptr<LevelData>>& list, int index) {
    // The sign test comes before the cast, since a negative index turned into size_t would become
    // a huge offset. An empty list gives null for every index.
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)];
}

}  // namespace

void LevelController::Awake() {
    // Entries already put in by code win over the catalogue resource. The lists are then built
    // once without waiting for the remote configuration, so a level can be chosen even if it never
    // arrives.
    if (levelData.empty() && !levelCatalogue.empty()) LoadCatalogue(levelCatalogue);
    PrepareLevels(false);
    TavlinSDK::RemoteConfig::OnRemoteConfigFinished.Subscribe(this, &LevelController::PrepareLevels);
    // A remote level list must name at least one level of this catalogue to be activated.
    TavlinSDK::RemoteConfig::isKnownLevel = [self = Engine::Ref<LevelController>(this)](int id) {
        // The callback is static and can outlive this controller, hence the Ref instead of a bare
        // this. Once the controller is gone there is no catalogue to check against, and every id
        // is accepted.
        const LevelController* levels = self.Get();
        return !levels || levels->FindLevelData(id) != nullptr;
    };
}

void LevelController::LoadCatalogue(std::string_view resourcePath) {
    // The ordered list and the pool keep the former entries alive through their shared pointers,
    // so PrepareLevels has to run after a reload before the new entries can be selected.
    levelData.clear();
    for (LevelData& entry :
         GetWorld().Get<Engine::Assets>().LoadDataList<LevelData>(resourcePath, "levelData"))
        levelData.push_back(std::make_shared<LevelData>(std::move(entry)));
}

// ---------------------------------------------------------------- lists

void LevelController::ParseLevels(std::string_view rawLevels, std::vector<int>& list) {
    ParseLevelList(rawLevels, list);
}

void LevelController::GetLevelOrderIDs() {
    // ParseLevels appends, so without clearing, the second run (when the remote configuration
    // arrives) would double both lists.
    _levelOrderID.clear();
    _repeatingLevelsID.clear();
    ParseLevels(TavlinSDK::RemoteConfigValues::levelOrder, _levelOrderID);
    ParseLevels(TavlinSDK::RemoteConfigValues::repeatingLevels, _repeatingLevelsID);
}

std::shared_ptr<LevelData> LevelController::FindLevelData(int id) const {
    // With duplicate ids in the catalogue the first entry wins; null entries are skipped.
    for (const auto& entry : levelData)
        if (entry && entry->levelID == id) return entry;
    return nullptr;
}

void LevelController::CreateLevelData() {
    // A null `ids` means no id filter. Tutorials are left out in either case, and because the loop
    // runs over the catalogue, an id repeated in the list does not make its level likelier to be
    // drawn.
    const auto fillPool = [this](const std::vector<int>* ids) {
        _levelDataRandom.clear();
        for (const auto& entry : levelData)
            if (entry && !entry->isTutorial &&
                (!ids || std::find(ids->begin(), ids->end(), entry->levelID) != ids->end()))
                _levelDataRandom.push_back(entry);
    };
    fillPool(&_repeatingLevelsID);
    // Past the ordered list every level comes from the pool: an empty one would leave no road to play.
    if (isRandomActive && _levelDataRandom.empty() && !levelData.empty()) {
        std::vector<int> defaults;
        ParseLevels(TavlinSDK::RemoteConfigValues::DefaultRepeatingLevels, defaults);
        fillPool(&defaults);
        const bool fromDefaults = !_levelDataRandom.empty();
        if (!fromDefaults) fillPool(nullptr);
        const std::string& remote = TavlinSDK::RemoteConfigValues::repeatingLevels;
        // Only the last reported value is remembered: preparing again with the same value stays
        // silent, while values A, B, A in turn are reported three times.
        if (_reportedEmptyPool != remote) {
            _reportedEmptyPool = remote;
            Engine::Log::Warning("LevelController: repeatingLevels \"", remote,
                                 "\" names no playable level; the random pool is ",
                                 fromDefaults ? "the default pool" : "every level that is not a tutorial",
                                 " (", _levelDataRandom.size(), " levels)");
        }
    }

    _orderedLevelData.clear();
    for (int id : _levelOrderID) {
        if (std::shared_ptr<LevelData> entry = FindLevelData(id))
            _orderedLevelData.push_back(std::move(entry));
        else
            Engine::Log::Error("Invalid level id: ", id);
    }
}

void LevelController::PrepareLevels(bool) {
    // Each step reads the result of the one before: ids, then lists, then an index that depends on
    // the list sizes.
    GetLevelOrderIDs();
    CreateLevelData();
    debugMode = false;
    CalculateCurrentLevelIndex();
}

std::vector<std::shared_ptr<LevelData>> LevelController::GetOrderedLevels() const {
    std::vector<std::shared_ptr<LevelData>> ordered;
    // Unknown ids are dropped without a message here; CreateLevelData is the one that logs them.
    for (int id : GetLevelOrder())
        if (std::shared_ptr<LevelData> entry = FindLevelData(id)) ordered.push_back(std::move(entry));
    return ordered;
}

std::vector<int> LevelController::GetLevelOrder() const {
    std::vector<int> ids;
    ParseLevels(TavlinSDK::RemoteConfigValues::levelOrder, ids);
    return ids;
}

// ---------------------------------------------------------------- index

LevelOrderSizes LevelController::Sizes() const {
    return {MaxLevel(), static_cast<int>(_levelDataRandom.size()), isRandomActive};
}

void LevelController::CalculateCurrentLevelIndex() {
    levelCount = Save::LevelSaveData::GetLevel();
    // For example, with 3 ordered levels and no random levels, counter 5 gives index (5 - 1) mod 3
    // = 1, the second level. With random levels on, counter 3 already gives a draw, although
    // advancing from counter 2 within a run still reaches index 2 in order.
    _position.Place(levelCount, Sizes(), GetWorld().random);
}

int LevelController::CalculateLevelIndex(int level) {
    // A local position keeps the query from moving the one being played. A random result still
    // comes from the world's generator, so two calls with the same counter can differ.
    LevelOrderPosition position;
    position.Place(level, Sizes(), GetWorld().random);
    return position.index;
}

void LevelController::IncreaseLevel(bool retry) {
    // Advance needs the counter of the level just finished, so it runs before levelCount is
    // overwritten. With 3 ordered levels and no random ones, index 2 at counter 3 moves to 3 mod 3
    // = 0.
    if (!retry) _position.Advance(levelCount, Sizes(), GetWorld().random);
    levelCount = Save::LevelSaveData::IncreaseLevel();
}

void LevelController::DecreaseLevel() {
    _position.StepBack(levelCount, Sizes(), GetWorld().random);
    levelCount = Save::LevelSaveData::DecreaseLevel();
}

std::shared_ptr<LevelData> LevelController::CurrentLevelData() const {
    return At(_position.isRandom ? _levelDataRandom : _orderedLevelData, _position.index);
}

std::shared_ptr<const LevelData> LevelController::GetLevel(int currentLevelCount) {
    const int index = CalculateLevelIndex(currentLevelCount);
    if (isRandomActive && levelCount >= MaxLevel()) return At(_levelDataRandom, 0);
    // Must precede the clamp: with no ordered levels the upper bound would be -1, below the lower
    // bound, which std::clamp does not allow.
    if (_orderedLevelData.empty()) return nullptr;
    return _orderedLevelData[static_cast<size_t>(std::clamp(index, 0, MaxLevel() - 1))];
}

// ---------------------------------------------------------------- building

void LevelController::PrepareNewLevel() {
    DestroyLevel();
    CreateLevelRuntime();
}

void LevelController::DestroyLevel() {
    Engine::World& world = GetWorld();
    // Switched off at once so that nothing of the old level reacts any more; gone at the end of the frame.
    for (Engine::GameObject* go : {activeLevel ? activeLevel->gameObject : nullptr, _character.Get()}) {
        if (!go || go->IsDestroying()) continue;
        go->SetActive(false);
        world.Destroy(go);
    }
    // Cleared now although the objects live until the end of the frame, so ActiveLevelId reports
    // no level at once. currentLevelID and activeLevelData keep their last values.
    activeLevel.Reset();
    _character.Reset();
    playerController.Reset();
    world.Get<Engine::Assets>().UnloadUnusedAssets();
}

Engine::GameObject* LevelController::CreateCharacter() {
    if (!playerControllerPrefab) return nullptr;
    Engine::GameObject* character =
        playerControllerPrefab.Instantiate(GetWorld(), {.scene = gameObject->GetScene()});
    if (!character) return nullptr;  // logged by the prefab reference
    // Stored before the component check, so that DestroyLevel also removes a character that has no
    // PlayerControllerBase.
    _character = character;
    playerController = character->GetComponent<PlayerControllerBase>();
    if (!playerController)
        Engine::Log::Error("LevelController: the character template '", playerControllerPrefab.Path(),
                           "' has no PlayerController; it cannot follow the road");
    // The road has not been given yet at this point, so the hook cannot rely on splineList.
    if (characterCreated) characterCreated(*character);
    return character;
}

void LevelController::GiveRoad(LevelManager& level) {
    if (PlayerControllerBase* player = playerController.Get()) player->splineList = level.splineList;
}

void LevelController::CreateLevelRuntime() {
    Engine::GameObject* character = CreateCharacter();

    Engine::Ref<LevelManager> built;
    std::shared_ptr<LevelData> data = CurrentLevelData();
    // ById continues into the common steps below, because it has catalogue data. The other two
    // modes return early, without finish set or bonus mask; for ShowData `built` is null and so
    // activeLevel is too.
    if (debugMode && TestMode(built)) {
        if (levelTestMode != LevelTestMode::ById) {
            activeLevel = built;
            if (LevelManager* level = built.Get()) {
                currentLevelID = -1;
                GiveRoad(*level);
            }
            return;
        }
        // Repeats the lookup and fallback of FindLevel, which returns only the built level. The
        // two must stay alike, or the id and bonus settings would belong to a different level than
        // the one built.
        data = FindLevelData(testLevelID);
        if (!data && !levelData.empty()) data = levelData.front();
    } else {
        if (!data) {
            Engine::Log::Error(
                "LevelController: no level to build at index ", _position.index, " of the ",
                _position.isRandom ? "random pool (repeatingLevels)" : "ordered list (levelOrder)",
                ", which holds ", _position.isRandom ? _levelDataRandom.size() : _orderedLevelData.size(),
                " levels");
            return;
        }
        if (RuntimeLevelCreator* creator = runtimeLevelCreator.Get())
            built = creator->CreateLevel(*data, true, true);
        else
            Engine::Log::Error("LevelController on '", gameObject->Path(),
                               "': no runtimeLevelCreator; level ", data->levelID, " cannot be built");
    }

    LevelManager* level = built.Get();
    if (!level || !data) return;
    activeLevel = level;
    activeLevelData = data;
    currentLevelID = data->levelID;
    GiveRoad(*level);

    if (placeShopRenovation)
        if (Engine::GameObject* finish = level->finishController.Get()) placeShopRenovation(*finish);

    // Comes after characterCreated has run, so a bar attached by that hook is already there to be
    // switched off.
    if (data->isBonusLevel && character) {
        if (auto* points = character->GetComponentInChildren<PlayerPointControllerBase>(true))
            points->CreateBonusMaskWithID(data->bonusMaskID);
        if (deactivateUnlockBar) deactivateUnlockBar(*character);
    }
}

bool LevelController::TestMode(Engine::Ref<LevelManager>& level) {
    if (!debugMode) return false;
    level.Reset();
    switch (levelTestMode) {
        case LevelTestMode::ById:
            level = FindLevel(testLevelID);
            return true;
        case LevelTestMode::ByTemplate: {
            Engine::GameObject* root =
                testLevel ? testLevel.Instantiate(GetWorld(), {.parent = transform}) : nullptr;
            if (root) {
                level = root->GetComponent<LevelManager>();
                if (!level)
                    Engine::Log::Error("LevelController: the test level '", testLevel.Path(),
                                       "' has no LevelManager on its root");
            } else if (!testLevel) {
                Engine::Log::Error("LevelController: test mode ByTemplate with no testLevel");
            }
            // True even when nothing could be instantiated, so the caller does not fall back to
            // the ordered level.
            return true;
        }
        case LevelTestMode::ShowData:
            return true;
    }
    // Reached only for a stored value outside the enum; the caller then builds the ordered level.
    return false;
}

LevelManager* LevelController::FindLevel(int id) {
    std::shared_ptr<LevelData> data = FindLevelData(id);
    if (!data && !levelData.empty()) data = levelData.front();
    RuntimeLevelCreator* creator = runtimeLevelCreator.Get();
    if (!data || !creator) return nullptr;
    return creator->CreateLevel(*data, true, true);
}

void LevelController::CreateAllLevels() {
    PrepareLevels(false);
    RuntimeLevelCreator* creator = runtimeLevelCreator.Get();
    if (!creator) return;
    // The list position is passed rather than the level id, so an id listed twice gets two
    // previews with different positions.
    for (size_t i = 0; i < _orderedLevelData.size(); ++i)
        _orderedLevelData[i]->CreateTempLevel(*creator, static_cast<int>(i));
}

std::optional<int> LevelController::ActiveLevelId() const {
    // The id alone cannot tell, since it survives DestroyLevel. A test template counts as active
    // and yields -1, not an empty result.
    if (!activeLevel) return std::nullopt;
    return currentLevelID;
}

}  // namespace Game
