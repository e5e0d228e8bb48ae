// The daily missions on a headless main menu: the period's clearing and its timer, progress from won
// levels and earned gold, claiming through the real panel, the main reward, the table's loading and
// its translations, the feature switch and the console commands.

#include <gtest/gtest.h>

#include "tests/support/TestAds.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdObjects.h"
#include "daily/missions/DailyMission.h"
#include "daily/missions/DailyMissionItem.h"
#include "daily/missions/DailyMissionsController.h"
#include "daily/missions/DailyMissionsData.h"
#include "daily/missions/DailyMissionsObjects.h"
#include "engine/assets/Assets.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/GameSettingsHandler.h"
#include "game/GameplayController.h"
#include "game/PlayerPrefKeys.h"
#include "meta/CurrencyController.h"
#include "meta/CurrencyObjects.h"
#include "meta/CurrencySaveController.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiFixture.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/MenuObjects.h"

namespace {

using Daily::DailyMission;
using Daily::DailyMissionsController;
using Daily::DailyMissionsData;
using Game::PlayerPrefKeys;
using MissionType = DailyMission::MissionType;
using RewardType = DailyMission::MissionReward::RewardType;

// The title is made from the goal, so rows can be told apart by it. Type and goal also form the id
// under which progress is stored, such as "CompleteLevels5"; two missions with the same pair share
// their state.
DailyMission Mission(MissionType type, int goal,
                     DailyMission::MissionReward reward = {10, RewardType::Gold, ""}) {
    DailyMission m;
    m.missionType = type;
    m.amount = goal;
    m.title = "T" + std::to_string(goal);
    m.preDescription = "Pre";
    m.postDescription = "Post";
    m.reward = reward;
    return m;
}

// Three missions: two level goals and one gold goal; the main reward pays 25 gems.
std::shared_ptr<const DailyMissionsData> SmallTable() {
    // The ids that result are CompleteLevels2, CompleteLevels5 and EarnGold100. The period is not
    // set here, so the timer tests rest on the default of 20 hours.
    auto data = std::make_shared<DailyMissionsData>();
    data->mainReward = {25, RewardType::Gem, "Chest"};
    data->missions = {Mission(MissionType::CompleteLevels, 2, {60, RewardType::Gold, "Coin"}),
                      Mission(MissionType::CompleteLevels, 5, {9, RewardType::Gem, "Gem"}),
                      Mission(MissionType::EarnGold, 100, {300, RewardType::Gold, "Coin"})};
    return data;
}

// One GameCurrencyEarned event, with the fields in the order of its arguments; `count` is the
// number of icons flown, not the sum paid.
struct Earned {
    Game::CurrencyType type;
    glm::vec2 viewport;
    int count;
    int amount;
};

// Runs the missions inside a whole headless game, so progress can come from won levels and from
// currency. The mission clock stands still until a test moves it, while Advance runs the frames.
// Mission state lives in the preferences and not in the table. Most tests therefore call Tick
// first: a new player's first tick clears everything, and progress made before it would be lost.
class DailyMissionsTest : public UiTest::UiFixture {
protected:
    // A test that calls Boot itself replaces this scene with a second one, so it must not keep
    // references taken from the first.
    void SetUp() override { Boot(); }

