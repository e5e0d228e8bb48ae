// The spin wheel built into the menus of a headless main scene, driven through its real buttons and the
// real rewarded-ad path, with the feature's clock set by the test.

#include <gtest/gtest.h>

#include "tests/support/DailyFeatureFixture.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdObjects.h"
#include "ads/TavlinSDKManager.h"
#include "daily/spinwheel/SpinWheelData.h"
#include "daily/spinwheel/SpinWheelObjects.h"
#include "daily/spinwheel/WheelController.h"
#include "daily/spinwheel/WheelGift.h"
#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/ServiceRecords.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/GameSettings.h"
#include "game/GameSettingsHandler.h"
#include "game/LevelSaveData.h"
#include "game/PlayerPrefKeys.h"
#include "tests/ui/UiFixture.h"
#include "ui/menus/MenuObjects.h"
#include "ui/panels/CasualMenuPanel.h"

namespace {

using Daily::SpinWheelData;
using Daily::WheelController;
using Game::CurrencyType;
using Game::PlayerPrefKeys;

// Fractions survive down to the clock's own tick and the rest is cut off, so 1.5 becomes one and a
// half seconds and not one.
Game::Ticks Seconds(double s) {
    return std::chrono::duration_cast<Game::Ticks>(std::chrono::duration<double>(s));
}

// The feature's clock is the fixture's `now`, which stands still while Advance runs frames. That
// is why a date can be compared with `now` exactly and a fresh wait still reads "8h 0m" seconds
// after the spin.
class SpinWheelTest : public TestSupport::DailyFeatureFixture {
protected:
    void SetUp() override {
        // The menus, the clock and the reminder event have to be in place before the wheel is
        // built on them, and the menu is shown last. One test calls SetUp again to get a fresh
        // world.
        SetUpMenus(WheelController::clock, Game::EventManager::FreeSpinReadyWhen);
        objects = Daily::BuildSpinWheelObjects(*world, ui, menus, *handler);
        ASSERT_NE(objects.controller, nullptr);
        ShowMenu();
    }

    WheelController& Wheel() { return *objects.controller; }
    std::string SpinLabel() { return Wheel().spinButtonText->text; }
    std::string ButtonStatus() { return Wheel().wheelButtonText->text; }
    bool SpinShown() { return Shown(Wheel().spinButton->gameObject); }
    // A failed ASSERT leaves only this helper, so the calling test goes on with the wheel closed.
    void Open() {
        Tap(*objects.menuButton);
        ASSERT_TRUE(Wheel().IsShown());
    }
    /// Puts the wheel in the state `seconds` after a spin (a free spin stays ready until it is taken,
    /// so the state is set, not waited for).
    void SpunAgo(double seconds) {
        // The date goes in first because UpdateTimer works from it. Clearing the flag lets the
        // timer decide anew: with the whole wait passed it sets the flag again, with less it
        // leaves it false.
        PlayerPrefKeys::SetLastWheelRewardDate(now - Seconds(seconds));
        Wheel().isFreeSpinReady = false;
        Wheel().UpdateTimer();
    }
    /// The segment drawn under the fixed pointer: the one whose slice covers the disc's turn, measured
    /// clockwise from the top on the disc (slices are turned back by their start angle).
    int SegmentUnderPointer() {
        const float turn = Wheel().CurrentAngle();
        const auto& slices = Wheel().pin->transform->Children();
        int found = -1;
        for (const auto& child : slices) {
            const auto* slice = child->GetComponent<Engine::UI::Image>();
            // The pin may carry children that are no slices. They are skipped before their fill
            // and name are read, since std::stoi throws on a name without digits.
            if (!slice || slice->type != Engine::UI::Image::Type::Filled) continue;
            // A slice that begins 90 degrees clockwise is turned to z = 270, and 360 - 270 gives
            // the 90 back. The fmod folds an unturned slice from 360 to 0.
            const float start = std::fmod(360.0f - child->transform->LocalEulerAngles().z, 360.0f);
            const float end = start + 360.0f * slice->fillAmount;
            // The start is excluded and the end included, the same boundary rule GiftIndexAt
            // follows; the small margin absorbs float error at the end. The slice number follows a
            // five-character prefix in the name.
            if (turn > start && turn <= end + 0.001f) found = std::stoi(child->Name().substr(5));
        }
        // Stays -1 when no slice covers the turn, which no gift index can equal.
        return found;
    }

