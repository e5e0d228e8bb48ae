// The game-state walk, the fade path, the connection retry and the arcade and restoration tests.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/Haptics.h"
#include "engine/services/Reachability.h"
#include "engine/services/ServiceRecords.h"
#include "engine/store/StoreService.h"
#include "game/EventManager.h"
#include "game/GameSettingsHandler.h"
#include "game/LevelSaveData.h"
#include "game/RemoteConfigValues.h"
#include "tests/game/FlowFixture.h"

namespace GameTest {

// Turns the JSON arguments of a GameStateChanged record into "Old>New", so
// {"oldGameState":"Menu","newGameState":"Gameplay"} gives "Menu>Gameplay". Both keys must be
// present, because operator[] on a const json object cannot add a missing one.
std::string FlowFixture::StateChangeText(const std::string& argsJson) {
    const nlohmann::json args = nlohmann::json::parse(argsJson);
    return args["oldGameState"].get<std::string>() + ">" + args["newGameState"].get<std::string>();
}

namespace {

using Game::GameState;
using Strings = std::vector<std::string>;

// An arcade scene controller that records the calls the flow makes.
class RecordingArcade : public Game::ArcadeSceneControllerBase {
public:
    // Keeps the time of each call rather than a count, so a test can measure how long after a
    // visit began the controller was started.
    void StartArcade() override { started.push_back(Engine::Time::TimeSinceStart()); }
    void FinishArcade() override { ++finished; }
    std::vector<float> started;
    int finished = 0;
};

// Flattens the records of one service into strings, in the order Find returns them, so a test can
// compare the whole sequence at once. A line is "type:name", followed by the progression and the
// callback value when the record's JSON has them, as in "progression:Start:1".
std::vector<std::string> ServiceLines(Engine::World& world, const char* service) {
    std::vector<std::string> out;
    for (const Engine::ServiceRecord& r : world.Get<Engine::ServiceRecords>().Find(service)) {
        const nlohmann::json j = r.Json();
        std::string line = r.type + ":" + r.name;
        if (j.contains("progression")) line += ":" + j["progression"].get<std::string>();
        if (j.contains("callbackParameters"))
            line += ":" + j["callbackParameters"]["value"].get<std::string>();
        out.push_back(line);
    }
    return out;
}

using FlowTest = FlowFixture;

TEST_F(FlowTest, WalkFromIntroThroughAWonAndALostLevel) {
    EXPECT_EQ(State(), GameState::Intro);
    Manager().ShowLoading();
    Manager().OpenMenu();
    EXPECT_EQ(State(), GameState::Menu);
    EXPECT_EQ(Gameplay().ActiveLevelId(), 501);
    // Taking the records also empties the log for TakeEventNames, since both helpers read through
    // TakeNew. The event list checked further down therefore starts with the start of gameplay.
    EXPECT_EQ(TakeStateChanges(), (Strings{"None>Intro", "Intro>Loading", "Loading>Menu"}));

    // Won level 1: the counter moves at once, the finish comes after the delay.
    Manager().CheckConnectionAndStartGameplay();
    EXPECT_EQ(State(), GameState::Gameplay);
    EXPECT_TRUE(Gameplay().IsActive());
    Gameplay().FinishGameplay(true, 2.75f);
    EXPECT_FALSE(Gameplay().IsActive());
    // The saved counter is already 2 while the state is still Gameplay, so the level just played
    // can no longer be read from it during the delay.
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 2);
    // 2.7 s is just short of the 2.75 s delay; the next 0.1 s brings the total to 2.8 s and passes
    // it.
    Advance(2.7);
    EXPECT_EQ(State(), GameState::Gameplay);
    Advance(0.1);
    EXPECT_EQ(State(), GameState::FinishSuccess);
    EXPECT_EQ(TakeEventNames(),
              (Strings{"GameplayStarted", "GameStateChanged", "GameplayFinished", "GameStateChanged"}));
    Manager().ReturnMenu();
    EXPECT_EQ(State(), GameState::Menu);
    // Level 1 had id 501; the return to the menu prepares the level for the new counter value, 2,
    // which has id 502.
    EXPECT_EQ(Gameplay().ActiveLevelId(), 502);

