// The ad network's state machine under each fill policy, the player's close button, banners and the
// overlay it draws.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AdNetworkOverlay.h"

namespace {

using Engine::AdNetwork;
using Strings = std::vector<std::string>;

constexpr float kFrame = 1.0f / 60.0f;
const std::string kRewarded = "unit-rewarded";
const std::string kInter = "unit-inter";
const std::string kBanner = "unit-banner";

class AdNetworkTest : public ::testing::Test {
protected:
    AdNetworkTest() : network(world.Get<AdNetwork>()) {
        Engine::AdNetworkSettings settings;
        settings.countryCode = "TR";
        // The order counts: the first load to fill is credited to the first name and the next one
        // to the second, which the expected events below rely on.
        settings.networks = {"Kestrel Ad Exchange", "Quillfern Ads"};
        network.SetSettings(settings);
        Record();
    }

    // Records every event the network raises as "Event:unit" (plus details where they matter).
    void Record() {
        network.OnSdkInitialized.Subscribe([this](const Engine::AdNetworkConfiguration& c) {
            events.push_back("Initialized:" + c.countryCode);
        });
        // Builds a handler per event name. It captures the name as a bare pointer, so callers must
        // pass text that outlives the subscription, such as a literal.
        auto info = [this](const char* name) {
            return [this, name](const std::string& unit, const Engine::AdInfo&) {
                events.push_back(std::string(name) + ":" + unit);
            };
        };
        auto failure = [this](const char* name) {
            return [this, name](const std::string& unit, const Engine::AdError& e) {
                events.push_back(std::string(name) + ":" + unit + ":" +
                                 std::to_string(static_cast<int>(e.code)));
            };
        };
        auto displayFailure = [this](const char* name) {
            return [this, name](const std::string& unit, const Engine::AdError& e, const Engine::AdInfo&) {
                events.push_back(std::string(name) + ":" + unit + ":" +
                                 std::to_string(static_cast<int>(e.code)));
            };
        };
        // Rewarded ads and interstitials share the same labels, so the unit id is what tells them
        // apart in the recorded list.
        network.OnRewardedAdLoaded.Subscribe(info("Loaded"));
        network.OnRewardedAdLoadFailed.Subscribe(failure("LoadFailed"));
        network.OnRewardedAdDisplayed.Subscribe(info("Displayed"));
        network.OnRewardedAdDisplayFailed.Subscribe(displayFailure("DisplayFailed"));
        network.OnRewardedAdClicked.Subscribe(info("Clicked"));
        network.OnRewardedAdReceivedReward.Subscribe(
            [this](const std::string& unit, const Engine::AdReward& r, const Engine::AdInfo&) {
                events.push_back("Reward:" + unit + ":" + std::to_string(r.amount) + " " + r.label);
            });
        network.OnRewardedAdHidden.Subscribe(info("Hidden"));
        network.OnInterstitialLoaded.Subscribe(info("Loaded"));
        network.OnInterstitialDisplayed.Subscribe(info("Displayed"));
        network.OnInterstitialDisplayFailed.Subscribe(displayFailure("DisplayFailed"));
        network.OnInterstitialClicked.Subscribe(info("Clicked"));
        network.OnInterstitialHidden.Subscribe(info("Hidden"));
        network.OnBannerLoaded.Subscribe(info("BannerLoaded"));
        network.OnBannerLoadFailed.Subscribe(failure("BannerLoadFailed"));
        network.OnBannerClicked.Subscribe(info("BannerClicked"));
        network.OnAdRevenuePaid.Subscribe([this](const std::string& unit, const Engine::AdInfo& i) {
            events.push_back("Revenue:" + unit + ":" + i.adFormat + ":" + i.networkName);
        });
    }

    void Initialize() {
        // The key is set before the start, and 0.6 s is long enough for the start-up to finish: it
        // is still pending after 0.3 s.
        network.SetSdkKey("key");
        network.InitializeSdk();
        Advance(0.6);
    }
    void Advance(double seconds) { world.Advance(seconds, kFrame); }
    // Hands over the events since the last call and leaves the list empty, so each check sees just
    // its own stretch of time.
    Strings Take() {
        Strings out;
        out.swap(events);
        return out;
    }
    nlohmann::json Run(const std::string& line) { return world.Get<Engine::Console>().ExecuteJson(line); }

