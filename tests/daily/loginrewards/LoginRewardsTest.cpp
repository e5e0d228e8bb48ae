// The login reward panel built into the menus of a headless main scene, driven through its real buttons
// with the feature's clock set by the test.

#include <gtest/gtest.h>

#include "tests/support/DailyFeatureFixture.h"

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdObjects.h"
#include "daily/loginrewards/LoginRewardItem.h"
#include "daily/loginrewards/LoginRewardObjects.h"
#include "daily/loginrewards/LoginRewardsController.h"
#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/services/ServiceRecords.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/GameSettings.h"
#include "game/GameSettingsHandler.h"
#include "game/PlayerPrefKeys.h"
#include "tests/ui/UiFixture.h"
#include "ui/menus/MenuObjects.h"
#include "ui/panels/CasualMenuPanel.h"

namespace {

using Daily::LoginReward;
using Daily::LoginRewardItem;
using Daily::LoginRewardsController;
using Daily::LoginRewardsData;
using Game::CurrencyType;
using Game::PlayerPrefKeys;

// Takes fractional hours, so a test can write 1.0 / 3600.0 for one second. The cast cuts off
// whatever is smaller than one Game::Ticks unit.
Game::Ticks Hours(double h) {
    return std::chrono::duration_cast<Game::Ticks>(std::chrono::duration<double, std::ratio<3600>>(h));
}

// Drives the panel from two independent sources of time: `now`, which the controller reads as its
// clock, and the frames run by Advance, which make the menu tick. Tests move both through Wait,
// act through Open and Claim, then compare the panel's texts and visibility with the stored
// preferences and with the `payments` and `reminders` collected by the base fixture.
class LoginRewardsTest : public TestSupport::DailyFeatureFixture {
protected:
    // The menus and the clock come first because the reward objects are built onto them, and the
    // menu is shown last so that it opens with the panel in place. A failed ASSERT here keeps the
    // test body from running.
    void SetUp() override {
        SetUpMenus(LoginRewardsController::clock, Game::EventManager::LoginRewardWhen);
        objects = Daily::BuildLoginRewardObjects(*world, ui, menus, *handler);
        ASSERT_NE(objects.controller, nullptr);
        ShowMenu();
    }

    /// Moves the feature's clock and lets one menu tick pass.
    void Wait(double hours) {
        // The clock moves before the frames run, so the tick that follows already sees the new
        // time. The frames do not add to `now`: after a wait of 20 hours less one second the timer
        // still reads "0m 1s".
        now += Hours(hours);
        Advance(1.05);
    }

    LoginRewardsController& Controller() { return *objects.controller; }
    std::string ButtonStatus() { return Controller().loginRewardsButtonText->text; }
    std::string Timer() { return Controller().timeRemainingText->text; }
    using DailyFeatureFixture::Shown;
    // A template of the same name would hide the base class's overloads, hence the using
    // declaration above. An empty reference counts as not shown.
    template <class C>
    static bool Shown(const Engine::Ref<C>& c) {
        return c && c->gameObject->ActiveInHierarchy();
    }
    // Goes through the menu button, so it also proves that the button is wired to the panel. A
    // failed ASSERT leaves just this helper; the calling test carries on.
    void Open() {
        Tap(*objects.menuButton);
        ASSERT_TRUE(Controller().IsShown());
    }
    // Needs an open panel and a ready reward, since the button must be active along with all its
    // parents. After a claim, call Wait past the period first, or the ASSERT fails.
    void Claim() {
        ASSERT_TRUE(Shown(Controller().claimButton));
        Tap(*Controller().claimButton);
    }