    /// A fresh game in the menu with the daily missions of `data` (the shipped table when null).
    /// `seed` writes preferences before the missions see a tick.
    void Boot(std::shared_ptr<const DailyMissionsData> data = SmallTable(),
              const Game::FlowSceneOptions& flowOptions = {}, const std::function<void()>& seed = {}) {
        Build(flowOptions);
        TavlinSDK::BuildAdObjects(*world, {.data = TestSupport::TestAdData()});
        menus = UI::BuildMenuObjects(*world, ui);
        currency = Meta::BuildCurrencyObjects(*world, ui.uiManager);
        Engine::GameObject* handlerObject = world->CreateGameObject("GameSettingsHandler");
        // Inactive while it is put together: the handler applies its switches on activation, and
        // by then it needs both its settings and the mission objects registered below.
        handlerObject->SetActive(false);
        handler = handlerObject->AddComponent<Game::GameSettingsHandler>();
        // Shares the flow's settings, so a switch passed in through `flowOptions` also reaches the
        // handler.
        handler->gameSettings = Manager().gameSettings;
        missions = Daily::BuildDailyMissionsObjects(*world, ui, menus, *handler, std::move(data));
        handlerObject->SetActive(true);
        ASSERT_NE(missions.controller, nullptr);
        start = Game::Dates::Now();
        // Pins the clock to one moment, so times left can be compared to the second. Frames run by
        // Advance do not move it.
        Controller().clock.Set(start);
        // Boot can run twice in one test, so payments recorded during the first run are dropped.
        earned.clear();
        Game::EventManager::GameCurrencyEarned.Subscribe(
            [this](Game::CurrencyType t, glm::vec2 v, int c, int a) {
                earned.push_back({t, v, c, a});
            },
            nullptr);
        // Has to sit between building and opening: seeds may use Missions(), which needs the
        // controller, and they must be stored before the menu's first tick clears them.
        if (seed) seed();
        Manager().ShowLoading();
        Manager().OpenMenu();
        // Long enough for the menu to open but short of its one-second tick, so no clearing has
        // run when Boot returns.
        Advance(0.1);
    }

    DailyMissionsController& Controller() { return *missions.controller; }
    // The table is read-only. Progress can still be set through these const missions, because
    // their setters write to the preferences and not to the object.
    const std::vector<DailyMission>& Missions() { return Controller().missionsData->missions; }
    // The rows follow the order of the table, so Row(i) shows Missions()[i]. An index out of range
    // throws instead of reading past the end.
    Daily::DailyMissionItem& Row(int i) { return *Controller().missionItems.at(i).Get(); }

    /// One tick of the main menu, as it raises it once a second.
    void Tick() { menus.mainMenu->onMainMenuUpdatePerSecond.Raise(); }

    /// Wins one runner level through the flow and returns to the menu.
    void WinLevel() {
        // The result counts when the gameplay finishes; the return to the menu brings back the
        // scene in which the panel and its ticks live.
        Manager().StartGameplay();
        flow.gameplayController->FinishGameplay(true, 0.0f);
        Advance(0.1);
        Manager().ReturnMenu();
        Advance(0.1);
    }

    // Needs every parent to be active too, so it is false while the panel is closed. Visible below
    // looks at the object's own switch alone and also works on a closed panel.
    static bool Shown(const Engine::Component* c) { return c && c->gameObject->ActiveInHierarchy(); }
    static bool Visible(const Engine::Component* c) { return c && c->gameObject->ActiveSelf(); }

    std::string PanelTime() { return Controller().timeRemainingText->text; }
    std::string ButtonTime() { return Controller().dailyMissionsButtonText->text; }