    // Lost level 2: the counter stays.
    Manager().CheckConnectionAndStartGameplay();
    Gameplay().FinishGameplay(false, 2.0f);
    Advance(2.1);
    EXPECT_EQ(State(), GameState::FinishFail);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 2);
    Manager().ReturnMenu();
    // The log was last emptied before the first ReturnMenu, so that change is the first one here.
    EXPECT_EQ(TakeStateChanges(),
              (Strings{"FinishSuccess>Menu", "Menu>Gameplay", "Gameplay>FinishFail", "FinishFail>Menu"}));
    EXPECT_EQ(Gameplay().ActiveLevelId(), 502);

    // The win is reported under level 1, the level that was played, although the counter had moved
    // to 2 before the finish state was reached.
    EXPECT_EQ(ServiceLines(*world, "analytics"), (Strings{"progression:Start:1", "progression:Complete:1",
                                                          "progression:Start:2", "progression:Fail:2"}));
    // Only the win sends an attribution event; the lost level adds none.
    EXPECT_EQ(ServiceLines(*world, "attribution"),
              (Strings{"event:" + Gameplay().levelWinEventToken + ":1"}));
    const auto& haptics = world->Get<Engine::Haptics>().Played();
    // An assertion that stops the test, because the next lines index both entries.
    ASSERT_EQ(haptics.size(), 2u);
    EXPECT_EQ(haptics[0].type, Engine::HapticType::Success);
    EXPECT_EQ(haptics[1].type, Engine::HapticType::Failure);
}

TEST_F(FlowTest, ChangesToTheCurrentStateAndStartsOutsideTheMenuDoNothing) {
    ReachMenu();
    Manager().CheckConnectionAndStartGameplay();
    TakeEventNames();
    Manager().CheckConnectionAndStartGameplay();  // already in Gameplay
    Manager().StartGameplay();                    // Gameplay -> Gameplay is dropped, callback and all
    EXPECT_EQ(State(), GameState::Gameplay);
    // The two calls together leave one GameplayStarted and no GameStateChanged: the start event is
    // raised even though the change of state behind it is dropped.
    EXPECT_EQ(TakeEventNames(), (Strings{"GameplayStarted"}));
}

TEST_F(FlowTest, FadedChangesCompleteOnlyThroughTheContinuation) {
    // SetUp has already built a default world. This builds another in its place, with Loading to
    // Menu listed as a faded change, and must come before the subscription because replacing the
    // world resets the statics.
    Build({nullptr, {{GameState::Loading, GameState::Menu}}});
    std::vector<std::function<void()>> continuations;
    // Stores the continuation instead of calling it, so the test decides when the fade ends.
    Game::EventManager::GameStateFaded.Subscribe(
        [&](GameState, std::function<void()> done) { continuations.push_back(std::move(done)); });
    // Drops the change to Intro that the first frame in Build raised.
    TakeEventNames();

    Manager().ShowLoading();
    Manager().OpenMenu();
    EXPECT_EQ(State(), GameState::Menu);
    // The GameStateChanged here belongs to the unfaded Intro to Loading step. The faded step has
    // raised only GameStateFaded so far, although the state already reads Menu.
    EXPECT_EQ(TakeEventNames(), (Strings{"GameStateChanged", "GameStateFaded"}));
    EXPECT_EQ(Gameplay().ActiveLevelId(), std::nullopt);  // the callback waits for the fade

    ASSERT_EQ(continuations.size(), 1u);
    continuations[0]();
    // The held-back change event is raised by the continuation, together with the callback that
    // prepares the level.
    EXPECT_EQ(TakeStateChanges(), (Strings{"Loading>Menu"}));
    EXPECT_EQ(Gameplay().ActiveLevelId(), 501);

    // The capture has to exist before the second call in order to see what that call logs. A
    // repeated continuation must raise no event and only leave a message.
    Engine::LogCapture log;
    continuations[0]();
    EXPECT_TRUE(TakeEventNames().empty());
    EXPECT_TRUE(log.Contains("called again"));
}