    Engine::World world;
    AdNetwork& network;
    Strings events;
};

TEST_F(AdNetworkTest, InitialisesAfterItsLatencyAndRefusesLoadsBefore) {
    // Asked for before the start-up, this load is not queued for later: it fails with -5601, and
    // no "Loaded" follows once the network is ready.
    network.LoadRewardedAd(kRewarded);
    network.SetSdkKey("key");
    network.InitializeSdk();
    Advance(0.3);
    EXPECT_FALSE(network.IsInitialized());
    EXPECT_EQ(Take(), (Strings{"LoadFailed:" + kRewarded + ":-5601"}));
    Advance(0.3);
    EXPECT_TRUE(network.IsInitialized());
    EXPECT_EQ(Take(), (Strings{"Initialized:TR"}));
    network.InitializeSdk();  // a second call changes nothing
    Advance(1.0);
    EXPECT_TRUE(Take().empty());
}

// One rewarded request from load to close under each console policy.
TEST_F(AdNetworkTest, EachPolicyDrivesARewardedAdThroughItsPath) {
    struct Case {
        const char* policy;
        Strings events;
    };
    const std::string u = kRewarded;
    // The paths differ in where they stop. "nofill" fails the load, so the show fails as well;
    // "fail" loads but cannot display, so nothing is paid; "early" displays and pays but hides
    // without a reward.
    const std::vector<Case> cases = {
        {"fill",
         {"Loaded:" + u, "Displayed:" + u, "Revenue:" + u + ":REWARDED:Kestrel Ad Exchange",
          "Reward:" + u + ":1 Reward", "Hidden:" + u}},
        {"nofill", {"LoadFailed:" + u + ":204", "DisplayFailed:" + u + ":-24"}},
        {"fail", {"Loaded:" + u, "DisplayFailed:" + u + ":-4205"}},
        {"early",
         {"Loaded:" + u, "Displayed:" + u, "Revenue:" + u + ":REWARDED:Kestrel Ad Exchange", "Hidden:" + u}},
    };
    Initialize();
    Take();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        // Setting the same settings again restarts the order of networks. Without it a later case
        // could be filled by the second network and its revenue line would not match.
        network.SetSettings(network.Settings());  // the first network fills again
        EXPECT_EQ(Run(std::string("ads ") + c.policy)["policy"], c.policy);
        network.LoadRewardedAd(u);
        Advance(1.1);
        network.ShowRewardedAd(u);
        // The reward comes at 6 s and the ad then closes by itself, so 7 s covers the longest
        // path.
        Advance(7.0);
        EXPECT_EQ(Take(), c.events);
        // A unit ends up not loaded on each path, shown or not, so another show needs a new load.
        EXPECT_EQ(network.GetAdState(u), Engine::AdState::NotLoaded);
        EXPECT_FALSE(network.IsFullscreenAdShowing());
    }
    EXPECT_FALSE(Run("ads sometimes")["ok"]);
    // The unknown policy was refused and left the last one from the table in force.
    EXPECT_EQ(Run("ads status")["policy"], "early");
}

TEST_F(AdNetworkTest, ThePlayerClosesOnlyOnceTheCloseButtonIsShownAndForfeitsAnUnfinishedReward) {
    Engine::AdNetworkSettings settings = network.Settings();
    // Turns off the closing that otherwise follows the reward, so the ad stays up until the player
    // acts.
    settings.closeWhenDone = false;
    network.SetSettings(settings);
    Initialize();
    network.LoadRewardedAd(kRewarded);
    Advance(1.1);
    network.ShowRewardedAd(kRewarded);
    Advance(1.0);
    Take();

    // One second in, the close button is not up yet, so the command is refused and the ad goes on.
    const nlohmann::json early = Run("ad close");
    EXPECT_FALSE(early["ok"]);
    EXPECT_NE(early["error"].get<std::string>().find("not shown yet"), std::string::npos);
    EXPECT_FALSE(network.Fullscreen()->closeShown);

    Advance(1.5);  // 2.5 s: the close button is shown, the reward comes at 6 s
    ASSERT_TRUE(network.Fullscreen()->closeShown);
    // At 2.5 s there are 3.5 s to go, and the countdown rounds up to 4.
    EXPECT_EQ(network.Fullscreen()->SecondsLeft(), 4);
    EXPECT_TRUE(Run("ad close")["ok"]);
    Advance(0.1);
    // No "Reward" entry stands before "Hidden": closing at 2.5 s gives up what was due at 6 s.
    EXPECT_EQ(Take(), (Strings{"Hidden:" + kRewarded}));
    EXPECT_FALSE(Run("ad close")["ok"]);

    // Without closeWhenDone the ad stays after its reward until the player closes it.
    network.LoadRewardedAd(kRewarded);
    Advance(1.1);
    network.ShowRewardedAd(kRewarded);
    // Well past the 6 s mark, so the reward has been given and nothing but the missing close keeps
    // the ad up.
    Advance(10.0);
    EXPECT_TRUE(network.IsFullscreenAdShowing());
    EXPECT_TRUE(network.Fullscreen()->rewarded);
}

