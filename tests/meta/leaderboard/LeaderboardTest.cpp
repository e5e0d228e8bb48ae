// The leaderboard on a headless main scene with its menus: opening and closing the board, the turn's
// steps and timing, first place and leagues, the rows' rank display, the scores dealt to rivals, and
// the profile choices the player makes.

#include <gtest/gtest.h>

#include "tests/support/TestAds.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdObjects.h"
#include "engine/assets/Assets.h"
#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/services/Localization.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/GameSettings.h"
#include "game/GameSettingsHandler.h"
#include "game/LevelSaveData.h"
#include "game/PlayerPrefKeys.h"
#include "meta/leaderboard/CountryButton.h"
#include "meta/leaderboard/CountrySelectionPanel.h"
#include "meta/leaderboard/CustomizationPanelController.h"
#include "meta/leaderboard/LeaderboardData.h"
#include "meta/leaderboard/LeaderboardItem.h"
#include "meta/leaderboard/LeaderboardObjects.h"
#include "meta/leaderboard/LeaderboardPanel.h"
#include "meta/leaderboard/LeagueSystem.h"
#include "meta/leaderboard/LeagueUpPanel.h"
#include "meta/leaderboard/NameSelectionPanel.h"
#include "meta/leaderboard/PlayerRankSystem.h"
#include "tests/ui/UiFixture.h"
#include "ui/menus/MenuObjects.h"
#include "ui/panels/CasualMenuPanel.h"

namespace {

using Game::PlayerPrefKeys;
using UI::Leaderboard::LeaderboardItem;
using UI::Leaderboard::LeaderboardPanel;
using UI::Leaderboard::PlayerRankData;
using UI::Leaderboard::PlayerRankSystem;

// Drives the leaderboard through a World built without a window, as a player would: taps go to
// buttons, time passes in steps, and results are read from the rows and from the preference store.
// Boot() builds the menus, seeds preferences and then builds the board, so a test that needs other
// stored values calls it again. The accessors go through `menus` and `lb`, which each Boot()
// overwrites, so references taken before a second call must not be used after it. Most turns start
// either in the rank system, which works out and stores a result, or directly on the panel with
// fixed numbers.
class LeaderboardTest : public UiTest::UiFixture {
protected:
    void SetUp() override { Boot(); }

    /// A fresh game; `seed` writes preferences before the leaderboard is built (each World has its own
    /// store), `settings` are the feature switches.
    void Boot(const std::function<void()>& seed = {}, const Game::GameSettings& settings = {}) {
        Build();
        // Detection is off and the language fixed because the tests compare shown text such as
        // "You" and "Bronze League", which would otherwise depend on the machine they run on.
        Engine::Localization& localization = world->Get<Engine::Localization>();
        localization.SetLanguageDetection(false);
        localization.SetCurrentLanguage("English");
        TavlinSDK::BuildAdObjects(*world, {.data = TestSupport::TestAdData()});
        menus = UI::BuildMenuObjects(*world, ui);
        if (seed) seed();
        Engine::GameObject* handlerObject = world->CreateGameObject("GameSettingsHandler");
        // The object stays inactive until its settings are assigned and the leaderboard has
        // received the handler. Activating it last means nothing that runs on activation can see a
        // handler without settings.
        handlerObject->SetActive(false);
        auto* handler = handlerObject->AddComponent<Game::GameSettingsHandler>();
        handler->gameSettings = std::make_shared<Game::GameSettings>(settings);
        lb = UI::Leaderboard::BuildLeaderboardObjects(*world, ui, menus, *handler);
        handlerObject->SetActive(true);
        world->Step(kFrame);
    }

    void ShowMenu() {
        Panels().ShowPanel(ui.menuPanel);
        world->Step(kFrame);
    }