TEST_F(FlowTest, OfflineStartRetriesEveryFiveSecondsOfRealTime) {
    ReachMenu();
    auto& reachability = world->Get<Engine::Reachability>();
    reachability.Force(false);
    // Slows game time to a twentieth, so retries counted in game time would need 100 s of real
    // time instead of 5 and the checks below would fail.
    world->time.timeScale = 0.05f;
    TakeEventNames();

    Manager().CheckConnectionAndStartGameplay();
    EXPECT_EQ(State(), GameState::NoConnection);
    Advance(12.0);  // checks at 5 s and 10 s find no connection
    reachability.Force(true);
    // 12.0 + 2.9 = 14.9 s, just before the third check; the 0.2 s that follow bring it to 15.1 s.
    Advance(2.9);
    EXPECT_EQ(State(), GameState::NoConnection);
    Advance(0.2);  // the check at 15 s of real time (0.75 s of game time)
    // A successful retry leads back to the menu and does not start the level by itself.
    EXPECT_EQ(State(), GameState::Menu);
    EXPECT_FALSE(Gameplay().IsActive());
    EXPECT_EQ(TakeStateChanges(), (Strings{"Menu>NoConnection", "NoConnection>Menu"}));
    Advance(10.0);
    EXPECT_TRUE(TakeEventNames().empty());  // the retries ended once the connection was found

    // A manual check cancels the pending retry: it would otherwise find the device offline in Gameplay.
    reachability.Force(false);
    Manager().CheckConnectionAndStartGameplay();
    reachability.Force(true);
    Manager().CheckConnectionAndStartGameplay();
    Manager().CheckConnectionAndStartGameplay();
    EXPECT_EQ(State(), GameState::Gameplay);
    reachability.Force(false);
    // Longer than the 5 s retry interval, so a retry left pending would have fired while the
    // device is offline.
    Advance(6.0);
    EXPECT_EQ(State(), GameState::Gameplay);
}

TEST_F(FlowTest, WinningLevelFourOpensTheArcadeAndASecondVisitReusesTheScene) {
    auto* arcade = world->CreateGameObject("Arcade")->AddComponent<RecordingArcade>();
    Manager().arcadeSceneController = arcade;
    ReachMenu();
    // Winning moves the counter from 4 to 5, and it is the new value that decides whether the
    // arcade opens.
    Save::LevelSaveData::SetLevel(4);
    Manager().CheckConnectionAndStartGameplay();
    Gameplay().FinishGameplay(true, 0.0f);
    Advance(0.1);
    TakeEventNames();

    Engine::RenderSettings& look = world->Get<Engine::RenderSettings>();
    // Set before leaving for the arcade so that both halves can be seen: fog goes off during the
    // visit and comes back after UnloadArcadeIdle.
    look.fog = true;  // the runner road's look
    Manager().ReturnMenu();
    EXPECT_EQ(State(), GameState::ArcadeLoad);
    EXPECT_FALSE(Manager().SceneFogEnabled());
    EXPECT_FALSE(look.fog) << "the renderer draws the factory without fog";
    Advance(0.05);  // the scene is built, then reported loaded
    EXPECT_NE(world->GetScene(Game::GameManager::ArcadeSceneName), nullptr);
    Advance(1.1);
    EXPECT_EQ(State(), GameState::ArcadeIdle);
    EXPECT_EQ(arcade->started.size(), 1u);
    EXPECT_EQ(TakeEventNames(),
              (Strings{"GameStateChanged", "GameStateChanged", "ArcadeLoaded", "GameStateChanged"}));

    Manager().UnloadArcadeIdle();
    EXPECT_EQ(State(), GameState::Menu);
    EXPECT_TRUE(Manager().SceneFogEnabled());
    EXPECT_TRUE(look.fog);
    // The arcade object is only deactivated, not destroyed, which is what lets the second visit
    // reuse it.
    EXPECT_FALSE(arcade->gameObject->ActiveSelf());
    EXPECT_EQ(arcade->finished, 1);
    TakeEventNames();

    // Second visit: reactivated, ArcadeLoaded twice, ArcadeIdle at 0.5 s, the controller at 1.5 s.
    const double start = world->time.time;
    Manager().LoadArcadeIdle();
    EXPECT_TRUE(arcade->gameObject->ActiveSelf());
    // Past 0.5 s but short of 1.5 s: the state is already ArcadeIdle while the controller still
    // has only its first start. Another 1.0 s makes 1.55 s, and the second start has been
    // recorded.
    Advance(0.55);
    EXPECT_EQ(State(), GameState::ArcadeIdle);
    EXPECT_EQ(arcade->started.size(), 1u);
    Advance(1.0);
    ASSERT_EQ(arcade->started.size(), 2u);
    // The tolerance of 0.05 s is three frames of 1/60 s.
    EXPECT_NEAR(arcade->started[1] - start, 1.5, 0.05);
    EXPECT_EQ(TakeEventNames(),
              (Strings{"GameStateChanged", "ArcadeLoaded", "ArcadeLoaded", "GameStateChanged"}));
}