    Daily::LoginRewardObjects objects;
};

TEST_F(LoginRewardsTest, NewPlayerSeesDayOneReadyAtOnce) {
    EXPECT_EQ(ButtonStatus(), "Ready");
    EXPECT_TRUE(objects.menuButton->interactable);
    EXPECT_EQ(handler->loginReward.Get(), Controller().gameObject);
    EXPECT_EQ(handler->loginRewardButton.Get(), objects.menuButton->gameObject);
    EXPECT_FALSE(Controller().IsShown()) << "the panel waits for its button";
    // The first read stored the default: three days ago, so the first reminder lies 48 hours back.
    EXPECT_EQ(PlayerPrefKeys::GetLastLoginRewardClaimDate(), now - Hours(72));
    ASSERT_EQ(reminders.size(), 1u);
    // The x component is the distance in hours from now to one day after the last claim: -72 + 24
    // = -48. The same sum gives 24 right after a claim.
    EXPECT_EQ(reminders[0], glm::vec3(-48.0f, 0.0f, 0.0f));

    Open();
    ASSERT_EQ(Controller().rewardItems.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        LoginRewardItem& tile = *Controller().rewardItems[i];
        EXPECT_EQ(tile.dayText->text, std::to_string(i + 1));
        // No day has been claimed yet, so the glow belongs to index 0 alone.
        EXPECT_EQ(Shown(tile.nextRewardGlow.Get()), i == 0);
        EXPECT_FALSE(Shown(tile.claimedIconImage));
    }
    EXPECT_EQ(Controller().rewardItems[0]->amountText->text, "500");
    // Large amounts are shortened with a K, while 500 above is written out.
    EXPECT_EQ(Controller().rewardItems[6]->amountText->text, "50K");
    EXPECT_EQ(Controller().rewardItems[2]->amountText->text, "20") << "gems have no money sign";
    EXPECT_EQ(Controller().rewardItems[4]->amountText->text, "x3") << "tickets read as a count";
    EXPECT_TRUE(Shown(Controller().claimButton));
    EXPECT_FALSE(Shown(Controller().timeRemainingRect.Get()));
    EXPECT_FALSE(Shown(Controller().allRewardsClaimedText));

    Tap(*Controller().closeButton);
    EXPECT_FALSE(Controller().IsShown());
}

TEST_F(LoginRewardsTest, ClaimPaysTheDayAndStartsTheWait) {
    Open();
    // Read before the claim, because a claimed tile is darkened and the original colour is needed
    // for the comparison below.
    const glm::vec4 face = Controller().rewardItems[0]->backgroundImage->color;
    Claim();
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0].type, CurrencyType::Gold);
    EXPECT_EQ(payments[0].origin, glm::vec2(0.5f, 0.5f));
    // A third of the amount, held between 5 and 30: 500 / 3 is 166, so 30 icons fly.
    EXPECT_EQ(payments[0].icons, 30);
    EXPECT_EQ(payments[0].amount, 500);
    EXPECT_EQ(PlayerPrefKeys::GetLoginRewardsDay(), 1);
    EXPECT_EQ(PlayerPrefKeys::GetLastLoginRewardClaimDate(), now);
    EXPECT_EQ(DesignEvents("DailyLoginRewardClaimedDay1"), 1);
    // The reminder lies 24 hours ahead although the next reward is ready after 20.
    EXPECT_EQ(reminders.back(), glm::vec3(24.0f, 0.0f, 0.0f));

    Wait(1.0 / 3600.0);
    // One second into the 20 hours leaves 19h 59m 59s; from one hour upwards the seconds are
    // dropped, not rounded.
    EXPECT_EQ(Timer(), "19h 59m");
    EXPECT_EQ(ButtonStatus(), "19h 59m");
    EXPECT_FALSE(Shown(Controller().claimButton));
    EXPECT_TRUE(Shown(Controller().timeRemainingRect.Get()));
    LoginRewardItem& first = *Controller().rewardItems[0];
    EXPECT_TRUE(Shown(first.claimedIconImage));
    EXPECT_FALSE(Shown(first.nextRewardGlow.Get()));
    // Only the colour channels are scaled by 0.8; the alpha stays, so the tile gets darker but not
    // more transparent.
    EXPECT_EQ(first.backgroundImage->color, face * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
    EXPECT_TRUE(Shown(Controller().rewardItems[1]->nextRewardGlow.Get()));
    EXPECT_FALSE(Shown(Controller().rewardItems[1]->claimedIconImage));

    Controller().ClaimReward();  // a second claim in the wait pays nothing
    EXPECT_EQ(payments.size(), 1u);
    EXPECT_EQ(PlayerPrefKeys::GetLoginRewardsDay(), 1);
}