    LeaderboardPanel& Board() { return *lb.panel; }
    PlayerRankSystem& Ranks() { return *lb.rankSystem; }
    LeaderboardItem& Player() { return *Board().player; }
    // Slots count from the top of the board, so slot - 1 is the better-ranked neighbour and slot +
    // 1 the worse one. The player's own slot is Board().playerIndex.
    LeaderboardItem& Row(int slot) { return *Board().leaderboardItems[static_cast<size_t>(slot)]; }
    Engine::UI::Button& MenuButton() { return *menus.featureButtons.at("Leaderboard"); }
    Engine::UI::Button& Continue() { return *Board().continueButton; }
    // Both halves count: the panel's own shown state, and an object that is active together with
    // its parents.
    bool BoardShown() { return Board().IsShown() && Board().gameObject->ActiveInHierarchy(); }
    bool Visible(const Engine::GameObject* go) { return go && go->ActiveInHierarchy(); }
    Engine::UI::Button& Find(const std::string& path) {
        Engine::GameObject* go = world->Find(path);
        EXPECT_NE(go, nullptr) << path;
        return *go->GetComponent<Engine::UI::Button>();
    }
    // Gives "" for a missing text and for one whose own object is switched off, so expecting ""
    // also covers a hidden label. Parents are ignored: a row in a closed panel still gives its
    // text.
    static std::string Shown(const Engine::Ref<Engine::UI::Text>& text) {
        return text && text->gameObject->ActiveSelf() ? text->text : "";
    }
    Engine::PreferenceStore& Store() { return PlayerPrefKeys::Store(); }

