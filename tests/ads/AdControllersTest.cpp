// Start-up of the ad services, the load back-off, the interstitial controller's cooldown, rewarded
// outcomes reaching the caller, and the revenue reports.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdLoadRetry.h"
#include "ads/AttributionManager.h"
#include "ads/TavlinExecutor.h"
#include "engine/core/Log.h"
#include "engine/services/ServiceRecords.h"
#include "game/PlayerPrefKeys.h"
#include "game/RemoteConfig.h"
#include "game/RemoteConfigValues.h"
#include "tests/ads/AdsFixture.h"

namespace AdsTest {
namespace {

using nlohmann::json;
using RewardedState = TavlinSDK::TavlinSDKManager::RewardedState;

// Parses the stored JSON text of each matching record into a value of its own, in the order Find
// returns them. The tests can then compare single fields and go on using the result after further
// records are added.
std::vector<json> Records(Engine::World& world, const char* service, const char* type) {
    std::vector<json> out;
    for (const Engine::ServiceRecord& r : world.Get<Engine::ServiceRecords>().Find(service, type))
        out.push_back(r.Json());
    return out;
}

using AdControllersTest = AdsFixture;

// The waits are checked from both sides. The network is ready at 0.5 s, so the rewarded load is
// due at 2.5 s and the interstitial load at 8.5 s.
TEST_F(AdControllersTest, StartUpInitialisesTheServicesAndStartsEachControllerOnTime) {
    Advance(0.6);  // the network reports itself initialised after 0.5 s
    ASSERT_TRUE(Network().IsInitialized());
    EXPECT_EQ(Network().SdkKey(), "test-sdk-key");
    const std::string userId = Game::PlayerPrefKeys::GetUserID();
    EXPECT_EQ(userId.size(), 18u);
    EXPECT_EQ(userId.substr(0, 2), "DE");
    EXPECT_EQ(Network().UserId(), userId);
    EXPECT_EQ(Network().Status()["dataProcessing"]["Tidewick Network"],
              json({{"options", {"LDU"}}, {"country", 0}, {"state", 0}}));
    ASSERT_EQ(Records(*world, "attribution", "start").size(), 1u);
    EXPECT_EQ(Records(*world, "attribution", "start")[0]["name"], "apptoken1234");
    EXPECT_EQ(Records(*world, "analytics", "initialize").size(), 1u);
    // The Android and iOS identifiers are held side by side. The headless network is asked for the
    // Android ones, which is why the tests look up the "a-" units.
    EXPECT_EQ(ads.rewardedAdController->adUnitId, "a-rewarded");
    EXPECT_EQ(ads.rewardedAdController->IOSadUnitId, "i-rewarded");

    // Rewarded ads start 2 s after the initialisation, interstitials 8 s after it (game time).
    Advance(1.8);
    // The clock stands at about 2.4 s (0.6 + 1.8 plus the set-up frame), just short of 2.5 s. The
    // next 0.2 s crosses that point.
    EXPECT_EQ(Network().GetAdState("a-rewarded"), Engine::AdState::NotLoaded);
    Advance(0.2);
    EXPECT_EQ(Network().GetAdState("a-rewarded"), Engine::AdState::Loading);
    Advance(5.8);
    // About 8.4 s have passed, again a tenth of a second before the load is due.
    EXPECT_EQ(Network().GetAdState("a-inter"), Engine::AdState::NotLoaded);
    Advance(0.2);
    EXPECT_EQ(Network().GetAdState("a-inter"), Engine::AdState::Loading);

    // The identifier is kept: a later start reuses the stored one.
    Build();
    // Build replaced the World, so an equal identifier shows that the value was read back from
    // storage and not generated again.
    Advance(0.6);
    EXPECT_EQ(Network().UserId(), userId);
}

TEST_F(AdControllersTest, TheShippedIdentifiersRecordLoadsWithEveryField) {
    // The capture has to exist before Load runs, or lines logged while loading would be missed.
    Engine::LogCapture log;
    TavlinSDK::TavlinSDKData data;
    ASSERT_TRUE(TavlinSDK::TavlinSDKData::Load(*world, data));
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    for (const std::string* field :
         {&data.sdkKey, &data.attributionAppToken, &data.androidBannerKey, &data.androidInterKey,
          &data.androidRewardedKey, &data.IOSBannerKey, &data.IOSInterKey, &data.IOSRewardedKey})
        EXPECT_FALSE(field->empty());
}

TEST_F(AdControllersTest, FailedLoadsBackOffExponentiallyAndASuccessResetsTheWait) {
    // The delay is 2 to the power of the attempt, capped at 64 s: attempt 1 gives 2 and attempt 6
    // gives 64. Attempt 40 gives 64 as well, where the bare power would mean centuries.
    EXPECT_EQ(TavlinSDK::LoadRetryDelay(1), 2.0f);
    EXPECT_EQ(TavlinSDK::LoadRetryDelay(6), 64.0f);
    EXPECT_EQ(TavlinSDK::LoadRetryDelay(40), 64.0f);

    // Without load latency a failure falls on the frame of its request, so the gaps measured below
    // are the retry waits alone.
    Build([](Engine::AdNetworkSettings& s) { s.loadLatency = 0.0; });
    // The policy is set before the first load starts at about 2.5 s, so that load fails too.
    Network().SetPolicy(Engine::AdFillPolicy::NoFill);
    std::vector<float> failures;
    Network().OnRewardedAdLoadFailed.Subscribe(
        [&](const std::string&, const Engine::AdError&) { failures.push_back(Now()); });
    // This is 193 s in all. The first failure comes at about 2.5 s and the eighth 190 s later at
    // 192.5 s; a ninth would not come before 256.5 s.
    Advance(2.0 + 2 + 4 + 8 + 16 + 32 + 64 + 64 + 1.0);
    ASSERT_EQ(failures.size(), 8u);
    // Eight failures leave seven gaps. The wait doubles up to 64 and then stays there.
    const std::vector<float> waits = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < waits.size(); ++i)
        EXPECT_NEAR(failures[i + 1] - failures[i], waits[i], 0.05f) << "after failure " << i + 1;
    // The counter holds the failures in a row, and the wait is worked out from it.
    EXPECT_EQ(ads.rewardedAdController->retryAttempt, 8);

