#pragma once
// The six runner upgrades: their persisted levels, their values and their buttons in the main menu.
//
// Value of level L: u(L) = increasePercent * L / 100 * increaseExpo^(L - 1), u(0) = 0. The runner reads u
// through GetUpgradePercentage; `runnerUpgrade` is raised after every purchase.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "game/FlowContracts.h"
#include "game/GameTypes.h"

namespace Game {

class RunnerUpgradeButton;

/// The tuning of one upgrade type.
struct RunnerUpgradeDataContainer {
    /// The button caption.
    std::string displayName;
    /// The icon's name (a short glyph drawn on the button).
    std::string icon;
    glm::vec4 buttonColor{1.0f};
    float increasePercent = 0.0f;
    float increaseExpo = 1.0f;
    /// Gold price of each level; its length is the number of purchasable levels.
    std::vector<float> prices;
    /// The value at the current level, computed at run time.
    float currentUpgrade = 0.0f;

    /// u(level) of this curve.
    float ValueAt(int level) const;
};

/// The tuning of all upgrades ("Data/RunnerUpgradeData").
class RunnerUpgradeData {
public:
    std::map<RunnerUpgradeType, RunnerUpgradeDataContainer> runnerUpgradeData;

    /// Loads the table; a missing type gets an empty container (logged), bad entries are logged.
    static RunnerUpgradeData Load(std::string_view resourcePath = "Data/RunnerUpgradeData");
    /// Fills `count` prices start + (end - start) * curve(t), t = 0 .. 1; `whole` rounds half to even.
    static std::vector<float> BuildPrices(int count, float start, float end, float (*curve)(float),
                                          bool whole);
};

class RunnerUpgradeController : public RunnerUpgradeControllerBase {
public:
    using RunnerUpgradeType = Game::RunnerUpgradeType;

    /// One button per type, indexed by the type's number (entries may be empty).
    std::vector<Engine::Ref<RunnerUpgradeButton>> runnerUpgradeButtons;
    RunnerUpgradeData runnerUpgradeData;
    /// Resource read on Awake when `runnerUpgradeData` is empty.
    std::string dataPath = "Data/RunnerUpgradeData";

    /// Raised after every purchase with the type and increasePercent * newLevel / 100.
    static Engine::Event<RunnerUpgradeType, float> runnerUpgrade;

    void Awake() override;
    /// Sets up every button from the stored levels and binds their purchases (called once).
    void Init() override;
    /// The upgrade's current value u; 0 for a type outside the enumeration.
    float GetUpgradePercentage(RunnerUpgradeType type) const;
    /// The persisted level (key = the type's name, default 0).
    static int GetUpgradeLevel(RunnerUpgradeType type);
    static void SetUpgradeLevel(RunnerUpgradeType type, int level);
    /// Pays `price` gold (0 for a rewarded purchase), raises the level by one and raises runnerUpgrade.
    void Upgrade(RunnerUpgradeType type, float price);

    /// The controller reached through GameManager's gameplay controller, or nullptr.
    static RunnerUpgradeController* Find();
    /// Find()->GetUpgradePercentage(type), or 0 when there is no controller.
    static float Percentage(RunnerUpgradeType type);

private:
    void RefreshButton(RunnerUpgradeType type, int level);
    bool _initialised = false;
};

}  // namespace Game