    UI::MenuObjects menus;
    Meta::CurrencyObjects currency;
    Game::GameSettingsHandler* handler = nullptr;
    Daily::DailyMissionsObjects missions;
    // The moment the clock was pinned to in Boot; after the first Tick it is also the start of the
    // running period.
    Game::DateTime start;
    std::vector<Earned> earned;
};

// ---------------------------------------------------------------- period and timer

TEST_F(DailyMissionsTest, FirstTickOfANewPlayerClearsEverythingAndStartsTheFullPeriod) {
    Boot(SmallTable(), {}, [this] {
        // Left-overs of an earlier period the player never cleared.
        Missions()[0].SetCompletionPercent(1.0f);
        // The id of the second mission. Together with the lines around it, this seeds each kind of
        // stored state that a clearing has to wipe: progress, a claimed mission and the claimed
        // main reward.
        PlayerPrefKeys::SetMissionCompleted("CompleteLevels5", true);
        PlayerPrefKeys::SetMainMissionRewardClaimed(true);
    });
    // Proves that the seeded progress was drawn before the clearing, so the redrawn row further
    // down is a real change.
    ASSERT_TRUE(Visible(Row(0).claimButton.Get()));
    int resets = 0;
    DailyMissionsController::OnDailyMissionsReset.Subscribe([&resets] { ++resets; }, nullptr);
    // With the 0.1 seconds from Boot this passes one menu tick. Tick() is not used, so the test
    // also covers the link from the menu to the controller.
    Advance(1.5);  // the running menu's own tick

    EXPECT_EQ(resets, 1);
    EXPECT_FLOAT_EQ(Missions()[0].completionPercent(), 0.0f);
    EXPECT_FALSE(Missions()[1].missionCompleted());
    EXPECT_FALSE(PlayerPrefKeys::GetMainMissionRewardClaimed());
    // The period starts at the clock's time and not at the time of the frames, so it equals
    // `start` exactly.
    EXPECT_EQ(PlayerPrefKeys::GetLastDailyMissionsResetDate(), start);
    EXPECT_EQ(PanelTime(), "20h 0m");
    EXPECT_EQ(ButtonTime(), "20h 0m");
    EXPECT_FALSE(Visible(Row(0).claimButton.Get())) << "the cleared row is redrawn";
    EXPECT_TRUE(Visible(Row(0).completionSlider.Get()));

    // About three more ticks with the clock standing still.
    Advance(3.0);
    EXPECT_EQ(resets, 1) << "nothing more is cleared within the period";
}

TEST_F(DailyMissionsTest, TimerTextFollowsTheClockAndClearsOnlyOnceThePeriodHasPassed) {
    Tick();  // the first clearing, at `start`
    int resets = 0;
    DailyMissionsController::OnDailyMissionsReset.Subscribe([&resets] { ++resets; }, nullptr);
    // 72000 seconds, the default period.
    const double period = 20.0 * 3600.0;
    struct Case {
        double secondsAfterStart;
        const char* text;
        int resets;
    };
    // Each offset is written as the period less the time that should be left: the first leaves 3h
    // 5m 40s, and the seconds are dropped. With exactly 0 seconds left nothing is cleared yet; one
    // second later it is. That last case must stay last, because it starts a new period that the
    // others are not measured from.
    for (const Case& c : std::vector<Case>{{period - (3 * 3600 + 5 * 60 + 40), "3h 5m", 0},
                                           {period - 3600, "1h 0m", 0},
                                           {period - 3599, "59m 59s", 0},
                                           {period - 30, "0m 30s", 0},
                                           {period, "0m 0s", 0},
                                           {-3600, "21h 0m", 0},  // the clock set back delays the clearing
                                           {period + 1, "20h 0m", 1}}) {
        SCOPED_TRACE(c.text);
        // Back to `start` each time, so the offsets do not add up. The count of resets does carry
        // over from case to case.
        Controller().clock.Set(start);
        Controller().clock.Advance(c.secondsAfterStart);
        Tick();
        EXPECT_EQ(PanelTime(), c.text);
        EXPECT_EQ(ButtonTime(), c.text);
        EXPECT_EQ(resets, c.resets);
    }
    // The clearing took the clock's own time as the new start, so the full 72000 seconds are left
    // and the one second of delay is not taken off.
    EXPECT_EQ(Controller().SecondsUntilReset(), static_cast<int64_t>(period)) << "the new period started";
}

TEST(DailyMissionsFormat, TimeLeftText) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // Covers the change of format at 3600 seconds and a time longer than two days: 49 * 3600 + 61
    // stays 49 hours, with no days, and its last second is dropped.
    for (const Case& c : std::vector<Case>{{0, "0m 0s"},
                                           {30, "0m 30s"},
                                           {59 * 60 + 59, "59m 59s"},
                                           {3600, "1h 0m"},
                                           {3 * 3600 + 5 * 60 + 40, "3h 5m"},
                                           {20 * 3600, "20h 0m"},
                                           {49 * 3600 + 61, "49h 1m"}})
        EXPECT_EQ(DailyMissionsController::FormatTimeLeft(c.seconds), c.text) << c.seconds;
}

// ---------------------------------------------------------------- progress