TEST_F(FlowTest, ArcadeAndRestorationLevelsFollowTheRemoteValues) {
    struct Case {
        int level, start, repeat;
        bool arcade;
    };
    // The first arcade level is start + 1, and it then recurs every `repeat` levels: start 4 with
    // repeat 3 gives 5, 8 and 11, but not 4 or 6. With repeat -1 both 5 and 9 match; with repeat 0
    // level 5 matches and 8 does not.
    const Case arcadeCases[] = {{4, 4, 3, false}, {5, 4, 3, true},  {6, 4, 3, false}, {8, 4, 3, true},
                                {11, 4, 3, true}, {5, 4, -1, true}, {9, 4, -1, true}, {5, 4, 0, true},
                                {8, 4, 0, false}, {1, 0, 1, true},  {0, 0, 1, false}};
    for (const Case& c : arcadeCases) {
        Save::LevelSaveData::SetLevel(c.level);
        TavlinSDK::RemoteConfigValues::arcadeStartLevel = c.start;
        TavlinSDK::RemoteConfigValues::arcadeRepeatPerLevel = c.repeat;
        EXPECT_EQ(Manager().CheckIsArcadeLevel(), c.arcade)
            << "level " << c.level << " start " << c.start << " repeat " << c.repeat;
    }
    struct RestorationCase {
        bool enabled;
        int level, repeat;
        bool restoration;
    };
    // Restoration falls on multiples of `repeat`, with no start offset: repeat 3 takes 3 and 6 but
    // not 4. Repeat -1 accepts 7. Repeat 0, which cannot be used as a divisor, accepts level 0 and
    // rejects 3. The switch overrides a matching level.
    const RestorationCase restorationCases[] = {{true, 3, 3, true},   {true, 4, 3, false}, {true, 6, 3, true},
                                                {false, 3, 3, false}, {true, 7, -1, true}, {true, 0, 0, true},
                                                {true, 3, 0, false}};
    for (const RestorationCase& c : restorationCases) {
        TavlinSDK::RemoteConfigValues::isRestorationEnabled = c.enabled;
        TavlinSDK::RemoteConfigValues::restorationRepeatLevel = c.repeat;
        Save::LevelSaveData::SetLevel(c.level);
        EXPECT_EQ(Manager().CheckIsRestorationLevel(), c.restoration)
            << "enabled " << c.enabled << " level " << c.level << " repeat " << c.repeat;
    }
}