    UI::MenuObjects menus;
    UI::Leaderboard::LeaderboardObjects lb;
};

// With no level won since the start there is no turn to play, so the tap leads straight to the
// finished state: isFinished is set after one frame and the close button is already there.
TEST_F(LeaderboardTest, MenuButtonOpensTheBoardAsItStandsAndContinueClosesIt) {
    ShowMenu();
    EXPECT_FALSE(BoardShown());
    ASSERT_TRUE(MenuButton().interactable);
    Tap(MenuButton());
    world->Step(kFrame);
    ASSERT_TRUE(BoardShown());
    EXPECT_TRUE(Board().isFinished);
    EXPECT_TRUE(Visible(Board().closeButton.Get()));
    // A new player: the configured start rank and 50 points, the rival below one point behind.
    EXPECT_EQ(Shown(Player().rankText), "500");
    EXPECT_EQ(Shown(Player().pointText), "50");
    EXPECT_EQ(Shown(Player().nameText), "You");
    EXPECT_EQ(Row(Board().playerIndex + 1).score, 49);
    EXPECT_EQ(Row(Board().playerIndex + 1).rank, 501);
    EXPECT_EQ(Row(Board().playerIndex - 1).rank, 499);
    EXPECT_EQ(Board().leagueUpPanel->IsShown(), false);
    EXPECT_EQ(lb.leagueSystem->leagueNameText->text, "Bronze League");

    Tap(Continue());
    world->Step(kFrame);
    EXPECT_FALSE(BoardShown());
    // Closing also clears the finished state, so the flag tells about the current showing and not
    // about an earlier one.
    EXPECT_FALSE(Board().isFinished);
}

TEST_F(LeaderboardTest, AWonLevelLeavesATurnThatTheMenuButtonPlays) {
    ShowMenu();
    Engine::GameObject* badge = Ranks().pendingBadge.Get();
    ASSERT_NE(badge, nullptr);
    // More than a second passes first, so the hidden badge is the outcome of at least one tick
    // that found no won level, not just the state before the first check.
    Advance(1.1);
    EXPECT_FALSE(badge->ActiveSelf());

    // Raising the saved level is all that happens here. The leaderboard isn't called; it has to
    // notice the change by itself.
    Save::LevelSaveData::SetLevel(Save::LevelSaveData::GetLevel() + 1);
    Advance(1.1);  // the menu's once-a-second tick
    EXPECT_TRUE(badge->ActiveSelf());
    Tap(MenuButton());
    world->Step(kFrame);
    ASSERT_TRUE(BoardShown());
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_TRUE(Board().IsPlaying());
    EXPECT_FALSE(Visible(Board().closeButton.Get()));
    // The result is stored as soon as the turn starts, while the rows are still moving. A smaller
    // rank is better, so a gain takes it below 500. The animation later has to arrive at this same
    // number.
    const int rank = Store().GetInt(PlayerPrefKeys::Keys::PlayerRank, -1);
    EXPECT_LT(rank, 500);
    EXPECT_GT(Store().GetInt(PlayerPrefKeys::Keys::PlayerScore, -1), 50);
    EXPECT_EQ(Ranks().currentRank, rank);

    Advance(9.0);
    EXPECT_FALSE(Board().IsPlaying());
    EXPECT_TRUE(Board().isFinished);
    EXPECT_EQ(Player().rank, rank);
    EXPECT_EQ(Player().score, Ranks().playerScore);
    Tap(Continue());
    world->Step(kFrame);
    EXPECT_FALSE(BoardShown());

    // Nothing pending any more: the button shows the board as it stands.
    Tap(MenuButton());
    world->Step(kFrame);
    EXPECT_TRUE(Board().isFinished);
    // An unchanged stored rank shows that one won level pays for one turn: the second tap neither
    // draws nor stores another gain.
    EXPECT_EQ(Store().GetInt(PlayerPrefKeys::Keys::PlayerRank, -1), rank);
}

// Pins the timing of a turn from rank 120 to 100, with 1000 points and a gain of 100. Starting it
// on the panel with fixed numbers keeps the random gains out. The whole turn takes 0.95 s before
// the steps, 2.6 s of waits and 1 s at the end, 4.55 s in all, well inside the loop's limit of 8
// s.
TEST_F(LeaderboardTest, TurnStepsSlowDownAndTheRowsEndAroundThePlayer) {
    Board().ShowPanel();
    // A frame of about 0.0042 s is shorter than the 0.0075 s by which the waits grow, so
    // neighbouring waits can be told apart.
    constexpr float dt = 1.0f / 240.0f;
    int finishes = 0;
    Board().StartLeaderboard({120, 100, 1000, 100}, [&finishes] { ++finishes; });
    EXPECT_EQ(Player().rank, 120);
    std::vector<double> changes;
    double t = 0.0;
    bool grew = false;
    int last = Player().rank;
    while (t < 8.0 && !Board().isFinished) {
        world->Step(dt);
        t += dt;
        // The highlight has to be caught during the turn, since the row is back at scale 1 by the
        // end.
        grew = grew || Player().transform->LocalScale().x > 1.1f;
        if (Player().rank != last) {
            changes.push_back(t);
            last = Player().rank;
        }
    }
    // Twenty ranks must give twenty separate changes. If two ranks passed within one frame, the
    // loop would note one change for both and the count would fall short.
    ASSERT_EQ(changes.size(), 20u);
    EXPECT_TRUE(grew) << "a turn that changes the rank highlights the player's row";
    // The first step waits 0.025 s and each wait grows by 0.0075 s up to 0.145 s after the 17th step;
    // the last three grow by 0.12 s each.
    std::vector<double> waits;
    for (int k = 0; k < 20; ++k)
        waits.push_back(k <= 16 ? 0.025 + 0.0075 * k : 0.145 + 0.12 * (k - 16));
    EXPECT_NEAR(waits[17], 0.265, 1e-9);
    EXPECT_NEAR(waits[19], 0.505, 1e-9);
    // The first change is due at 0.95 + 0.025 = 0.975 s. It can show only on a frame, so up to two
    // frames of delay are allowed, plus a millisecond for rounding.
    EXPECT_GE(changes[0], 0.95 + waits[0] - 1e-3);
    EXPECT_LT(changes[0], 0.95 + waits[0] + 2 * dt + 1e-3);
    for (size_t k = 1; k < changes.size(); ++k) {
        SCOPED_TRACE(k);
        // A wait can't end early but may run over to the next frame. For k = 1 the wait is 0.0325
        // s, so the gap must lie between 0.0315 and about 0.0377 s.
        EXPECT_GE(changes[k] - changes[k - 1], waits[k] - 1e-3);
        EXPECT_LT(changes[k] - changes[k - 1], waits[k] + dt + 1e-3);
    }
    EXPECT_NEAR(t - changes.back(), 1.0, 2 * dt);
    EXPECT_NEAR(Player().transform->LocalScale().x, 1.0f, 1e-3f);

    // At the end the player stands at rank 100 with 1100 points between the rows just above and below.
    EXPECT_EQ(Player().rank, 100);
    EXPECT_EQ(Player().score, 1100);
    const int slot = Board().playerIndex;
    EXPECT_EQ(Row(slot - 1).rank, 99);
    EXPECT_EQ(Row(slot + 1).rank, 101);
    EXPECT_GT(Row(slot - 1).score, 1100);
    EXPECT_LT(Row(slot + 1).score, 1100);
    // Ranks must run on without a gap from the top row to the bottom one, and each row must rest
    // at the place laid down for its slot, so no row is left between two slots.
    for (int s = 1; s < static_cast<int>(Board().leaderboardItems.size()); ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Row(s).rank, Row(s - 1).rank + 1);
        EXPECT_NEAR(Row(s).transform->LocalPosition().y,
                    Board().leaderboardItemData[static_cast<size_t>(s)].position.y, 0.01f);
    }
    EXPECT_EQ(finishes, 0) << "the callback waits for the player to close the board";
    Tap(Continue());
    world->Step(kFrame);
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(BoardShown());
}