TEST_F(DailyMissionsTest, ProgressAddsUnitsTowardsTheGoalWithinZeroAndOne) {
    Tick();
    // A copy is enough, since it reads and writes the same stored state as the mission in the
    // table.
    const DailyMission goal5 = Missions()[1];  // CompleteLevels5
    struct Case {
        float from;
        int units;
        float to;
    };
    // One unit is a fifth of the goal, so 0.4 becomes 0.6. Ten units would give 2.4 and stop at 1,
    // and minus five would give -0.6 and stop at 0.
    for (const Case& c :
         std::vector<Case>{{0.4f, 1, 0.6f}, {0.4f, 10, 1.0f}, {0.4f, -5, 0.0f}, {1.0f, 1, 1.0f}}) {
        SCOPED_TRACE(c.units);
        goal5.SetCompletionPercent(c.from);
        goal5.AddProgress(c.units);
        EXPECT_NEAR(goal5.completionPercent(), c.to, 1e-5f);
    }

    // A goal of 0 has no units: a positive amount completes it.
    const DailyMission percentOnly = Mission(MissionType::EarnGold, 0);
    percentOnly.AddProgress(3);
    EXPECT_FLOAT_EQ(percentOnly.completionPercent(), 1.0f);
}

TEST_F(DailyMissionsTest, StoredStateChangesAreAnnouncedOnceAndSharedByEqualMissions) {
    Tick();
    std::vector<std::string> updates;
    DailyMission::OnMissionDataUpdated.Subscribe([&updates](const std::string& id) { updates.push_back(id); },
                                                 nullptr);
    // Neither of these two is in the table, but both have the id of Missions()[1], which is why
    // row 1 reacts to them. The twin differs only in its reward, which is not part of the id.
    const DailyMission a = Mission(MissionType::CompleteLevels, 5);
    const DailyMission twin = Mission(MissionType::CompleteLevels, 5, {1, RewardType::Gem, ""});
    a.SetCompletionPercent(0.5f);
    a.SetCompletionPercent(0.5f);
    a.SetCompletionPercent(0.50005f);  // within the tolerance
    // Three calls, one announcement: the second sets the same value, and the third differs by just
    // 0.00005.
    EXPECT_EQ(updates, std::vector<std::string>{"CompleteLevels5"});
    EXPECT_FLOAT_EQ(twin.completionPercent(), 0.5f) << "same type and goal: one stored state";
    EXPECT_EQ(Row(1).descriptionText->text, "Pre 5 Post") << "the row of that mission is redrawn";
}

TEST_F(DailyMissionsTest, WonLevelsAndGainedGoldProgressTheirMissions) {
    Tick();
    std::vector<MissionType> progressed;
    DailyMissionsController::OnMissionProgress.Subscribe(
        [&progressed](MissionType t) { progressed.push_back(t); }, nullptr);
    WinLevel();
    EXPECT_FLOAT_EQ(Missions()[0].completionPercent(), 0.5f);
    EXPECT_FLOAT_EQ(Missions()[1].completionPercent(), 0.2f);
    // Two missions moved, but the event is raised once for the type and not once for each mission.
    EXPECT_EQ(progressed, std::vector<MissionType>{MissionType::CompleteLevels});

    // A failed level counts nothing.
    Manager().StartGameplay();
    // Same path as a won level with the result set to false, so the unchanged 0.5 below comes from
    // the result alone.
    flow.gameplayController->FinishGameplay(false, 0.0f);
    Advance(0.1);
    Manager().ReturnMenu();
    Advance(0.1);
    EXPECT_FLOAT_EQ(Missions()[0].completionPercent(), 0.5f);

    // Gold gained at once (the finish reward) and halves carried over; spending counts nothing.
    Casual::Scripts::CurrencyController& gold = *currency.gold;
    // The loose halves must be kept between calls: 30.5 + 9.5 makes 40 of 100. Cutting each gain
    // to whole units would give 39, outside the tolerance below.
    gold.AddCurrencyNoAnim(30.5f);
    gold.AddCurrencyNoAnim(-20.0f);
    gold.AddCurrencyNoAnim(9.5f);
    EXPECT_NEAR(Missions()[2].completionPercent(), 0.40f, 1e-5f);
    // A paid reward counts when it is stored, at the claim (its icons only show it).
    Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gold, {0.5f, 0.5f}, 5, 20);
    EXPECT_NEAR(Missions()[2].completionPercent(), 0.60f, 1e-5f);
    // Gives the icons time to arrive; if their arrival counted as well, this would read 0.80.
    Advance(2.0);
    EXPECT_NEAR(Missions()[2].completionPercent(), 0.60f, 1e-5f);
    // Gems are not gold.
    Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gem, {0.5f, 0.5f}, 5, 50);
    Advance(2.0);
    EXPECT_NEAR(Missions()[2].completionPercent(), 0.60f, 1e-5f);
}