TEST_F(FlowTest, ReturnMenuCheckRestorationEntersTheShopStepOnlyWhenEnabled) {
    ReachMenu();
    Save::LevelSaveData::SetLevel(3);
    Manager().CheckConnectionAndStartGameplay();
    Manager().ReturnMenuCheckRestoration();
    EXPECT_EQ(State(), GameState::ShopRestoration);

    // The counter is still 3 because no level was finished, so the flag is the only thing that
    // differs from the first pass.
    TavlinSDK::RemoteConfigValues::isRestorationEnabled = false;
    Manager().ReturnMenu();
    Manager().CheckConnectionAndStartGameplay();
    Manager().ReturnMenuCheckRestoration();
    EXPECT_EQ(State(), GameState::Menu);
}

// A loss leaves the counter at 5, which still counts as an arcade level. The check looks at the
// counter alone, not at how the last level ended.
TEST_F(FlowTest, ALossOnAnArcadeCounterOpensTheArcadeAgain) {
    ReachMenu();
    Save::LevelSaveData::SetLevel(5);
    Manager().CheckConnectionAndStartGameplay();
    Gameplay().FinishGameplay(false, 0.0f);
    Advance(0.1);
    Manager().ReturnMenu();
    EXPECT_EQ(State(), GameState::ArcadeLoad);
}

TEST_F(FlowTest, SkipAndRetryMoveTheLevelWithoutReports) {
    ReachMenu();
    int skipped = 0;
    Gameplay().OnLevelSkipped = [&] { ++skipped; };
    Gameplay().SkipLevel();
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 2);
    EXPECT_EQ(skipped, 1);
    // Neither preparing a level nor skipping it may reach the services, so the record list is
    // still completely empty.
    EXPECT_TRUE(world->Get<Engine::ServiceRecords>().All().empty());

    Manager().CheckConnectionAndStartGameplay();
    Gameplay().FinishGameplay(false, 0.0f);
    Advance(0.1);
    Manager().RetryGameplay();
    EXPECT_EQ(State(), GameState::Menu);
    // After a retry the state reads Menu while gameplay is active, so code must not take one as
    // proof of the other. The level is still 502, the one just lost.
    EXPECT_TRUE(Gameplay().IsActive());
    EXPECT_EQ(Gameplay().ActiveLevelId(), 502);
}

TEST_F(FlowTest, ConsoleReportsStateAndEventsAndRunsTheDebugOptions) {
    Engine::Console& console = world->Get<Engine::Console>();
    ReachMenu();
    nlohmann::json state = console.ExecuteJson("state");
    EXPECT_EQ(state["ok"], true);
    EXPECT_EQ(state["state"], "Menu");
    EXPECT_EQ(state["level"], 1);
    EXPECT_EQ(state["levelId"], 501);
    // Comparing the dumped text also pins the number format: 0.0 would equal 0 as a JSON number,
    // but it would print as "0.0".
    EXPECT_EQ(state["gold"].dump(), "0");
    EXPECT_EQ(state["timeScale"].dump(), "1");
    EXPECT_TRUE(state["time"].is_number() && state["realTime"].is_number());

    nlohmann::json events = console.ExecuteJson("events");
    ASSERT_EQ(events["events"].size(), 3u);
    EXPECT_EQ(events["events"][2]["name"], "GameStateChanged");
    EXPECT_EQ(events["events"][2]["args"]["newGameState"], "Menu");
    // Reading the events consumes them, so a second call straight away returns an empty list.
    EXPECT_TRUE(console.ExecuteJson("events")["events"].empty());

    EXPECT_EQ(console.ExecuteJson("debug start")["ok"], true);
    EXPECT_EQ(State(), GameState::Gameplay);
    // Finishes the running level as a win, so the counter moves on to 2.
    EXPECT_EQ(console.ExecuteJson("debug next")["ok"], true);
    Advance(0.05);
    EXPECT_EQ(State(), GameState::FinishSuccess);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 2);

    EXPECT_EQ(console.ExecuteJson("debug goto 7")["ok"], true);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 7);
    // A missing, zero, non-numeric or surplus argument must be refused with an error text. The
    // counter check after the loop shows that none was partly carried out: "debug goto 3 4" must
    // not go to 3.
    for (const char* bad :
         {"debug goto", "debug goto 0", "debug goto seven", "debug goto 3 4", "debug next now"}) {
        const nlohmann::json answer = console.ExecuteJson(bad);
        EXPECT_EQ(answer["ok"], false) << bad;
        EXPECT_TRUE(answer["error"].is_string()) << bad;
    }
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 7);

    console.ExecuteJson("debug goto 1");
    // At level 1 the command still succeeds, but the counter goes no lower.
    EXPECT_EQ(console.ExecuteJson("debug prev")["ok"], true);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 1);
    console.ExecuteJson("events");
    Advance(0.05);
    // Ends the level as a loss, which is why the counter stays at 1.
    console.ExecuteJson("debug restart");
    Advance(0.05);
    EXPECT_EQ(State(), GameState::FinishFail);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 1);

    EXPECT_EQ(console.ExecuteJson("debug clear")["ok"], true);
    EXPECT_FALSE(world->Get<Engine::StoreService>().Prefs().HasKey("Level"));
    // With the key gone, level 1 is reported as the default, and the next check makes sure that
    // asking for it did not write it back.
    EXPECT_EQ(console.ExecuteJson("state")["level"], 1);
    EXPECT_FALSE(world->Get<Engine::StoreService>().Prefs().HasKey("Level"));  // state only reads
}

}  // namespace
}  // namespace GameTest