// The second turn starts 0.5 s into the first, before that one's 0.95 s lead-in is over, so none
// of its rank steps has happened. From rank 300 to 300 there are no steps either, which leaves
// 0.95 + 1 = 1.95 s: the loop stops just short of that and the next 0.1 s passes it.
TEST_F(LeaderboardTest, ATurnWithoutRankChangeOnlyWaitsAndACutShortTurnKeepsItsCallback) {
    Board().ShowPanel();
    std::vector<std::string> closed;
    Board().StartLeaderboard({320, 310, 60, 10}, [&closed] { closed.push_back("cut short"); });
    Advance(0.5);
    Board().StartLeaderboard({300, 300, 80, 10}, [&closed] { closed.push_back("last"); });
    bool grew = false;
    for (double t = 0.0; t < 1.9; t += kFrame) {
        world->Step(kFrame);
        // The limit is much tighter than the 1.1 used for a turn with steps, so even the beginning
        // of a highlight would be noticed.
        grew = grew || Player().transform->LocalScale().x > 1.001f;
    }
    EXPECT_FALSE(grew);
    EXPECT_FALSE(Board().isFinished);
    EXPECT_EQ(Player().rank, 300);
    Advance(0.1);
    EXPECT_TRUE(Board().isFinished) << "0.95 s before the steps and 1 s after them";
    EXPECT_TRUE(Visible(Board().closeButton.Get()));
    EXPECT_TRUE(closed.empty());
    Tap(Continue());
    world->Step(kFrame);
    // Replacing a turn doesn't drop its callback. Both are kept until the board closes and then
    // run in the order the turns were started.
    EXPECT_EQ(closed, (std::vector<std::string>{"cut short", "last"}));
}