TEST_F(DailyMissionsTest, ProgressOfATypeNoMissionHasRaisesNothing) {
    auto data = std::make_shared<DailyMissionsData>();
    data->missions = {Mission(MissionType::CompleteLevels, 2)};
    Boot(data);
    int progressed = 0;
    DailyMissionsController::OnMissionProgress.Subscribe([&progressed](MissionType) { ++progressed; },
                                                         nullptr);
    Controller().ProgressOnMission(MissionType::EarnGold, 50);
    // The argument's type matters: an int is a number of units, a float is a share of the goal.
    // Neither form may raise the event when no mission has the type.
    Controller().ProgressOnMission(MissionType::EarnGold, 0.5f);
    EXPECT_EQ(progressed, 0);
    // Half of the goal, giving 0.5. Read as units it would be half a level of two and give 0.25.
    Controller().ProgressOnMission(MissionType::CompleteLevels, 0.5f);
    EXPECT_EQ(progressed, 1);
    EXPECT_FLOAT_EQ(Missions()[0].completionPercent(), 0.5f);
}

// ---------------------------------------------------------------- claiming through the panel

TEST_F(DailyMissionsTest, MenuButtonOpensThePanelWhereACompletedMissionIsClaimedOnce) {
    // Gets the new player's clearing out of the way, or a later menu tick would wipe the levels
    // won below.
    Tick();
    Engine::UI::Button& open = *missions.button;
    EXPECT_TRUE(open.interactable);
    EXPECT_FALSE(Controller().IsShown());
    Tap(open);
    ASSERT_TRUE(Controller().IsShown());
    // Held through the whole test: the row is redrawn in place when its mission changes, not
    // created anew.
    Daily::DailyMissionItem& row = Row(0);
    EXPECT_EQ(row.titleText->text, "T2");
    EXPECT_EQ(row.descriptionText->text, "Pre 2 Post");
    EXPECT_EQ(row.rewardAmountText->text, "60");
    EXPECT_FALSE(Shown(row.claimButton.Get()));

    // The panel is closed before the levels are played, and opened again to show that it picks up
    // progress made in the meantime.
    Tap(*Controller().closeButton);
    EXPECT_FALSE(Controller().IsShown());
    // Two wins for a goal of two levels.
    WinLevel();
    WinLevel();
    Tap(open);
    ASSERT_TRUE(Controller().IsShown());
    EXPECT_EQ(row.descriptionText->text, "Mission Completed");
    EXPECT_FALSE(Shown(row.completionSlider.Get()));
    ASSERT_TRUE(Shown(row.claimButton.Get()));
    Tap(*row.claimButton);
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0].type, Game::CurrencyType::Gold);
    EXPECT_EQ(earned[0].viewport, glm::vec2(0.5f, 0.5f));
    // A third of the amount: 60 / 3.
    EXPECT_EQ(earned[0].count, 20);
    EXPECT_EQ(earned[0].amount, 60);
    EXPECT_TRUE(Missions()[0].missionCompleted());
    EXPECT_FALSE(Shown(row.claimButton.Get()));
    EXPECT_TRUE(Shown(row.claimedImage.Get()));
    EXPECT_EQ(row.BGImage->color, row.deactiveColor);

    // Goes past the hidden button, so the refusal has to come from the stored claim.
    row.ClaimReward();  // a second claim (a stale tap) pays nothing
    EXPECT_EQ(earned.size(), 1u);
    Advance(2.0);
    // Exactly the one reward: the second claim added nothing, and neither did the two won levels.
    EXPECT_FLOAT_EQ(Casual::Scripts::CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold),
                    60.0f);
}