namespace GameTest {
namespace {

class RecordingBottomMenu : public Game::BottomMenuControllerBase {
public:
    void DisablePanel() override { ++disabled; }
    int disabled = 0;
};

class RecordingLocalization : public Game::LocalizationBase {
public:
    // `detection` starts as true, so finding it false proves that this was called.
    void SetLanguageDetection(bool detect) override { detection = detect; }
    void SetCurrentLanguage(std::string_view name) override { language = name; }
    bool detection = true;
    std::string language;
};

TEST(GameSettingsHandlerTest, SwitchedOffFeaturesLeaveTheSceneAtCreation) {
    Engine::World world;
    auto settings = std::make_shared<Game::GameSettings>();
    settings->isLeaderboardActive = false;
    settings->isBottomMenuActive = false;
    settings->isLocalizationActive = false;
    Engine::GameObject* leaderboard = world.CreateGameObject("Leaderboard");
    Engine::GameObject* button = world.CreateGameObject("LeaderboardButton");
    Engine::GameObject* wheel = world.CreateGameObject("Wheel");
    Engine::GameObject* bottom = world.CreateGameObject("BottomMenu");
    Engine::GameObject* bar = world.CreateGameObject("Bar", bottom->transform);
    // The menu controller sits on an inactive child, so the handler has to reach inactive objects
    // too for DisablePanel to be called.
    bar->SetActive(false);
    auto* menu = bar->AddComponent<RecordingBottomMenu>();
    auto* localization = world.CreateGameObject("Localization")->AddComponent<RecordingLocalization>();

    Engine::GameObject* holder = world.CreateGameObject("GameSettingsHandler");
    // Inactive while the component is added and its fields are filled in, because the handler
    // applies the switches at creation and needs the references by then.
    holder->SetActive(false);
    auto* handler = holder->AddComponent<Game::GameSettingsHandler>();
    handler->gameSettings = settings;
    handler->leaderboard = leaderboard;
    handler->leaderboardButton = button;
    handler->wheelOfFortune = wheel;
    handler->bottomMenu = bottom;
    handler->localization = localization;
    holder->SetActive(true);  // created: the switches apply

    EXPECT_FALSE(leaderboard->ActiveSelf());
    EXPECT_FALSE(button->ActiveSelf());
    // The wheel's switch was left at its default, so the object stays active; this shows that only
    // switched-off features are removed.
    EXPECT_TRUE(wheel->ActiveSelf());
    EXPECT_FALSE(bottom->ActiveSelf());
    EXPECT_EQ(menu->disabled, 1);
    EXPECT_FALSE(localization->detection);
    EXPECT_EQ(localization->language, "English");
}

}  // namespace
}  // namespace GameTest