// Leagues are indices 0 to 6 in a table of seven. From 0 the player moves to 1 and sees the
// league-up panel; from 6 there is nowhere higher, so the league stays and no panel appears. The
// rank starts over in both cases.
TEST_F(LeaderboardTest, ReachingFirstPlaceMovesUpALeagueOrStaysInTheLast) {
    struct Case {
        int storedLeague;
        int league;
        bool leagueUpShown;
    };
    for (const Case& c : std::vector<Case>{{0, 1, true}, {6, 6, false}}) {
        SCOPED_TRACE(c.storedLeague);
        Boot([&c] {
            PlayerPrefKeys::Store().SetInt(PlayerPrefKeys::Keys::League, c.storedLeague);
            // At rate 1 the smallest rank gain is 44, so from rank 12 any draw passes the top and
            // the result is held at 1.
            PlayerPrefKeys::Store().SetInt(PlayerPrefKeys::Keys::PlayerRank, 12);
        });
        ASSERT_EQ(lb.leagueSystem->leagueData.size(), 7u);
        int firstPlaces = 0, finishes = 0;
        // Subscribing has to follow Boot(), which builds a new board for each case.
        Board().OnReachFirstPlace.Subscribe([&firstPlaces] { ++firstPlaces; }, nullptr);
        Ranks().UpdateLeaderboard(1.0f, [&finishes] { ++finishes; });
        // The turn counts before it is shown: a rank gain past the top ends at rank 1.
        EXPECT_EQ(Store().GetInt(PlayerPrefKeys::Keys::PlayerRank, -1), 1);
        Advance(4.5);
        EXPECT_EQ(firstPlaces, 1);
        // The row still shows the rank the turn reached, while the rank system has already gone
        // back to 500. The two agree again at the next opening.
        EXPECT_EQ(Player().rank, 1);
        EXPECT_EQ(Ranks().currentRank, 500) << "the rank starts over";
        EXPECT_EQ(Store().GetInt(PlayerPrefKeys::Keys::PlayerRank, -1), 500);
        EXPECT_EQ(Store().GetInt(PlayerPrefKeys::Keys::League, -1), c.league);
        EXPECT_EQ(lb.leagueSystem->currentLeague, c.league);
        UI::Leaderboard::LeagueUpPanel& leagueUp = *lb.leagueUpPanel;
        EXPECT_EQ(leagueUp.IsShown(), c.leagueUpShown);
        if (c.leagueUpShown) {
            EXPECT_EQ(leagueUp.oldLeagueName->text, "Bronze League");
            EXPECT_EQ(leagueUp.newLeagueName->text, "Silver League");
            EXPECT_TRUE(BoardShown()) << "the board waits behind the league-up panel";
            EXPECT_EQ(finishes, 0);
            Tap(*leagueUp.continueButton);
            world->Step(kFrame);
            EXPECT_FALSE(leagueUp.IsShown());
        }
        // In the last league the board has closed by itself, without a tap. Otherwise it closes
        // through the league-up panel's button, and the finish callback is held back until then.
        EXPECT_FALSE(BoardShown());
        EXPECT_EQ(finishes, 1);

        // The next opening shows the board from the rank that started over.
        Board().ShowFinished();
        world->Step(kFrame);
        EXPECT_EQ(Player().rank, 500);
        EXPECT_EQ(lb.leagueSystem->leagueNameText->text, c.league == 1 ? "Silver League" : "Legend League");
    }
}

// Medals are stored best first, so rank 1 takes medals[0] and rank 3 medals[2]; rank 0 is drawn
// like rank 1. Only the text is capped: for 2000000 the row keeps that rank and shows 999999. One
// row goes through all cases, so rank 4 also checks that an earlier medal is hidden again.
TEST_F(LeaderboardTest, RowsShowMedalsForTheTopRanksAndClampedNumbersBelow) {
    const auto& medals = Player().leaderboardData->rankIcons;
    ASSERT_EQ(medals.size(), 3u);
    struct Case {
        int rank;
        int medal;  // 0: none
        std::string number;
    };
    for (const Case& c :
         std::vector<Case>{{3, 3, ""}, {1, 1, ""}, {0, 1, ""}, {4, 0, "4"}, {2000000, 0, "999999"}}) {
        SCOPED_TRACE(c.rank);
        Player().SetRank(c.rank);
        EXPECT_EQ(Player().rank, c.rank);
        EXPECT_EQ(Shown(Player().rankText), c.number);
        EXPECT_EQ(Player().rankImage->gameObject->ActiveSelf(), c.medal != 0);
        if (c.medal) {
            EXPECT_EQ(Player().rankImage->sprite, medals[static_cast<size_t>(c.medal - 1)]);
        }
    }
}