TEST_F(LoginRewardsTest, NextDayWaitsForThePeriodAndAMissedDayWaitsForItsClaim) {
    Open();
    Claim();
    Wait(20.0 - 1.0 / 3600.0);
    // Below one hour the text changes from hours and minutes to minutes and seconds.
    EXPECT_EQ(Timer(), "0m 1s");
    Wait(1.0 / 3600.0);
    EXPECT_FALSE(Controller().IsRewardClaimable()) << "exactly the period is not yet past it";
    Wait(10.0);  // 30 hours after the claim: ready for 10 hours, still day 2
    EXPECT_TRUE(Controller().IsRewardClaimable());
    EXPECT_EQ(ButtonStatus(), "Ready");
    Claim();
    // The 1500 of day 2 is paid although ten hours went by unused: being late neither skips a day
    // nor sends the player back to day 1.
    EXPECT_EQ(payments.back().amount, 1500);
    EXPECT_EQ(PlayerPrefKeys::GetLoginRewardsDay(), 2);
    Wait(19.0);  // counted from the new claim, not from when the day became ready
    EXPECT_EQ(Timer(), "1h 0m");
}

TEST_F(LoginRewardsTest, AfterTheLastDayThePanelStaysAllClaimed) {
    Open();
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        Claim();
        EXPECT_EQ(DesignEvents("DailyLoginRewardClaimedDay" + std::to_string(day)), 1);
        // 21 hours is past the 20-hour period, so the next round finds its claim button. After the
        // seventh claim the same wait leads into the state checked below.
        Wait(21.0);
    }
    ASSERT_EQ(payments.size(), 6u) << "day 5 pays ad-skip tickets, not a currency";
    EXPECT_EQ(PlayerPrefKeys::GetAdSkipTicketsHeld(), 3);
    // A wait of 0.0 still runs one menu tick. The 1000 hours show that no new round of rewards
    // begins, however long the player stays away.
    for (double hours : {0.0, 1000.0}) {
        Wait(hours);
        EXPECT_TRUE(Controller().claimedAllRewards);
        EXPECT_FALSE(Controller().IsRewardClaimable());
        EXPECT_TRUE(Shown(Controller().allRewardsClaimedText));
        EXPECT_FALSE(Shown(Controller().claimButton));
        EXPECT_FALSE(Shown(Controller().timeRemainingRect.Get()));
        EXPECT_EQ(ButtonStatus(), "");
    }
    for (const auto& tile : Controller().rewardItems) {
        EXPECT_TRUE(Shown(tile->claimedIconImage));
        EXPECT_FALSE(Shown(tile->nextRewardGlow.Get()));
    }
    // Called directly because the button is hidden by now; the controller itself has to refuse.
    Controller().ClaimReward();
    EXPECT_EQ(payments.size(), 6u);
    EXPECT_EQ(PlayerPrefKeys::GetLoginRewardsDay(), 7);
}

TEST_F(LoginRewardsTest, EachRewardTypePaysItsOwnWay) {
    struct Case {
        LoginReward reward;
        bool paysCurrency;
        CurrencyType type;
        int icons;
    };
    // The icon counts cover the rule at both ends: 100 / 3 is 33 and is cut to 30, 60 gives 20, 45
    // gives 15, and 9 / 3 is 3 and is raised to 5. The last case pays no currency, so its type and
    // icons are not compared.
    const std::vector<Case> cases = {
        {{LoginReward::RewardType::Gold, "Coin", 100}, true, CurrencyType::Gold, 30},
        {{LoginReward::RewardType::Gold, "Coin", 60}, true, CurrencyType::Gold, 20},
        {{LoginReward::RewardType::Gold, "", 9}, true, CurrencyType::Gold, 5},
        {{LoginReward::RewardType::Gem, "Gem", 45}, true, CurrencyType::Gem, 15},
        {{LoginReward::RewardType::AdSkip, "Ticket", 2}, false, CurrencyType::Gold, 0},
    };
    LoginRewardsController& c = Controller();
    // The table is swapped inside the live controller before any claim. The stored day is still 0,
    // so case i is paid by claim i + 1 and the cases must be claimed in order.
    c.loginRewardsData.loginRewards.clear();
    for (const Case& k : cases)
        c.loginRewardsData.loginRewards.push_back(k.reward);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        payments.clear();
        // Tickets add up over the cases, so the checks compare with the count before this claim.
        const int tickets = PlayerPrefKeys::GetAdSkipTicketsHeld();
        now += Hours(21.0);
        // Called directly, so no frames have to run after the clock has moved past the 20-hour
        // period.
        c.CheckStatus();
        ASSERT_TRUE(c.IsRewardClaimable());
        c.ClaimReward();
        const Case& k = cases[i];
        if (k.paysCurrency) {
            ASSERT_EQ(payments.size(), 1u);
            EXPECT_EQ(payments[0].type, k.type);
            EXPECT_EQ(payments[0].icons, k.icons);
            EXPECT_EQ(payments[0].amount, k.reward.rewardAmount);
            EXPECT_EQ(PlayerPrefKeys::GetAdSkipTicketsHeld(), tickets);
        } else {
            EXPECT_TRUE(payments.empty());
            EXPECT_EQ(PlayerPrefKeys::GetAdSkipTicketsHeld(), tickets + k.reward.rewardAmount);
        }
    }
}