    Daily::SpinWheelObjects objects;
};

// With the level 10 factor of 162, base 7 gives 1134 and pays 1100, while base 100 gives 16200 and
// pays 16000. The rounding step is thus a hundred for smaller amounts and a thousand for larger
// ones, and it never rounds up.
TEST(SpinWheelRules, AmountsGrowWithTheLevelAndRoundDown) {
    struct Case {
        int base, level, expected;
    };
    for (const Case& c : std::vector<Case>{{100, 1, 300},
                                           {100, 10, 16000},
                                           {50, 10, 8100},
                                           {7, 10, 1100},
                                           {1, 30, 1000},
                                           {3, 30, 3100},
                                           {250, 30, 263000},
                                           {0, 30, 0}}) {
        SCOPED_TRACE(std::to_string(c.base) + " at level " + std::to_string(c.level));
        EXPECT_EQ(WheelController::AmountForLevel(c.base, c.level), c.expected);
    }
}

// A stop exactly on a boundary belongs to the slice that ends there: 90 still pays gift 0 and 91
// pays gift 1. Whole turns drop out, so 1080 + 181 counts as 181 and pays gift 2. When the first
// angle is 30, a stop at 10 falls before it and still pays gift 0, and anything past the last
// angle pays the last gift.
TEST(SpinWheelRules, StopAngleChoosesTheGiftBelowIt) {
    const std::vector<int> quarters = {0, 90, 180, 270};
    const std::vector<int> late = {30, 120, 240};
    struct Case {
        const std::vector<int>* angles;
        float stop;
        int gift;
    };
    for (const Case& c : std::vector<Case>{{&quarters, 45.0f, 0},
                                           {&quarters, 90.0f, 0},
                                           {&quarters, 91.0f, 1},
                                           {&quarters, 300.0f, 3},
                                           {&quarters, 0.0f, 0},
                                           {&quarters, 359.9f, 3},
                                           {&quarters, 1080.0f + 181.0f, 2},
                                           {&late, 10.0f, 0},
                                           {&late, 300.0f, 2}}) {
        SCOPED_TRACE(c.stop);
        EXPECT_EQ(WheelController::GiftIndexAt(*c.angles, c.stop), c.gift);
    }
}

TEST_F(SpinWheelTest, NewPlayerOpensTheWheelAndTheSpinIsFree) {
    EXPECT_EQ(ButtonStatus(), "Free");
    EXPECT_EQ(handler->wheelOfFortune.Get(), Wheel().gameObject);
    EXPECT_EQ(handler->wheelOfFortuneButton.Get(), objects.menuButton->gameObject);
    EXPECT_FALSE(PlayerPrefKeys::Store().HasKey(PlayerPrefKeys::Keys::LastWheelRewardDate))
        << "a missing last spin reads as three days ago without being stored";
    // Set after the wheel was built, so the amounts checked below have to follow the current level
    // and not the one at build time.
    Save::LevelSaveData::SetLevel(10);
    Open();
    EXPECT_TRUE(Wheel().isFreeSpinReady);
    EXPECT_EQ(SpinLabel(), "Free");
    EXPECT_TRUE(Shown(Wheel().freeText.Get()));
    EXPECT_FALSE(Shown(Wheel().rwIcon.Get()));
    EXPECT_TRUE(Wheel().spinButton->interactable);
    EXPECT_FALSE(Shown(Wheel().nextSpinTimeParent.Get()));
    // The shipped wheel at level 10 (factor 162).
    const auto& gifts = Wheel().giftData;
    // The two lists run in parallel: an index found in the angles is used directly on the gifts.
    ASSERT_EQ(gifts.size(), Wheel().angles.size());
    for (const auto& gift : gifts) {
        EXPECT_EQ(gift.currentAmount, WheelController::AmountForLevel(gift.amount, 10));
        const Engine::UI::Image* look =
            (gift.giftType == WheelController::GiftType::Gem ? Wheel().gemIcon : Wheel().goldIcon).Get();
        EXPECT_EQ(gift.wheelGift->icon->color, look->color);
        // The painted money icon says which money it is; the amount is a bare short number.
        EXPECT_NE(gift.wheelGift->icon->sprite, nullptr);
        EXPECT_EQ(gift.wheelGift->icon->sprite, look->sprite);
        EXPECT_EQ(gift.wheelGift->amountText->text.find('$'), std::string::npos)
            << gift.wheelGift->amountText->text;
    }
    // An amount of 16000, which a base of 100 gives at level 10, is shortened to this.
    EXPECT_EQ(gifts[1].wheelGift->amountText->text, "16K");
    Tap(*Wheel().quitButton);
    EXPECT_FALSE(Wheel().IsShown());
}

TEST_F(SpinWheelTest, FreeSpinTurnsVisiblyLandsOnThePaidSegmentAndRestartsTheWait) {
    Save::LevelSaveData::SetLevel(3);
    // Without any ad to load, a free spin must still work, and the button must be dead once the
    // free spin is used up.
    world->Get<Engine::AdNetwork>().SetPolicy(Engine::AdFillPolicy::NoFill);
    for (uint32_t seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE(seed);
        // Seeded before the tap because the spin draws its stop from this generator; each seed
        // gives a repeatable stop.
        world->random.Seed(seed);
        // Exactly the whole wait has passed, so nothing is left and the spin is due.
        SpunAgo(Wheel().FreeSpinSeconds());
        // Emptied after the state is set up, so the counts below belong to this round's spin
        // alone.
        payments.clear();
        reminders.clear();
        Open();
        // The disc keeps its angle from the round before, so the distance turned has to be
        // measured from here.
        const float start = Wheel().CurrentAngle();
        Tap(*Wheel().spinButton);
        EXPECT_FALSE(SpinShown()) << "the spin button hides while the wheel turns";
        EXPECT_TRUE(Wheel().IsSpinning());
        EXPECT_FALSE(Wheel().isFreeSpinReady);
        EXPECT_EQ(PlayerPrefKeys::GetLastWheelRewardDate(), now);
        ASSERT_EQ(reminders.size(), 1u);
        EXPECT_EQ(reminders[0], Wheel().freeSpinTime);
        // Between three and six full turns, whatever angle the disc started from.
        const float range = Wheel().resultAngle - start;
        EXPECT_GE(range, 1080.0f);
        EXPECT_LE(range, 2160.0f);
        // The prize is stored with the spin (a kill while the wheel turns keeps both) and shown when
        // the wheel stops.
        EXPECT_EQ(payments.size(), 1u) << "the prize is stored when the spin starts";
        Advance(2.0);
        EXPECT_NE(Wheel().CurrentAngle(), start) << "the disc turns";
        // Together with the 2 seconds above this outlasts the rotation.
        Advance(2.2);
        EXPECT_FALSE(Wheel().IsSpinning());
        // resultAngle keeps its full turns while the disc reports a single one: a result of 1261
        // would rest at 181.
        EXPECT_NEAR(Wheel().CurrentAngle(), std::fmod(Wheel().resultAngle, 360.0f), 0.01f);
        // Two separate routes must agree: the angle rule that chooses the payment and the slice
        // images as they are drawn.
        const int gift = WheelController::GiftIndexAt(Wheel().angles, Wheel().resultAngle);
        EXPECT_EQ(SegmentUnderPointer(), gift) << "the pointer rests on the segment that pays";
        ASSERT_EQ(payments.size(), 1u);
        const WheelController::GiftData& paid = Wheel().giftData[static_cast<size_t>(gift)];
        EXPECT_EQ(payments[0].type, WheelController::CurrencyOf(paid.giftType));
        EXPECT_EQ(payments[0].amount, WheelController::AmountForLevel(paid.amount, 3));
        EXPECT_EQ(payments[0].icons, WheelController::IconCount(payments[0].amount));
        EXPECT_EQ(payments[0].origin, glm::vec2(0.5f, 0.5f));
        EXPECT_TRUE(SpinShown());
        EXPECT_TRUE(Shown(Wheel().nextSpinTimeParent.Get()));
        EXPECT_EQ(Wheel().nextSpinTime->text, "8h 0m");
        EXPECT_EQ(ButtonStatus(), "8h 0m");
        EXPECT_FALSE(Wheel().spinButton->interactable) << "no rewarded ad is loaded";
        EXPECT_FALSE(Shown(Wheel().rwIcon.Get()));
        // Closed again so that the next round can open the wheel from the menu.
        Tap(*Wheel().quitButton);
    }
}

TEST_F(SpinWheelTest, TimerTextsFollowTheWait) {
    struct Case {
        double left;
        const char* text;
    };
    // Only the two largest units are shown and the remainder is dropped: 3700 seconds are 1h 1m
    // 40s and read "1h 1m", and 1.5 seconds read "0m 1s".
    for (const Case& c : std::vector<Case>{{61.0, "1m 1s"}, {3700.0, "1h 1m"}, {1.5, "0m 1s"}}) {
        SCOPED_TRACE(c.text);
        SpunAgo(Wheel().FreeSpinSeconds() - c.left);
        // Long enough for the wheel's own periodic tick to run; the clock does not move, so the
        // time left stays as set.
        Advance(1.05);
        EXPECT_EQ(Wheel().nextSpinTime->text, c.text);
        EXPECT_EQ(ButtonStatus(), c.text);
        EXPECT_FALSE(Wheel().isFreeSpinReady);
    }
    // The last case left 1.5 seconds, so 1.0 remains. The wheel counts that as due, though it did
    // not at 1.5. No UpdateTimer call follows, so the tick has to notice it.
    now += Seconds(0.5);  // one second left: due
    Advance(1.05);
    EXPECT_TRUE(Wheel().isFreeSpinReady);
    EXPECT_EQ(ButtonStatus(), "Free");
}

TEST_F(SpinWheelTest, RewardedSpinGoesThroughTheAdAndRestartsTheWait) {
    struct Case {
        Engine::AdFillPolicy policy;
        bool paid;
    };
    // Both ads are loaded and shown; only the first earns the reward. The second must leave the
    // date, the payments and the reminders untouched.
    for (const Case& c :
         std::vector<Case>{{Engine::AdFillPolicy::Fill, true}, {Engine::AdFillPolicy::Early, false}}) {
        SCOPED_TRACE(Engine::AdFillPolicyName(c.policy));
        // Builds everything anew, so the second case does not inherit the ad, the date or the
        // payments of the first.
        SetUp();
        world->Get<Engine::AdNetwork>().SetPolicy(c.policy);
        // The free spin must not be due here, or the tap would take it and never reach the ad.
        SpunAgo(7.0 * 3600.0);  // an hour to the free spin
        Advance(10.0);          // the rewarded ad has loaded; the ticks saw it
        ASSERT_EQ(TavlinSDK::TavlinSDKManager::rewardedState,
                  TavlinSDK::TavlinSDKManager::RewardedState::Ready);
        Open();
        EXPECT_TRUE(Shown(Wheel().rwIcon.Get()));
        EXPECT_FALSE(Shown(Wheel().freeText.Get()));
        EXPECT_TRUE(Wheel().spinButton->interactable);
        EXPECT_EQ(SpinLabel(), "SPIN");
        const Game::DateTime before = PlayerPrefKeys::GetLastWheelRewardDate();
        Tap(*Wheel().spinButton);
        EXPECT_FALSE(Wheel().IsSpinning()) << "the wheel waits for the ad";
        Advance(8.0);  // the ad plays and closes
        EXPECT_EQ(DesignEvents("Rewarded:SpinWheel"), c.paid ? 1 : 0);
        if (c.paid) {
            EXPECT_EQ(PlayerPrefKeys::GetLastWheelRewardDate(), now) << "the free spin's wait starts again";
            // The wheel starts only after the ad, so a full rotation is allowed on top of the ad's
            // time.
            Advance(Wheel().rotateDuration);
            EXPECT_EQ(payments.size(), 1u);
            EXPECT_EQ(Wheel().nextSpinTime->text, "8h 0m");
        } else {
            EXPECT_EQ(PlayerPrefKeys::GetLastWheelRewardDate(), before);
            EXPECT_TRUE(payments.empty());
            EXPECT_TRUE(reminders.empty());
        }
    }
}

TEST_F(SpinWheelTest, WaitingWithoutAnAdRefusesTheSpin) {
    world->Get<Engine::AdNetwork>().SetPolicy(Engine::AdFillPolicy::NoFill);
    SpunAgo(60.0);
    Advance(1.05);
    Open();
    EXPECT_FALSE(Wheel().spinButton->interactable);
    // Calling Spin directly bypasses the disabled button, so the refusal has to come from Spin
    // itself.
    Wheel().Spin();  // even from code: neither free nor paid
    EXPECT_FALSE(Wheel().IsSpinning());
    EXPECT_EQ(PlayerPrefKeys::GetLastWheelRewardDate(), now - Seconds(60.0));
}

TEST_F(SpinWheelTest, BrokenWheelDataIsRepairedWithOneLinePerFault) {
    SpinWheelData shipped = SpinWheelData::Load(*world);
    EXPECT_EQ(SpinWheelData::Validate(shipped, "shipped"), 0);
    EXPECT_EQ(shipped.slices.size(), 8u);

    // Capturing begins after the shipped data was read, so only lines about the broken data are
    // counted.
    Engine::LogCapture log;
    SpinWheelData bad;
    bad.freeSpinTime = {-1.0f, 0.0f, 0.0f};
    bad.rotateRange = {2000.0f, 1000.0f};
    // Each slice is start angle, gift type, amount. Type 5 and amount -4 are one fault each; with
    // the negative time and the reversed range that makes four.
    bad.slices = {{0, 5, 10}, {90, 1, -4}};
    EXPECT_EQ(SpinWheelData::Validate(bad, "Data/Test.json"), 4);
    // A bad time or range falls back to the default as a whole, while a bad slice field becomes 0
    // and the slice stays.
    EXPECT_EQ(bad.freeSpinTime, SpinWheelData::Default().freeSpinTime);
    EXPECT_EQ(bad.rotateRange, SpinWheelData::Default().rotateRange);
    EXPECT_EQ(bad.slices[0].giftType, 0);
    EXPECT_EQ(bad.slices[1].amount, 0);
    EXPECT_EQ(log.Lines().size(), 4u);

    // An empty list, angles out of order (200 before 120) and an angle of 360 cannot be mended
    // slice by slice. Each counts as one fault and the whole list is replaced by the default.
    for (const std::vector<Daily::WheelSlice>& slices : {std::vector<Daily::WheelSlice>{},
                                                         {{0, 0, 10}, {200, 0, 10}, {120, 0, 10}},
                                                         {{0, 0, 1}, {360, 0, 1}}}) {
        SpinWheelData wrong;
        wrong.slices = slices;
        EXPECT_EQ(SpinWheelData::Validate(wrong, "Data/Test.json"), 1);
        EXPECT_EQ(wrong.slices.size(), SpinWheelData::Default().slices.size());
    }
}

TEST_F(SpinWheelTest, ConsoleSkipMakesTheFreeSpinDue) {
    SpunAgo(0.0);
    Advance(1.05);
    auto& console = world->Get<Engine::Console>();
    EXPECT_EQ(console.ExecuteJson("spinwheel")["freeSpinReady"], false);
    // The spin was just taken, so skipping 8 hours covers the wait exactly. The button text is
    // checked without running a frame, so the command itself must refresh it.
    const nlohmann::json skipped = console.ExecuteJson("spinwheel skip 8");
    EXPECT_EQ(skipped["ok"], true);
    EXPECT_EQ(skipped["freeSpinReady"], true);
    EXPECT_EQ(ButtonStatus(), "Free");
    // A skip without a number of hours is refused.
    EXPECT_EQ(console.ExecuteJson("spinwheel skip")["ok"], false);
}

TEST_F(SpinWheelTest, SwitchedOffTheFeatureLeavesTheMenu) {
    auto settings = std::make_shared<Game::GameSettings>();
    settings->isWheelOfFortuneActive = false;
    // The switches are put in place before the handler's object is activated, and the result is
    // checked at once, with no frame in between.
    handler->gameSettings = settings;
    handlerObject->SetActive(true);
    EXPECT_FALSE(objects.menuButton->gameObject->ActiveSelf());
    EXPECT_FALSE(Wheel().gameObject->ActiveSelf());
}

}  // namespace