// PointList gives rival scores from lowest to highest, so the final rows are read from its end:
// index count - 1 - s belongs to slot s counted from the top. For 20 steps from 1000 to 1100 the
// list has 26 scores from 988 to 1112, and the average step is 124 / 25, cut to 4.
TEST_F(LeaderboardTest, RivalScoresRiseThroughThePlayersOldAndNewScore) {
    // Seven rival rows with the player in the third slot, as the scene has them.
    const int rows = 7, slot = 2;
    Engine::RandomSource random(7);
    struct Case {
        int steps, playerStart, gain;
    };
    for (const Case& c : std::vector<Case>{{0, 30, 20}, {20, 1000, 100}, {45, 400, 150}, {200, 50, 60}}) {
        SCOPED_TRACE(c.steps);
        const int start = c.playerStart - 12, end = c.playerStart + c.gain + 12;
        // Six rivals share the view with the player, and each rank climbed brings in one more: 20
        // + 7 - 1 = 26.
        const int count = c.steps + rows - 1;
        const std::vector<int> points = LeaderboardPanel::PointList(
            random, start, end, count, slot, c.playerStart, c.playerStart + c.gain, rows);
        ASSERT_EQ(points.size(), static_cast<size_t>(count));
        EXPECT_EQ(points.front(), start);
        EXPECT_EQ(points.back(), end);
        const int step = (end - start) / (count - 1);
        // The row under the player at the end is dealt a score just under the player's new one, and the
        // rows in view at the end rank by score.
        const int playerEnd = c.playerStart + c.gain;
        const int under = points[static_cast<size_t>(count - 1 - slot)];
        EXPECT_LE(under, playerEnd);
        // With 200 steps only 84 points are spread over 205 gaps, so the step is 0 and neighbours
        // may tie. The strict comparisons hold only from a step of 2; below that the list just
        // must not fall.
        if (step >= 2) {
            EXPECT_GT(under, playerEnd - step);
        }
        for (int s = 1; s < rows - 1; ++s) {
            // Pairs that touch the player's slot are left out here, because the checks on `under`,
            // `below` and the score above compare those with the player's new score.
            if (s != slot && s - 1 != slot) {
                EXPECT_LE(points[static_cast<size_t>(count - 1 - s)], points[static_cast<size_t>(count - s)])
                    << s;
            }
        }
        const int below = points[static_cast<size_t>(count - 2 - slot)];
        if (step >= 2) {
            EXPECT_LT(below, playerEnd);
        } else {
            EXPECT_LE(below, playerEnd);
            for (size_t i = 1; i < points.size(); ++i)
                EXPECT_LE(points[i - 1], points[i]) << i;
        }
        EXPECT_GT(points[static_cast<size_t>(count - slot)], playerEnd);
        // A long turn starts with the player's old score among the rows around it.
        if (c.steps >= 20) {
            EXPECT_EQ(points[static_cast<size_t>(slot + 1)], c.playerStart);
        }
    }
}

// The gain is the low end plus the span times the rate times a random factor, cut to a whole
// number: 20 + 30 × 0.5 × 0.8 = 32. A factor above 1 can take it past the top of the range, and at
// rate 0 the factor has no effect.
TEST_F(LeaderboardTest, TurnGainsFollowTheSuccessRate) {
    const UI::Leaderboard::IntRange range{20, 50};
    EXPECT_EQ(PlayerRankSystem::Gain(range, 1.0f, 1.0f), 50);
    EXPECT_EQ(PlayerRankSystem::Gain(range, 0.0f, 1.1f), 20);
    EXPECT_EQ(PlayerRankSystem::Gain(range, 0.5f, 0.8f), 32);
    EXPECT_EQ(PlayerRankSystem::Gain(range, 1.0f, 1.1f), 53) << "33 + 20, cut toward zero";

    Engine::LogCapture log;
    // A rate of 7 is logged and then treated as 1. Taken as it is, it would give a rank gain of at
    // least 20 + 0.8 × 7 × 30 = 188, far outside the bounds below. The turn also runs without a
    // callback.
    Ranks().UpdateLeaderboard(7.0f, nullptr);
    EXPECT_TRUE(log.Contains("success rate 7 is outside 0..1"));
    // At rate 1 the rank gain is 0.8..1.1 × 30 + 20 and the score gain 0.8..1.1 × 100 + 50.
    const int rank = Store().GetInt(PlayerPrefKeys::Keys::PlayerRank, -1);
    const int score = Store().GetInt(PlayerPrefKeys::Keys::PlayerScore, -1);
    EXPECT_GE(500 - rank, 44);
    EXPECT_LE(500 - rank, 53);
    EXPECT_GE(score - 50, 130);
    EXPECT_LE(score - 50, 160);
}

