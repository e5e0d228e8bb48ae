#pragma once
// The level controller that tests of the flow and of the features around it run on, where the runner's
// own controller (which builds roads) is not wanted: it follows the remote level order with the
// persisted counter as the runner's does (the ordered ids first, then, with random play on, uniform
// draws from the repeating ids, or the order again), and names the level to play. It builds no road:
// PrepareNewLevel only makes the chosen id the active one. BuildTestFlow wires it into the flow.

#include <optional>
#include <string_view>
#include <vector>

#include "game/FlowContracts.h"
#include "game/LevelList.h"
#include "game/MainSceneFlow.h"

namespace TestSupport {

class LevelOrderController : public Game::LevelControllerBase {
public:
    /// After the ordered ids, draw from the repeating ids; when false the order repeats.
    bool isRandomActive = false;
    /// Id of the active level; -1 before the first PrepareNewLevel.
    int currentLevelID = -1;
    /// The level counter as of the last calculation.
    int levelCount = 0;

    /// Parses the remote id lists and recomputes the current index (the argument is ignored).
    void PrepareLevels(bool ignored);
    /// Appends the ids of a comma-separated list to `list`; pieces that are not integers are skipped.
    static void ParseLevels(std::string_view rawLevels, std::vector<int>& list);

    void CalculateCurrentLevelIndex() override;
    void PrepareNewLevel() override;
    void IncreaseLevel(bool retry) override;
    void DecreaseLevel() override;
    std::optional<int> ActiveLevelId() const override;

    /// The parsed ordered ids and repeating ids.
    const std::vector<int>& OrderedLevelIds() const { return _levelOrderID; }
    const std::vector<int>& RepeatingLevelIds() const { return _repeatingLevelsID; }
    /// Index into the ordered ids, or into the repeating ids while random.
    int CurrentLevelIndex() const { return _position.index; }

    void Awake() override;

private:
    Game::LevelOrderSizes Sizes() const;
    int IdAtCurrentIndex() const;

    std::vector<int> _levelOrderID;
    std::vector<int> _repeatingLevelsID;
    Game::LevelOrderPosition _position;
    bool _built = false;
};

/// The flow's objects (Game::BuildFlowObjects) with a LevelOrderController on "LevelController" as the
/// gameplay controller's level controller.
Game::FlowObjects BuildTestFlow(Engine::World& world, const Game::FlowSceneOptions& options = {});

}  // namespace TestSupport
