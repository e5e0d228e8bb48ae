/*
 * Turns the saved level counter into a position in a list of scene names and swaps the loaded
 * level scene for the next. Awake derives the index from the counter; afterwards the two are
 * stepped separately. PrepareNewLevel reads the index without advancing it, so IncreaseLevel has
 * to come first when the following scene is wanted.
 */
#include "runner/levels/SceneLevelController.h"

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "game/LevelSaveData.h"

MM_REFLECT(Game::SceneLevelController, "SceneLevelController") {
    // levelCount is registered as not saved because Awake reads it again from LevelSaveData.
    type.Base<Game::SceneLevelControllerBase>()
        .Field("levels", &Game::SceneLevelController::levels)
        .Field("levelCount", &Game::SceneLevelController::levelCount, Engine::FieldNotSaved);
}

namespace Game {

Engine::Event<> SceneLevelController::OnPreLevelDestroyed;
Engine::Event<std::string> SceneLevelController::OnLevelCompleted;
Engine::Event<std::string> SceneLevelController::OnLevelLoaded;
MM_STATIC_RESET(SceneLevelController::OnPreLevelDestroyed);
MM_STATIC_RESET(SceneLevelController::OnLevelCompleted);
MM_STATIC_RESET(SceneLevelController::OnLevelLoaded);

namespace {

int Mod(int a, int b) {
    // Adding b lifts a negative remainder into 0 to b - 1: counter 0 with 3 scenes gives Mod(-1,
    // 3) = 2. An empty list gives b = 0, which returns 0 instead of dividing by zero.
    return b <= 0 ? 0 : ((a % b) + b) % b;
}

}  // namespace

void SceneLevelController::Awake() {
    CalculateCurrentLevelIndex();
}

void SceneLevelController::CalculateCurrentLevelIndex() {
    levelCount = Save::LevelSaveData::GetLevel();
    // With 3 scenes, counter 1 gives index 0 and counter 4 wraps to 0 again.
    _index = Mod(levelCount - 1, static_cast<int>(levels.size()));
}

void SceneLevelController::SetLevel(int lv) {
    Save::LevelSaveData::SetLevel(lv);
    levelCount = lv;
}

void SceneLevelController::IncreaseLevel() {
    ++_index;
    levelCount = Save::LevelSaveData::IncreaseLevel();
    _index = Mod(_index, static_cast<int>(levels.size()));
}

void SceneLevelController::DecreaseLevel() {
    _index = std::max(_index - 1, 0);
}

void SceneLevelController::PrepareNewLevel(std::function<void()> onFinishCallback) {
    if (levels.empty()) {
        Engine::Log::Error("SceneLevelController on '", gameObject->Path(), "': no level scenes to load");
        return;
    }
    Engine::World& world = GetWorld();
    if (_isLevel) {
        // Both events go out before _lastLevel is overwritten, while it still names the scene
        // being left.
        OnPreLevelDestroyed.Raise();
        OnLevelCompleted.Raise(_lastLevel);
        world.UnloadSceneAsync(_lastLevel);
    }
    _isLevel = true;
    _lastLevel = levels[static_cast<size_t>(Mod(_index, static_cast<int>(levels.size())))];
    OnLevelLoaded.Raise(_lastLevel);
    std::shared_ptr<Engine::AsyncOperation> load =
        world.LoadSceneAsync(_lastLevel, Engine::LoadSceneMode::Additive);
    if (onFinishCallback)
        load->completed = [callback = std::move(onFinishCallback)](Engine::AsyncOperation&) { callback(); };
}

}  // namespace Game