TEST_F(LeaderboardTest, ChoosingAFlagIsStoredAndShownSelectedOnTheNextLaunch) {
    ShowMenu();
    Tap(MenuButton());
    world->Step(kFrame);
    Tap(*Board().customizationButton);
    world->Step(kFrame);
    const std::string custom = "UICanvas/LeaderboardPanel/CustomizationPanel/Card/";
    Tap(Find(custom + "Tabs/FlagTab"));
    world->Step(kFrame);
    Tap(Find(custom + "Pages/FlagPage/Viewport/Grid/Flag3"));
    world->Step(kFrame);
    // Tapping the flag is enough to store it and redraw the player's row; both are checked before
    // Apply is tapped, which then closes the panel.
    EXPECT_EQ(PlayerPrefKeys::GetSelectedCountry(), 3);
    const auto& flags = Player().leaderboardData->countryFlags;
    EXPECT_EQ(Player().countryFlag->sprite, flags[3]);
    Tap(Find(custom + "ApplyButton"));
    world->Step(kFrame);
    EXPECT_FALSE(Visible(Board().customizationPanel.Get()));

    // Looks the picker up again on each call, since Boot() replaces the world, and finds it even
    // while its panel is closed. It collects every marked flag, so a second mark left behind would
    // fail the comparison too.
    auto selectedFlag = [this] {
        auto* picker = world->FindObjectOfType<UI::Leaderboard::CountrySelectionPanel>(true);
        std::vector<int> marked;
        for (const auto& b : picker->Buttons())
            if (b->selected->ActiveSelf()) marked.push_back(b->index);
        return marked;
    };
    // A new World starts with its own store, so the choice is written again as the seed to stand
    // for the next launch.
    Boot([] { PlayerPrefKeys::SetSelectedCountry(3); });
    EXPECT_EQ(selectedFlag(), std::vector<int>{3});
    EXPECT_EQ(Player().countryFlag->sprite, Player().leaderboardData->countryFlags[3]);

    // Capturing must begin before Boot(), because the stored flag is read and reported while the
    // board is being built.
    Engine::LogCapture log;
    Boot([] { PlayerPrefKeys::SetSelectedCountry(999); });
    EXPECT_TRUE(log.Contains("stored flag 999"));
    // An index beyond the flag list is shown as flag 0, but the stored value isn't overwritten.
    EXPECT_EQ(selectedFlag(), std::vector<int>{0});
    EXPECT_EQ(PlayerPrefKeys::GetSelectedCountry(), 999) << "kept until the player chooses";
}

TEST_F(LeaderboardTest, TypingANameStoresItAndRenamesBothRows) {
    ShowMenu();
    Tap(MenuButton());
    world->Step(kFrame);
    Tap(*Board().customizationButton);
    world->Step(kFrame);
    Tap(Find("UICanvas/LeaderboardPanel/CustomizationPanel/Card/Tabs/NameTab"));
    world->Step(kFrame);
    auto* names = world->FindObjectOfType<UI::Leaderboard::NameSelectionPanel>(true);
    Engine::UI::InputField& field = *names->inputField;
    ASSERT_TRUE(field.IsFocused()) << "the name tab starts editing";
    EXPECT_EQ(field.text, "") << "an unnamed player starts from an empty field";
    // The placeholder is held as a more general type, so it must be cast before its text can be
    // read.
    auto* hint = dynamic_cast<Engine::UI::Text*>(field.placeholder.Get());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text, "You");
    EXPECT_TRUE(hint->gameObject->ActiveInHierarchy()) << "\"You\" stands as the placeholder";
    std::vector<std::string> announced;
    names->OnNameChanged.Subscribe([&announced](const std::string& n) { announced.push_back(n); }, nullptr);
    Engine::Input& input = world->Get<Engine::Input>();
    // No tap on the field is needed: opening the tab has focused it, and typed text goes to the
    // focused field on the next frame. The ë takes two bytes in UTF-8, so the name also has to
    // survive as more than plain ASCII.
    input.TextInput("Zoë");
    world->Step(kFrame);
    EXPECT_EQ(PlayerPrefKeys::GetPlayerName(), "Zoë");
    ASSERT_FALSE(announced.empty());
    // Only the last announcement is compared, so the test doesn't depend on how many times one
    // input raises the event.
    EXPECT_EQ(announced.back(), "Zoë");
    auto* preview = names->leaderboardItemFake.Get();
    EXPECT_EQ(Player().nameText->text, "Zoë");
    EXPECT_EQ(preview->nameText->text, "Zoë");

    field.SetText("   ");
    // The name is stored just as typed, blanks included. The default "You" is put in when the row
    // is drawn, so the stored name and the shown one may differ.
    EXPECT_EQ(PlayerPrefKeys::GetPlayerName(), "   ");
    EXPECT_EQ(Player().nameText->text, "You") << "a blank name shows as the default one";
}