TEST_F(LoginRewardsTest, BrokenTablesAreRepairedWithOneLinePerFault) {
    LoginRewardsData shipped = LoginRewardsData::Load(*world);
    EXPECT_EQ(LoginRewardsData::Validate(shipped, "shipped"), 0);
    EXPECT_EQ(shipped.loginRewards.size(), 7u);
    EXPECT_EQ(shipped.hoursBetweenLoginRewards, 20.0f);

    // Starts after the shipped table was checked, so the line count below belongs to the broken
    // table alone.
    Engine::LogCapture log;
    LoginRewardsData bad;
    bad.hoursBetweenLoginRewards = -3.0f;
    // Three faults in all: the negative hours, a reward type outside the enum and the negative
    // amount. The empty sprite names are not counted as faults.
    bad.loginRewards = {{static_cast<LoginReward::RewardType>(7), "", 10},
                        {LoginReward::RewardType::Gem, "", -5}};
    EXPECT_EQ(LoginRewardsData::Validate(bad, "Data/Test.json"), 3);
    EXPECT_EQ(bad.hoursBetweenLoginRewards, 20.0f);
    EXPECT_EQ(bad.loginRewards[0].rewardType, LoginReward::RewardType::Gold);
    EXPECT_EQ(bad.loginRewards[1].rewardAmount, 0);
    EXPECT_EQ(log.Lines().size(), 3u);
    // Days are numbered from 1 in the message, so the second entry is day 2.
    EXPECT_TRUE(log.Contains("Data/Test.json: day 2 pays -5"));

    LoginRewardsData empty;
    empty.loginRewards.clear();
    // An empty list counts as one fault and is replaced by the whole default list; the default
    // hours are valid and add nothing.
    EXPECT_EQ(LoginRewardsData::Validate(empty, "Data/Test.json"), 1);
    EXPECT_EQ(empty.loginRewards.size(), LoginRewardsData::Default().loginRewards.size());
}

TEST_F(LoginRewardsTest, ConsoleSkipMovesOnlyTheFeaturesClock) {
    Open();
    Claim();
    auto& console = world->Get<Engine::Console>();
    EXPECT_EQ(console.ExecuteJson("loginrewards")["ready"], false);
    // Half an hour past the period. No Wait follows, so the command itself has to refresh the
    // status and the button text.
    const nlohmann::json skipped = console.ExecuteJson("loginrewards skip 20.5");
    EXPECT_EQ(skipped["ok"], true);
    EXPECT_EQ(skipped["ready"], true);
    EXPECT_EQ(skipped["day"], 1);
    EXPECT_EQ(ButtonStatus(), "Ready");
    EXPECT_EQ(console.ExecuteJson("loginrewards skip soon")["ok"], false);
    // 20.5 - 21 puts the clock half an hour before the claim, so the reward has to wait again.
    EXPECT_EQ(console.ExecuteJson("loginrewards skip -21")["ready"], false);
}

TEST_F(LoginRewardsTest, SwitchedOffTheFeatureLeavesTheMenu) {
    auto settings = std::make_shared<Game::GameSettings>();
    settings->isLoginRewardActive = false;
    // The handler acts on its settings when its object is activated, so they must be swapped
    // before the next line.
    handler->gameSettings = settings;
    handlerObject->SetActive(true);
    // ActiveSelf tells that the object itself was switched off, not just hidden along with a
    // parent.
    EXPECT_FALSE(objects.menuButton->gameObject->ActiveSelf());
    EXPECT_FALSE(Controller().gameObject->ActiveSelf());
}

}  // namespace