TEST_F(AdNetworkTest, PointerReleasesCloseOrClickTheAdThroughTheInputService) {
    Engine::Input& input = world.Get<Engine::Input>();
    input.SetScreenSize(540, 960);
    const Engine::AdOverlayLayout layout = Engine::ComputeAdOverlayLayout(540.0f, 960.0f);
    const glm::vec2 close(layout.closeButton.x + layout.closeButton.width / 2,
                          layout.closeButton.y + layout.closeButton.height / 2);
    // Press and release fall in separate frames, so the input service reports each one, and the
    // extra frame after the release lets the network act on it.
    auto tap = [&](glm::vec2 p) {
        input.PointerDown(p);
        Advance(kFrame);
        input.PointerUp(p);
        Advance(2 * kFrame);
    };
    Initialize();
    network.LoadInterstitial(kInter);
    Advance(1.1);
    network.ShowInterstitial(kInter, "Menu");
    Advance(0.2);
    Take();

    tap(close);  // before 3 s the button is not there: the release counts as a click on the ad
    tap({270.0f, 480.0f});
    EXPECT_EQ(Take(), (Strings{"Clicked:" + kInter, "Clicked:" + kInter}));
    EXPECT_TRUE(network.IsFullscreenAdShowing());
    // With the 0.2 s before and the two taps, this takes the ad past the 3 s mark, so the same
    // spot that counted as a click now closes it.
    Advance(3.0);
    tap(close);
    EXPECT_FALSE(network.IsFullscreenAdShowing());
}

// A shown banner keeps its strip: the game lays out above it and sees no finger that went down on it.
TEST_F(AdNetworkTest, AShownBannerReservesItsStripAndTakesThePressesOnIt) {
    Engine::Input& input = world.Get<Engine::Input>();
    input.SetScreenSize(540, 960);
    const float strip = Engine::ComputeAdOverlayLayout(540.0f, 960.0f).bottomBanner.height;
    Initialize();
    network.CreateBanner(kBanner, Engine::BannerPosition::BottomCenter);
    Advance(1.0);
    EXPECT_EQ(network.ReservedInsets(540.0f, 960.0f), glm::vec4(0.0f)) << "a hidden banner reserves nothing";
    network.ShowBanner(kBanner);
    // The strip's height is in the second component, the bottom edge, and appears in the same
    // frame as the show call.
    EXPECT_EQ(network.ReservedInsets(540.0f, 960.0f), glm::vec4(0.0f, strip, 0.0f, 0.0f));

    struct Case {
        glm::vec2 press;
        bool taken;
    };
    // y grows upwards from the bottom edge, so small values lie on the strip. The second press
    // misses the creative but is still kept from the game.
    const Case cases[] = {{{270.0f, 0.5f * strip}, true},    // on the creative
                          {{5.0f, strip - 1.0f}, true},      // on the strip beside it
                          {{270.0f, strip + 2.0f}, false}};  // just above: the game's
    for (const Case& c : cases) {
        input.PointerDown(c.press);
        Advance(kFrame);
        EXPECT_EQ(network.TakesPointer(), c.taken) << c.press.x << ", " << c.press.y;
        input.PointerUp(c.press);
        Advance(kFrame);
        // The owner is decided at the press and holds through the frame of the release. If it
        // changed earlier, the game would see a release without its press.
        EXPECT_EQ(network.TakesPointer(), c.taken) << "the release belongs to the same owner";
        Advance(kFrame);
        EXPECT_FALSE(network.TakesPointer()) << "no finger, nothing taken";
    }
}

