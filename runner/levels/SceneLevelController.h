#pragma once
// The level controller of games whose levels are separate scenes: the persisted counter picks a scene of
// `levels` in turn, and each preparation unloads the loaded level scene and loads the next additively.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/FlowContracts.h"

namespace Game {

class SceneLevelController : public SceneLevelControllerBase {
public:
    /// Raised before the loaded level scene is unloaded.
    static Engine::Event<> OnPreLevelDestroyed;
    /// Raised with the name of the level scene being left.
    static Engine::Event<std::string> OnLevelCompleted;
    /// Raised with the name of the level scene about to be loaded.
    static Engine::Event<std::string> OnLevelLoaded;

    // Serialised fields.
    /// The level scenes, in play order.
    std::vector<std::string> levels;

    /// The counter as of the last calculation or step.
    int levelCount = 0;

    /// Index into `levels` of the scene to load next.
    int Index() const { return _index; }

    /// levelCount = counter, index = (counter - 1) mod the number of scenes.
    void CalculateCurrentLevelIndex() override;
    /// Stores `lv` as the counter (the index is not changed).
    void SetLevel(int lv);
    /// Index + 1, counter + 1, index mod the number of scenes.
    void IncreaseLevel() override;
    /// Index - 1, not below 0; the counter is not changed.
    void DecreaseLevel() override;
    /// Unloads the loaded level scene (raising OnPreLevelDestroyed and OnLevelCompleted first), then
    /// raises OnLevelLoaded and loads `levels[index]`; `onFinishCallback` (may be empty) runs once it is
    /// loaded. With no scenes it logs and does nothing.
    void PrepareNewLevel(std::function<void()> onFinishCallback) override;

    /// True while a level scene is loaded (or loading), and its name.
    bool IsLevelLoaded() const { return _isLevel; }
    const std::string& LastLevel() const { return _lastLevel; }

    /// Computes the index from the stored counter.
    void Awake() override;

private:
    int _index = 0;
    bool _isLevel = false;
    std::string _lastLevel;
};

}  // namespace Game
