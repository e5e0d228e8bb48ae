#pragma once
// The daily missions panel of the main menu: lists the missions of the table, pays their rewards and
// the main reward for claiming all of them, and clears every mission once a period (20 h by default)
// has passed since the last clearing. The panel and the menu button show the time left.
//
// The clearing check runs on the main menu's once-a-second tick only, so a clearing that fell due
// while the menu was not running happens at its next tick. Before the first clearing has been stored
// the last one reads as three days ago, so a new player's missions are cleared at the first tick and
// the timer then starts from the full period. Time is read through `clock` (device time by default):
// setting the device clock forward brings the clearing closer, setting it back delays it.
//
// Progress comes from two places while the controller lives (shown or not): every won runner level
// (GameplayFinished with success) adds one unit to the CompleteLevels missions, and every rise of the
// stored gold (CurrencySaveController::OnCurrencyChanged: the finish reward, paid rewards when their
// icons land, any other earn) adds the gold gained to the EarnGold missions, in whole units with the
// fraction carried to the next rise. A unit smaller than 1/10000 of a goal is below the progress
// tolerance and is dropped, so goals stay well under 10000 times the smallest earn.

#include <functional>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "daily/missions/DailyMission.h"
#include "daily/missions/DailyMissionsData.h"
#include "daily/missions/MissionClock.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/UIPanel.h"

namespace Engine {
class Transform;
}
namespace Engine::UI {
class Button;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace Engine::UI
namespace UI {
class MainMenu;
}

namespace Daily {

class DailyMissionItem;

class DailyMissionsController : public ::UI::UIPanel {
public:
    using MissionType = DailyMission::MissionType;
    /// Builds one list row under the given parent and returns its item (not yet given a mission).
    using ItemTemplate = std::function<DailyMissionItem*(Engine::Transform& parent)>;

    /// The menu whose once-a-second tick runs the clearing check.
    Engine::Ref<::UI::MainMenu> mainMenu;
    /// The table: period, main reward, missions, colours.
    std::shared_ptr<const DailyMissionsData> missionsData;
    /// The list's container; everything under it is replaced by the rows at creation.
    Engine::Ref<Engine::UI::RectTransform> contentParent;
    /// Makes one row.
    ItemTemplate dailyMissionItemPrefab;
    /// The menu button that opens the panel.
    Engine::Ref<Engine::UI::Button> dailyMissionsButton;
    Engine::Ref<Engine::UI::Button> closeButton;
    /// The time left, on the panel.
    Engine::Ref<Engine::UI::Text> timeRemainingText;
    /// The time left, on the menu button.
    Engine::Ref<Engine::UI::Text> dailyMissionsButtonText;
    Engine::Ref<Engine::UI::Button> mainRewardClaimButton;
    Engine::Ref<Engine::UI::Slider> mainRewardSlider;
    Engine::Ref<Engine::UI::Image> mainRewardImage;
    /// Shown once the main reward is claimed.
    Engine::Ref<Engine::UI::Image> mainRewardClaimedImage;
    Engine::Ref<Engine::UI::Image> mainRewardBG;
    Engine::Ref<Engine::UI::Text> mainRewardAmountText;
    glm::vec4 mainRewardActiveColor{0.96f, 0.72f, 0.18f, 1.0f};
    glm::vec4 mainRewardDeactiveColor{0.62f, 0.66f, 0.67f, 1.0f};
    /// The rows made at creation, in list order.
    std::vector<Engine::Ref<DailyMissionItem>> missionItems;
    /// The time the clearing check reads (see MissionClock).
    MissionClock clock;

    /// Raised with the type after ProgressOnMission changed missions of that type. Reset with the World.
    static Engine::Event<MissionType> OnMissionProgress;
    /// Raised after every mission was cleared. Reset with the World.
    static Engine::Event<> OnDailyMissionsReset;

    /// Adds `amount` units of progress to every mission of `type`; nothing (no event) when none has it.
    void ProgressOnMission(MissionType type, int amount);
    /// Sets the progress of every mission of `type` to `percent`; nothing when none has it.
    void ProgressOnMission(MissionType type, float percent);
    /// Pays the main reward, stores its claim and redraws it.
    void ClaimMainReward();
    /// True when every mission is claimed and the main reward is not.
    bool IsMainRewardClaimable() const;
    /// Claimed missions / missions (0 without missions).
    float MainRewardFraction() const;
    /// Redraws the main reward from the stored claims.
    void UpdateMainReward();

    /// The clearing check of the tick: clears every mission when the period has passed, then shows the
    /// time left on the panel and on the menu button.
    void CheckDailyMissionsReset();
    /// Clears every mission and the main reward now, stores the clock's time as the last clearing and
    /// raises OnDailyMissionsReset.
    void ResetDailyMissions();
    /// Whole seconds from the clock's time to the next clearing (negative when it is due).
    int64_t SecondsUntilReset() const;
    /// The period between clearings in seconds.
    double PeriodSeconds() const;
    /// "3h 5m" from one hour up, else "0m 30s".
    static std::string FormatTimeLeft(int64_t seconds);

    void Awake() override;
    void OnDestroy() override;

private:
    void ShowTimeLeft(int64_t seconds);
    void OnGameplayFinished(bool success);
    void OnCurrencyChanged(Game::CurrencyType type, double amount);

    double _knownGold = 0.0;
    double _goldCarried = 0.0;
};

}  // namespace Daily