    Network().SetPolicy(Engine::AdFillPolicy::Fill);
    // The retry pending since the eighth failure is due at about 256.5 s, and this step ends at
    // 257 s.
    Advance(64.0);
    EXPECT_EQ(ads.rewardedAdController->retryAttempt, 0);
    EXPECT_EQ(TavlinSDK::TavlinSDKManager::rewardedState, RewardedState::Ready);

    // The load that follows the next ad fails: the wait starts again at 2 s.
    Manager().ShowRewarded();
    // The ad on screen was loaded before this change, so it plays normally and the new policy
    // meets the load that follows it.
    Network().SetPolicy(Engine::AdFillPolicy::NoFill);
    failures.clear();
    // The ad closes after about 6.5 s and its reload fails at once. The retry fails 2 s later at
    // 8.5 s, and the next one, 4 s after that, lies beyond the 9 s.
    Advance(9.0);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NEAR(failures[1] - failures[0], 2.0f, 0.05f);
}

// The caller of a rewarded request learns the outcome through exactly one of its callbacks.
TEST_F(AdControllersTest, RewardedOutcomesReachTheCallerThroughOneCallback) {
    // The policy to play through and how often each of the three callbacks is expected to run.
    struct Case {
        Engine::AdFillPolicy policy;
        int failed, paid, unpaid;
    };
    // Each row adds up to one. Early closes the ad before its reward is earned, Fail loads an ad
    // that cannot be displayed, and NoFill has no ad to show.
    const std::vector<Case> cases = {
        {Engine::AdFillPolicy::Fill, 0, 1, 0},
        {Engine::AdFillPolicy::Early, 0, 0, 1},
        {Engine::AdFillPolicy::Fail, 1, 0, 0},
        {Engine::AdFillPolicy::NoFill, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::AdFillPolicyName(c.policy));
        // A fresh World for each case puts the rewarded clock back to zero, which the unpaid cases
        // compare against.
        Build();
        Network().SetPolicy(c.policy);
        StartAds();
        // An ad that will close early or fail to display still loads and counts as available; the
        // difference shows once it is requested.
        EXPECT_EQ(Manager().HasRewarded(), c.policy != Engine::AdFillPolicy::NoFill);
        RewardedOutcome outcome;
        RequestRewarded(outcome);
        if (c.policy == Engine::AdFillPolicy::NoFill) {
            EXPECT_EQ(outcome.failed, 1);  // at once: nothing loaded
        }
        Advance(0.1);
        // The ad is on screen by now and game time has stopped, so this reading equals the game
        // time at which the ad closes.
        const float shownAt = Now();
        // Seven seconds outlast the ad, which takes about 6.5 s from display to close.
        Advance(7.0);
        EXPECT_EQ(outcome.failed, c.failed);
        EXPECT_EQ(outcome.paid, c.paid);
        EXPECT_EQ(outcome.unpaid, c.unpaid);
        // Only a paid ad moves the rewarded clock (to the game time of its close, which stood still while
        // the ad was on screen).
        if (c.paid) {
            EXPECT_FLOAT_EQ(Manager().lastRewardedTime, shownAt);
        } else {
            EXPECT_EQ(Manager().lastRewardedTime, 0.0f);
        }
        // The extra time covers later reloads and retries, so a callback kept from the old request
        // and run a second time would show up in the total.
        Advance(30.0);
        EXPECT_EQ(outcome.Total(), 1);
    }
}

TEST_F(AdControllersTest, ARequestWhileAnAdIsOnScreenFailsAndLeavesThatAdsRequestAlone) {
    StartAds();
    RewardedOutcome first, second;
    RequestRewarded(first);
    Advance(0.1);
    RequestRewarded(second);
    // No time has passed since the second request, so the refusal ran inside the call itself.
    EXPECT_EQ(second.failed, 1);
    Advance(7.0);
    EXPECT_EQ(first.paid, 1);
    EXPECT_EQ(first.Total(), 1);
    EXPECT_EQ(second.Total(), 1);

    // Interstitials follow the same rule with a single callback: the refused caller goes on
    // immediately, while the first waits for its ad to close.
    int shownFinished = 0, laterFinished = 0;
    // Calling the controller directly leaves out the facade's pacing rules and its ad break, so
    // the ad opens at once.
    TavlinSDK::InterAdController& inter = *ads.interAdController;
    inter.ShowInterAd([&] { ++shownFinished; });
    inter.ShowInterAd([&] { ++laterFinished; });
    EXPECT_EQ(laterFinished, 1);
    EXPECT_EQ(shownFinished, 0);
    Advance(6.0);
    EXPECT_EQ(shownFinished, 1);
    EXPECT_EQ(laterFinished, 1);
}

TEST_F(AdControllersTest, TheExecutorRunsOneJobPerFrameInTheOrderQueued) {
    Advance(kFrame);  // the start-up's own job has run
    std::vector<int> ran;
    // The index is captured by value, so each job reports its own number even though the loop has
    // ended by the time it runs.
    for (int i = 0; i < 3; ++i)
        ads.executor->AddJob([&ran, i] { ran.push_back(i); });
    // An empty job is dropped instead of queued: four calls leave three pending jobs, and no frame
    // is spent on it.
    ads.executor->AddJob({});
    EXPECT_EQ(ads.executor->PendingJobs(), 3u);
    Advance(kFrame);
    EXPECT_EQ(ran, (std::vector<int>{0}));
    Advance(2 * kFrame);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST_F(AdControllersTest, ADisplayFailureReloadsThreeSecondsLaterAndClosingReloadsAtOnce) {
    Network().SetPolicy(Engine::AdFillPolicy::Fail);
    StartAds();
    RewardedOutcome outcome;
    RequestRewarded(outcome);
    // A few frames are enough for the display failure to come back.
    Advance(0.05);
    EXPECT_EQ(outcome.failed, 1);
    // This ends 2.95 s after the request, still inside the 3 s pause; the next step ends at 3.05 s
    // and finds the load running.
    Advance(2.9);
    EXPECT_EQ(Network().GetAdState("a-rewarded"), Engine::AdState::NotLoaded);
    Advance(0.1);
    EXPECT_EQ(Network().GetAdState("a-rewarded"), Engine::AdState::Loading);

    Network().SetPolicy(Engine::AdFillPolicy::Fill);
    Advance(1.0);
    EXPECT_EQ(TavlinSDK::TavlinSDKManager::rewardedState, RewardedState::Ready);
    // The same counter is reused, so its failed count stays at 1 from the first request while paid
    // rises to 1.
    RequestRewarded(outcome);
    Advance(6.6);  // played to its end and closed
    EXPECT_EQ(outcome.paid, 1);
    // The manager's state drops to NotReady while the network is already loading the next ad. A
    // closed ad does not go through the 3 s pause of a failed display.
    EXPECT_EQ(TavlinSDK::TavlinSDKManager::rewardedState, RewardedState::NotReady);
    EXPECT_EQ(Network().GetAdState("a-rewarded"), Engine::AdState::Loading);
    Advance(1.1);
    EXPECT_EQ(TavlinSDK::TavlinSDKManager::rewardedState, RewardedState::Ready);
}

TEST_F(AdControllersTest, TheInterstitialCooldownCountsOnlyTimeWithNoInterstitialOnScreen) {
    StartAds();
    TavlinSDK::RemoteConfigValues::interCooldown = 30;
    // The new value is in place before the event announces it. The controller's own cooldown reads
    // 30 directly afterwards, with no frame in between.
    TavlinSDK::RemoteConfig::OnRemoteConfigFinished.Raise(true);
    TavlinSDK::InterAdController& inter = *ads.interAdController;
    EXPECT_EQ(inter.cooldown, 30.0f);
    ASSERT_TRUE(inter.HasAd());

    int finished = 0;
    inter.ShowInterAd([&] { ++finished; });
    // The flag is set within the call, before any frame has run.
    EXPECT_TRUE(inter.isInterDisplayed);
    Advance(5.6);  // 5 s on screen, closing itself half a second later
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(inter.isInterDisplayed);
    // Of the 5.6 s about 5.5 s belong to the ad, which leaves 0.1 s for the countdown: 30 - 0.1 =
    // 29.9.
    EXPECT_NEAR(inter.interCooldown, 30.0f - 0.1f, 0.05f);  // it did not run while on screen

    Advance(29.3);  // reloaded meanwhile, but 0.6 s of the cooldown are left
    ASSERT_TRUE(inter.HasAd());
    inter.ShowInterAd([&] { ++finished; });
    EXPECT_EQ(finished, 2);  // refused: the callback ran at once
    EXPECT_FALSE(Network().IsFullscreenAdShowing());
    // The remaining 0.6 s run out during this step, so the same request is accepted next.
    Advance(0.7);
    inter.ShowInterAd([&] { ++finished; });
    EXPECT_TRUE(Network().IsFullscreenAdShowing());
    // The count stays at 2 because the callback of the accepted request waits for its ad to close.
    EXPECT_EQ(finished, 2);
}

TEST_F(AdControllersTest, AnInterstitialThatFailsToDisplayLetsTheCallerGoOn) {
    Network().SetPolicy(Engine::AdFillPolicy::Fail);
    StartAds();
    int finished = 0;
    ads.interAdController->ShowInterAd([&] { ++finished; });
    Advance(0.05);
    EXPECT_EQ(finished, 1);
    // The flag is cleared on failure too, although no close follows an ad that was not displayed.
    EXPECT_FALSE(ads.interAdController->isInterDisplayed);
    EXPECT_EQ(Network().GetAdState("a-inter"), Engine::AdState::Loading);  // reloads at once
}

TEST_F(AdControllersTest, RevenueReachesAnalyticsOnceItsServicesAreReadyAndAttributionAlways) {
    Build([](Engine::AdNetworkSettings& s) { s.rewardedRevenue = 0.0012; });
    StartAds();
    // Analytics events depend on this flag, so the first half of the test needs it set.
    ASSERT_TRUE(TavlinSDK::RemoteConfig::isConfigServiceReady);
    Manager().ShowRewarded();
    // The ad is still on screen after 0.1 s, so revenue is reported when it is displayed and not
    // when it closes.
    Advance(0.1);

    const std::vector<json> events = Records(*world, "analytics", "event");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "custom_ad_impression");
    EXPECT_EQ(events[1]["name"], "ad_impression");
    // Both events carry the same parameters. The source is the short "Kestrel" here, while the
    // attribution record below keeps the full network name.
    const json expected = {
        {"ad_platform", "LocalMediation"}, {"ad_source", "Kestrel"}, {"ad_unit_name", "a-rewarded"},
        {"ad_format", "REWARDED"},         {"value", 0.0012},        {"currency", "USD"}};
    for (const json& e : events)
        EXPECT_EQ(e["parameters"], expected);
    // The parameters keep their order: platform, source, unit, format, value, currency.
    const std::string line = world->Get<Engine::ServiceRecords>().Find("analytics", "event")[0].json;
    // The plain json type sorts object keys, which would hide the order sent, so the stored text
    // is parsed again into a type that keeps it.
    const nlohmann::ordered_json parameters = nlohmann::ordered_json::parse(line)["parameters"];
    std::vector<std::string> order;
    for (const auto& item : parameters.items())
        order.push_back(item.key());
    EXPECT_EQ(order, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                               "value", "currency"}));

    std::vector<json> revenue = Records(*world, "attribution", "adRevenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["name"], "local_mediation_sdk");
    EXPECT_EQ(revenue[0]["revenue"], 0.0012);
    EXPECT_EQ(revenue[0]["currency"], "USD");
    EXPECT_EQ(revenue[0]["network"], "Kestrel Ad Exchange");
    EXPECT_EQ(revenue[0]["adUnit"], "a-rewarded");
    EXPECT_EQ(revenue[0]["placement"], "");

    // With the cloud services not ready only attribution hears of the next impression.
    Advance(10.0);
    // The ten seconds before this let the first ad close and the next one load, so a second
    // impression can take place.
    TavlinSDK::RemoteConfig::isConfigServiceReady = false;
    Manager().ShowRewarded();
    Advance(0.1);
    // Analytics stays at two events while attribution goes from one record to two, which proves
    // that the second ad was displayed.
    EXPECT_EQ(Records(*world, "analytics", "event").size(), 2u);
    EXPECT_EQ(Records(*world, "attribution", "adRevenue").size(), 2u);
}

TEST_F(AdControllersTest, TheAttributionManagerSendsEventValuesAndThePushToken) {
    TavlinSDK::AttributionManager& mmp = *ads.attributionManager;
    mmp.SendCustomEventValue("lvwn6x", 7);
    const std::vector<json> tracked = Records(*world, "attribution", "event");
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0]["name"], "lvwn6x");
    // The number arrives as text: the integer 7 becomes the string "7".
    EXPECT_EQ(tracked[0]["callbackParameters"], json({{"value", "7"}}));

    mmp.requestPushToken = [](std::function<void(std::string)> done) { done("device-token"); };
    TavlinSDK::RemoteConfig::OnConfigServiceReady.Raise();
    EXPECT_TRUE(Records(*world, "attribution", "pushToken").empty());  // handed over on the next frame
    // Even with an immediate answer the token is recorded one frame later.
    Advance(kFrame);
    ASSERT_EQ(Records(*world, "attribution", "pushToken").size(), 1u);
    EXPECT_EQ(Records(*world, "attribution", "pushToken")[0]["name"], "device-token");
}

}  // namespace
}  // namespace AdsTest