// The switch works on the objects themselves: both the rank system's object and the menu button's
// are inactive after Boot(), before any menu is shown.
TEST_F(LeaderboardTest, SwitchedOffTheBoardAndItsButtonAreTakenOut) {
    Game::GameSettings off;
    off.isLeaderboardActive = false;
    Boot({}, off);
    EXPECT_FALSE(lb.rankSystem->gameObject->ActiveSelf());
    EXPECT_FALSE(MenuButton().gameObject->ActiveSelf());
}

// The console refuses a rate outside 0 to 1, where UpdateLeaderboard would log and limit it. The
// missing rank key proves that the refused command stored no turn. At rate 0 the random factor
// drops out, so the move from 500 to 480 is exact.
TEST_F(LeaderboardTest, ConsoleTurnChecksItsRate) {
    Engine::Console& console = world->Get<Engine::Console>();
    EXPECT_NE(console.Execute("leaderboard turn 2").find("RATE must be a number from 0 to 1"),
              std::string::npos);
    EXPECT_EQ(Store().HasKey(PlayerPrefKeys::Keys::PlayerRank), false);
    const nlohmann::json turn = console.ExecuteJson("leaderboard turn 0");
    ASSERT_TRUE(turn["ok"].get<bool>()) << turn.dump();
    EXPECT_EQ(turn["from"].get<int>(), 500);
    EXPECT_EQ(turn["to"].get<int>(), 480) << "the minimum rank gain at rate 0";
    EXPECT_TRUE(BoardShown());
    // Until the running turn is over, a second one is refused, so the console can't cut it short.
    EXPECT_NE(console.Execute("leaderboard turn").find("a turn is playing"), std::string::npos);
}

// Breaks each file in another way: names is cut off in the middle, countries holds a number where
// a list belongs, and the main file parses but has an empty icon list, an icon out of range and no
// leagues. Loading must still give usable tables, each with at least one entry, and log what was
// wrong.
TEST(LeaderboardData, BrokenFilesFallBackToBuiltInTables) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "mm-leaderboard-broken-data";
    // Clears what an interrupted earlier run may have left, since the folder has a fixed name.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Data");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before loading starts.
    std::ofstream(root / "Data/LeaderboardNames.json") << "{\"names\": [";
    std::ofstream(root / "Data/LeaderboardCountries.json") << "{\"countries\": 3}";
    std::ofstream(root / "Data/Leaderboard.json")
        << "{\"rankIcons\": [], \"playerIcons\": [{\"hairStyle\": 9}]}";
    Engine::World world;
    world.Get<Engine::Assets>().SetRoot(root);
    Engine::LogCapture log;
    const auto data = UI::Leaderboard::LoadLeaderboardData(world);
    const auto leagues = UI::Leaderboard::LoadLeagueRecords(world);
    EXPECT_EQ(data->names.size(), 8u);
    EXPECT_EQ(data->countryFlags.size(), 1u);
    EXPECT_EQ(data->rankIcons.size(), 3u);
    EXPECT_EQ(data->playerIcons.size(), 1u);
    EXPECT_EQ(data->playerFakeIcons.size(), 1u);
    // Stops the test here if the count is wrong, because the next line reads the first entry.
    ASSERT_EQ(leagues.size(), 1u);
    EXPECT_EQ(leagues[0].leagueName, "LeagueBronze");
    EXPECT_TRUE(log.Contains("Data/LeaderboardNames"));
    EXPECT_TRUE(log.Contains("no \"countries\""));
    EXPECT_TRUE(log.Contains("hairStyle 9 is not 0..5"));
    EXPECT_TRUE(log.Contains("no \"leagues\""));
    std::filesystem::remove_all(root);
}

}  // namespace