TEST_F(AdNetworkTest, BannersLoadOnceInitialisedPayWhenSeenAndRefreshOnlyWhileShown) {
    network.CreateBanner(kBanner, Engine::BannerPosition::BottomCenter);
    Advance(2.0);
    EXPECT_TRUE(Take().empty());  // waits for the initialisation
    Initialize();
    Advance(1.1);
    EXPECT_EQ(Take(), (Strings{"Initialized:TR", "BannerLoaded:" + kBanner}));
    EXPECT_TRUE(network.VisibleBanners().empty());  // created hidden

    network.ShowBanner(kBanner);
    network.HideBanner(kBanner);
    network.ShowBanner(kBanner);  // one creative pays once, however often it is shown
    Advance(0.1);
    EXPECT_EQ(Take(), (Strings{"Revenue:" + kBanner + ":BANNER:Kestrel Ad Exchange"}));
    ASSERT_EQ(network.VisibleBanners().size(), 1u);

    // The new creative comes from the second network, and its revenue follows without another show
    // call because the banner is already visible.
    Advance(31.0);  // refresh while shown: a new creative, paid at once
    EXPECT_EQ(Take(), (Strings{"BannerLoaded:" + kBanner, "Revenue:" + kBanner + ":BANNER:Quillfern Ads"}));
    network.HideBanner(kBanner);
    // Longer than the 31 s that brought a refresh above, so the silence is due to the banner being
    // hidden.
    Advance(45.0);
    EXPECT_TRUE(Take().empty());  // no refresh while hidden

    network.SetPolicy(Engine::AdFillPolicy::NoFill);
    // The refresh fell due while the banner was hidden, so showing it starts a request within
    // moments, and that request meets the new policy.
    network.ShowBanner(kBanner);
    Advance(1.2);
    EXPECT_EQ(Take(), (Strings{"BannerLoadFailed:" + kBanner + ":204"}));
    EXPECT_EQ(network.VisibleBanners().size(), 1u);  // the old creative stays

    network.DestroyBanner(kBanner);
    EXPECT_FALSE(network.HasBanner(kBanner));
    // Showing a destroyed banner does not bring it back; it would have to be created again.
    network.ShowBanner(kBanner);
    EXPECT_TRUE(network.VisibleBanners().empty());
}

TEST_F(AdNetworkTest, AUnitKeepsItsFormatAndEmptyIdsFail) {
    Initialize();
    Take();
    Engine::LogCapture log;
    // The first load fixes the unit as an interstitial. The rewarded load of the same id then
    // fails with -5603, while the "Loaded" at the end comes from this first call.
    network.LoadInterstitial(kRewarded);
    network.LoadRewardedAd(kRewarded);
    network.LoadRewardedAd("");
    Advance(1.1);
    EXPECT_EQ(Take(),
              (Strings{"LoadFailed:" + kRewarded + ":-5603", "LoadFailed::-5603", "Loaded:" + kRewarded}));
    EXPECT_TRUE(log.Contains("empty ad unit id"));
    EXPECT_TRUE(log.Contains("is a INTER unit, not REWARDED"));
}

TEST_F(AdNetworkTest, TheOverlayDrawsTheAdTheCountdownAndTheCloseButtonOnceShown) {
    // Collects just the text items, in drawing order, so the checks can go by position.
    auto texts = [](const Engine::RenderFrame& frame) {
        Strings out;
        for (const Engine::UiItem& item : frame.ui)
            if (item.kind == Engine::UiItemKind::Text) out.push_back(item.text);
        return out;
    };
    Initialize();
    network.CreateBanner(kBanner, Engine::BannerPosition::BottomCenter);
    network.ShowBanner(kBanner);
    network.LoadRewardedAd(kRewarded);
    Advance(1.2);
    network.ShowRewardedAd(kRewarded);
    Advance(0.5);

    Engine::RenderFrame frame;
    Engine::AppendAdOverlay(network, 540.0f, 960.0f, frame);
    // The banner loaded first and is drawn first, so its label leads and the rewarded ad carries
    // the second network's name. Half a second in, 5.5 s are left and shown as 6.
    EXPECT_EQ(texts(frame),
              (Strings{"Ad - Kestrel Ad Exchange", "Rewarded ad", "Quillfern Ads", "Reward in 6 s"}));
    EXPECT_EQ(frame.ui.front().rect.y, 0.0f);  // the banner strip sits at the bottom
    Advance(2.0);
    // The overlay is appended to the frame, so the items of the previous call have to be removed
    // first.
    frame.ui.clear();
    Engine::AppendAdOverlay(world, frame);  // the input service's default screen
    EXPECT_EQ(texts(frame).back(), "X");
    Advance(3.7);
    frame.ui.clear();
    Engine::AppendAdOverlay(network, 540.0f, 960.0f, frame);
    // At 6.2 s the reward text has taken the countdown's place at index 3. The ad is still up, as
    // its own closing comes a little after the reward. The last item is not used here, since that
    // is the close button's "X".
    EXPECT_EQ(texts(frame)[3], "Reward granted");
}

}  // namespace