TEST(DailyMissionsReward, IconsFlownForAnAmount) {
    struct Case {
        int amount;
        int icons;
    };
    // A third of the amount in whole numbers, held between 5 and 30: 17 / 3 is 5, 18 / 3 is 6, 90
    // / 3 is 30, and 300 / 3 is 100 and is cut to 30. Even an amount of 0 flies 5.
    for (const Case& c : std::vector<Case>{{0, 5}, {10, 5}, {17, 5}, {18, 6}, {60, 20}, {90, 30}, {300, 30}})
        EXPECT_EQ(DailyMission::MissionReward::IconCount(c.amount), c.icons) << c.amount;
}

TEST_F(DailyMissionsTest, RewardsPayTheirCurrencyAndAnUnknownTypePaysNothing) {
    DailyMission::MissionReward{9, RewardType::Gem, ""}.Pay();
    DailyMission::MissionReward{300, RewardType::Gold, ""}.Pay();
    // A value outside the enum raises no event, so the list below holds two entries and not three.
    DailyMission::MissionReward{50, static_cast<RewardType>(7), ""}.Pay();
    ASSERT_EQ(earned.size(), 2u);
    EXPECT_EQ(earned[0].type, Game::CurrencyType::Gem);
    EXPECT_EQ(earned[0].count, 5);
    EXPECT_EQ(earned[1].type, Game::CurrencyType::Gold);
    EXPECT_EQ(earned[1].count, 30);
}

TEST_F(DailyMissionsTest, MainRewardUnlocksWhenEveryMissionIsClaimedAndPaysOnce) {
    Tick();
    Engine::UI::Button& claimMain = *Controller().mainRewardClaimButton;
    EXPECT_EQ(Controller().mainRewardAmountText->text, "25");
    for (int i = 0; i < 2; ++i) {
        // Completes the mission without playing, then claims it on the row directly; the panel
        // stays closed, hence Visible in the checks below.
        Missions()[i].SetCompletionPercent(1.0f);
        Row(i).ClaimReward();
    }
    // Two of three missions claimed. The main reward needs all three, so its button stays hidden.
    EXPECT_NEAR(Controller().mainRewardSlider->value, 2.0f / 3.0f, 1e-5f);
    EXPECT_FALSE(Visible(&claimMain));
    EXPECT_FALSE(Controller().IsMainRewardClaimable());

    // An int, so these are 100 units of gold, the whole goal of the third mission. No gold is
    // actually paid.
    Controller().ProgressOnMission(MissionType::EarnGold, 100);
    Row(2).ClaimReward();
    EXPECT_FLOAT_EQ(Controller().mainRewardSlider->value, 1.0f);
    Tap(*missions.button);
    ASSERT_TRUE(Shown(&claimMain));
    // Drops the three payments of the rows, so only the main reward is counted next.
    earned.clear();
    Tap(claimMain);
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0].type, Game::CurrencyType::Gem);
    EXPECT_EQ(earned[0].amount, 25);
    // 25 / 3 in whole numbers.
    EXPECT_EQ(earned[0].count, 8);
    EXPECT_TRUE(PlayerPrefKeys::GetMainMissionRewardClaimed());
    EXPECT_FALSE(Visible(&claimMain));
    EXPECT_TRUE(Visible(Controller().mainRewardClaimedImage.Get()));
    EXPECT_EQ(Controller().mainRewardBG->color, Controller().mainRewardDeactiveColor);

    // The next period starts over.
    Controller().clock.Advance(20.0 * 3600.0 + 1.0);
    Tick();
    EXPECT_FALSE(Visible(Controller().mainRewardClaimedImage.Get()));
    EXPECT_FLOAT_EQ(Controller().mainRewardSlider->value, 0.0f);
    EXPECT_EQ(Controller().mainRewardBG->color, Controller().mainRewardActiveColor);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Shown(Row(i).claimedImage.Get())) << i;
}

// ---------------------------------------------------------------- table, translations, switch, console

