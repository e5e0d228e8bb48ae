/*
 * Follows the saved level counter through two parsed id lists and names the level to play. Awake
 * parses the lists and places the position, and a finished remote config does both again.
 * PrepareNewLevel turns the position into the active id that ActiveLevelId reports. IncreaseLevel
 * and DecreaseLevel move only the position and the counter, so the active id stays the old one
 * until PrepareNewLevel runs again.
 */
#include "tests/support/LevelOrderController.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "game/GameplayController.h"
#include "game/LevelList.h"
#include "game/LevelSaveData.h"
#include "game/RemoteConfig.h"
#include "game/RemoteConfigValues.h"

namespace TestSupport {

using namespace Game;

MM_REFLECT(LevelOrderController, "LevelOrderController") {
    type.Base<LevelControllerBase>()
        .Field("isRandomActive", &LevelOrderController::isRandomActive)
        .Field("currentLevelID", &LevelOrderController::currentLevelID)
        .Field("levelCount", &LevelOrderController::levelCount);
}

void LevelOrderController::Awake() {
    PrepareLevels(false);
    TavlinSDK::RemoteConfig::OnRemoteConfigFinished.Subscribe(this, &LevelOrderController::PrepareLevels);
}

void LevelOrderController::ParseLevels(std::string_view rawLevels, std::vector<int>& list) {
    ParseLevelList(rawLevels, list);
}

// Both lists are cleared first because ParseLevels appends. The active id is left alone, so a
// config that arrives during a level does not change the level being played.
void LevelOrderController::PrepareLevels(bool) {
    _levelOrderID.clear();
    _repeatingLevelsID.clear();
    ParseLevels(TavlinSDK::RemoteConfigValues::levelOrder, _levelOrderID);
    ParseLevels(TavlinSDK::RemoteConfigValues::repeatingLevels, _repeatingLevelsID);
    if (_levelOrderID.empty())
        Engine::Log::Error("LevelOrderController: levelOrder '", TavlinSDK::RemoteConfigValues::levelOrder,
                           "' holds no level id; no level can be chosen");
    CalculateCurrentLevelIndex();
}

LevelOrderSizes LevelOrderController::Sizes() const {
    return {static_cast<int>(_levelOrderID.size()), static_cast<int>(_repeatingLevelsID.size()),
            isRandomActive};
}

void LevelOrderController::CalculateCurrentLevelIndex() {
    levelCount = Save::LevelSaveData::GetLevel();
    _position.Place(levelCount, Sizes(), GetWorld().random);
}

// The index is clamped into the list: with three ids, index 5 gives the third and -1 the first. An
// empty list returns -1 before the clamp, whose upper bound would otherwise be below its lower
// one.
int LevelOrderController::IdAtCurrentIndex() const {
    const std::vector<int>& list = _position.isRandom ? _repeatingLevelsID : _levelOrderID;
    if (list.empty()) return -1;
    return list[static_cast<size_t>(std::clamp(_position.index, 0, static_cast<int>(list.size()) - 1))];
}

void LevelOrderController::PrepareNewLevel() {
    const int id = IdAtCurrentIndex();
    if (id < 0) {
        Engine::Log::Error("LevelOrderController: no level to prepare (empty ",
                           _position.isRandom ? "repeatingLevels" : "levelOrder", ")");
        _built = false;
        currentLevelID = -1;
        return;
    }
    currentLevelID = id;
    _built = true;
}

// The position advances from the counter's old value, so it must move before the counter is
// raised. A retry keeps the position, and with it the id, while the counter still goes up.
void LevelOrderController::IncreaseLevel(bool retry) {
    if (!retry) _position.Advance(levelCount, Sizes(), GetWorld().random);
    levelCount = Save::LevelSaveData::IncreaseLevel();
}

void LevelOrderController::DecreaseLevel() {
    _position.StepBack(levelCount, Sizes(), GetWorld().random);
    levelCount = Save::LevelSaveData::DecreaseLevel();
}

std::optional<int> LevelOrderController::ActiveLevelId() const {
    if (!_built) return std::nullopt;
    return currentLevelID;
}

FlowObjects BuildTestFlow(Engine::World& world, const FlowSceneOptions& options) {
    FlowObjects flow = BuildFlowObjects(world, options);
    flow.gameplayController->levelController =
        world.CreateGameObject("LevelController", world.MainScene())->AddComponent<LevelOrderController>();
    return flow;
}

}  // namespace TestSupport