TEST_F(DailyMissionsTest, ShippedTableLoadsCleanlyAndEveryTermHasBothLanguages) {
    // Set up before the load, because the loader logs a line for what it repairs; no lines means
    // the shipped table needed no repair.
    Engine::LogCapture log;
    const std::shared_ptr<const DailyMissionsData> data = DailyMissionsData::Load(*world);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    ASSERT_FALSE(data->missions.empty());
    EXPECT_FLOAT_EQ(data->hoursBetweenDailyMissionsResets, 20.0f);

    // The fixed labels of the panel and the button; the terms of the missions themselves are added
    // from the table, so a new mission is covered without a change here.
    std::vector<std::string> terms = {"Mission Completed",           "Claim",
                                      "DailyMissions.Title",         "DailyMissions.Button",
                                      "DailyMissions.NewMissionsIn", "DailyMissions.MainReward"};
    for (const DailyMission& m : data->missions)
        for (const std::string& term : {m.title, m.preDescription, m.postDescription})
            terms.push_back(term);
    Engine::Localization& localization = world->Get<Engine::Localization>();
    for (const char* language : {"English", "German"}) {
        localization.SetCurrentLanguage(language);
        for (const std::string& term : terms) {
            const std::optional<std::string> text = localization.Translate(term);
            // A missing term and an empty translation both fail, and the message names the
            // language and the term.
            EXPECT_TRUE(text && !text->empty()) << language << ": " << term;
        }
    }
}

TEST_F(DailyMissionsTest, RowsAndLabelsFollowTheLanguage) {
    Boot(nullptr);  // the shipped table
    Tick();
    Engine::Localization& localization = world->Get<Engine::Localization>();
    // No Tick follows: the change of language itself has to redraw the rows and labels.
    localization.SetCurrentLanguage("German");
    EXPECT_EQ(Row(0).titleText->text, localization.Text(Missions()[0].title));
    // The translated text before the goal, the goal and the text after it, joined by spaces. It
    // rests on the first mission of the shipped table having a goal of 3.
    EXPECT_EQ(Row(0).descriptionText->text, "Schaffe 3 Level");
    // The label is looked up by its name below the button, so renaming that child breaks this
    // test.
    Engine::Transform* label = missions.button->transform->Find("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject->GetComponent<Engine::UI::Text>()->text, "MISSIONEN");
    // Switching back shows that the rows follow each change and not just the first one.
    localization.SetCurrentLanguage("English");
    EXPECT_EQ(Row(0).descriptionText->text, "Complete 3 levels");
}

TEST_F(DailyMissionsTest, BadTableEntriesAreRepairedOneByOneAndAMissingTableFallsBack) {
    const TestSupport::TempDir temp("missions");
    const std::filesystem::path& root = temp.Root();
    std::filesystem::create_directories(root / "Data");
    // One table with a different fault in nearly every place: negative hours, an unknown icon, an
    // unknown mission type, negative amounts and an entry that is a plain number. The first
    // mission is valid and gives its reward type as a number, which is accepted beside the names.
    std::ofstream(root / "Data" / "Missions.json") << R"({
        "hoursBetweenDailyMissionsResets": -4,
        "mainReward": {"amount": 30, "type": "Gem", "sprite": "Crown"},
        "missions": [
            {"missionType": "EarnGold", "amount": 500, "title": "A", "reward": {"amount": 7, "type": 0}},
            {"missionType": "Dance", "amount": 2, "title": "B"},
            {"missionType": 0, "amount": -3, "title": "C", "reward": {"amount": -1, "type": "Gold"}},
            12
        ]})";
    // Cut off in the middle, so it cannot be parsed at all and there is nothing to repair entry by
    // entry.
    std::ofstream(root / "Data" / "Broken.json") << "{ \"missions\": [ ";
    Engine::Assets& assets = world->Get<Engine::Assets>();
    // From here on tables are read from the temporary folder. The paths passed to Load leave out
    // the .json ending.
    assets.SetRoot(root);

    Engine::LogCapture log;
    const std::shared_ptr<const DailyMissionsData> data = DailyMissionsData::Load(*world, "Data/Missions");
    EXPECT_FLOAT_EQ(data->hoursBetweenDailyMissionsResets, 20.0f);
    EXPECT_TRUE(data->mainReward.sprite.empty()) << "an unknown icon shows the currency's own";
    EXPECT_EQ(data->mainReward.amount, 30);
    ASSERT_EQ(data->missions.size(), 3u) << "the entry that is not an object is left out";
    // The name of the type followed by the goal.
    EXPECT_EQ(data->missions[0].id(), "EarnGold500");
    // The number 0 in the file stands for Gem.
    EXPECT_EQ(data->missions[0].reward.type, RewardType::Gem);
    EXPECT_EQ(data->missions[1].missionType, MissionType::CompleteLevels) << "a bad name keeps the default";
    EXPECT_EQ(data->missions[1].title, "B") << "the other fields of that entry are kept";
    // Negative amounts are raised to 0, for the goal and for the reward alike.
    EXPECT_EQ(data->missions[2].amount, 0);
    EXPECT_EQ(data->missions[2].reward.amount, 0);
    // Each fault has to be logged with the field, the value or the position it was found at.
    // Positions count from 0, so the plain number is missions[3].
    for (const char* what :
         {"hoursBetweenDailyMissionsResets", "Crown", "missions[1]", "Dance", "missions[2]", "missions[3]"})
        EXPECT_TRUE(log.Contains(what)) << what;

    // Drops the lines of the first load, so the "built-in" message can only come from the second.
    log.Clear();
    const std::shared_ptr<const DailyMissionsData> fallback = DailyMissionsData::Load(*world, "Data/Broken");
    EXPECT_EQ(fallback->missions.size(), DailyMissionsData::BuiltIn().missions.size());
    EXPECT_TRUE(log.Contains("built-in"));
}

TEST_F(DailyMissionsTest, SwitchedOffTheButtonAndThePanelAreTakenOut) {
    auto settings = std::make_shared<Game::GameSettings>();
    // This switch governs the missions: the handler keeps the panel and the button in its
    // dailyReward and dailyRewardButton slots.
    settings->isDailyRewardActive = false;
    Game::FlowSceneOptions options;
    options.settings = settings;
    // The settings travel through the options into the flow, and Boot hands them to the handler
    // before activating it.
    Boot(SmallTable(), options);
    EXPECT_EQ(handler->dailyReward.Get(), Controller().gameObject);
    EXPECT_EQ(handler->dailyRewardButton.Get(), missions.button->gameObject);
    // Checked on the object itself, because a closed menu or panel could hide it through a parent
    // as well.
    EXPECT_FALSE(missions.button->gameObject->ActiveSelf());
    EXPECT_FALSE(Controller().gameObject->ActiveSelf());
}

TEST_F(DailyMissionsTest, ConsoleShowsProgressSkipsTheClockAndAddsProgress) {
    Engine::Console& console = world->Get<Engine::Console>();
    Tick();
    nlohmann::json status = console.ExecuteJson("missions progress CompleteLevels 1");
    ASSERT_TRUE(status["ok"]) << status.dump();
    // One unit on the goal of two levels gives 0.5. Without the Tick above, the period would not
    // have started at its full 20 hours.
    EXPECT_EQ(status["missions"][0]["id"], "CompleteLevels2");
    EXPECT_DOUBLE_EQ(status["missions"][0]["progress"].get<double>(), 0.5);
    EXPECT_EQ(status["timeLeft"], "20h 0m");

    // 72000 - 71990 leaves 10 seconds. The answer already shows the moved clock, with no Tick in
    // between.
    status = console.ExecuteJson("missions skip 71990");
    EXPECT_EQ(status["timeLeft"], "0m 10s");
    EXPECT_EQ(status["secondsLeft"], 10);
    // One second past the end. The command has to run the clearing itself, since no menu tick
    // comes before the answer is read.
    status = console.ExecuteJson("missions skip 11");
    EXPECT_EQ(status["timeLeft"], "20h 0m");
    EXPECT_DOUBLE_EQ(status["missions"][0]["progress"].get<double>(), 0.0) << "the period's clearing ran";

    // A skip that is not a number, an unknown mission type, a fraction where whole units are
    // wanted, and an unknown subcommand. Each must answer with ok false and an error text.
    for (const char* bad : {"missions skip soon", "missions progress Dance 1",
                            "missions progress EarnGold 1.5", "missions extra"}) {
        const nlohmann::json answer = console.ExecuteJson(bad);
        EXPECT_FALSE(answer["ok"]) << bad;
        EXPECT_TRUE(answer["error"].is_string()) << bad;
    }
    EXPECT_EQ(console.ExecuteJson("missions")["timeLeft"], "20h 0m") << "failed commands change nothing";
}

}  // namespace
