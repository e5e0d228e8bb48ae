// The facade's rules: interstitial pacing, ad-skip tickets, the banner, the switch that turns ads
// off, the readiness listener and the ad-break countdown.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdBreakPanelController.h"
#include "ads/AdSkipBadge.h"
#include "ads/AdSkipInfoPanel.h"
#include "ads/RewardedAdListener.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCommands.h"
#include "game/EventManager.h"
#include "game/GameplayController.h"
#include "game/LevelSaveData.h"
#include "game/PlayerPrefKeys.h"
#include "game/RemoteConfigValues.h"
#include "tests/ads/AdsFixture.h"

namespace AdsTest {
namespace {

using Values = TavlinSDK::RemoteConfigValues;
using RewardedState = TavlinSDK::TavlinSDKManager::RewardedState;

using AdFacadeTest = AdsFixture;

// Whether ShowInterAd skips the interstitial (callback at once, no ad break) or shows it (ad break,
// then the ad, then the callback once it has closed), for each pacing rule. The clock stands at 100 s;
// the ads' clocks are given as "seconds ago".
TEST_F(AdFacadeTest, InterstitialPacingRules) {
    // The defaults describe a request that passes each rule: level 5, no cooldown, both ads 100 s
    // ago. A row names just the fields it changes, in the order they are declared here, as
    // designated initialisers require.
    struct Case {
        const char* name;
        int level = 5;
        int interCooldown = 0;
        bool canShowAfterRewarded = false;
        float rewardedAgo = 100.0f;
        float interAgo = 100.0f;
        bool turnedOff = false;
        bool adsDisabled = false;
        bool force = false;
        bool shown = true;
    };
    // The limits are tested at their edges. A rewarded ad blocks at 19.9 s but not at 20 s, while
    // the cooldown still blocks at exactly 30 s and has to be exceeded.
    const std::vector<Case> cases = {
        {.name = "all rules pass"},
        {.name = "below the start level", .level = 2, .shown = false},
        {.name = "below the start level, forced", .level = 2, .force = true},
        {.name = "19.9 s after a paid rewarded ad", .rewardedAgo = 19.9f, .shown = false},
        {.name = "20 s after a paid rewarded ad", .rewardedAgo = 20.0f},
        {.name = "10 s after a rewarded ad, allowed", .canShowAfterRewarded = true, .rewardedAgo = 10.0f},
        {.name = "exactly the cooldown after an interstitial",
         .interCooldown = 30,
         .interAgo = 30.0f,
         .shown = false},
        {.name = "past the cooldown", .interCooldown = 30, .interAgo = 30.5f},
        {.name = "the cooldown counts from the later ad",
         .interCooldown = 30,
         .canShowAfterRewarded = true,
         .rewardedAgo = 25.0f,
         .shown = false},
        {.name = "ads turned off", .turnedOff = true, .force = true, .shown = false},
        {.name = "ads disabled by the player", .adsDisabled = true, .force = true, .shown = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        StartAds();
        // With the start level set to 3 below, level 5 passes and level 2 is held back unless the
        // request is forced.
        Save::LevelSaveData::SetLevel(c.level);
        Values::interStartLevel = 3;
        Values::interCooldown = c.interCooldown;
        TavlinSDK::TavlinSDKManager& m = Manager();
        m.canShowInterAfterRewarded = c.canShowAfterRewarded;
        if (c.turnedOff) m.TurnOffAds();
        m.adsDisabled = c.adsDisabled;
        // The clock is set by hand after the ads have loaded, so the ages turn into plain times:
        // 19.9 s ago becomes 80.1, and the default of 100 s becomes 0.
        world->time.time = 100.0;
        m.lastRewardedTime = 100.0f - c.rewardedAgo;
        // For the row about the later ad the clocks are 75 and 0. The cooldown counts from 75, and
        // 25 s is less than 30, so the ad is skipped although the last interstitial is long past.
        m.lastInterTime = 100.0f - c.interAgo;
        // An interstitial is loaded in each case, so a skip can only come from the rule under
        // test.
        ASSERT_TRUE(m.HasInterAd());

        int finished = 0;
        m.ShowInterAd([&] { ++finished; }, c.force);
        // A skipped request has already run its callback here, before any frame; one that is shown
        // has not.
        EXPECT_EQ(finished, c.shown ? 0 : 1);
        EXPECT_EQ(ads.adBreakPanel->IsShown(), c.shown);
        if (!c.shown) continue;
        Advance(2.05);  // the ad break lasts adBreakTime (2) seconds of real time
        EXPECT_TRUE(Network().IsFullscreenAdShowing());
        EXPECT_FALSE(ads.adBreakPanel->IsShown());
        EXPECT_EQ(finished, 0);
        // The ad takes about 5.5 s, and its callback waits for the close.
        Advance(6.0);
        EXPECT_EQ(finished, 1);
        // The close moves the interstitial clock past 100, so the next cooldown counts from this
        // ad.
        EXPECT_GT(m.lastInterTime, 100.0f);
    }
}

TEST_F(AdFacadeTest, WithNoInterstitialLoadedTheCallbackRunsAfterTheAdBreak) {
    Network().SetPolicy(Engine::AdFillPolicy::NoFill);
    StartAds();
    Save::LevelSaveData::SetLevel(5);
    // The game clock is near 10 s here, so -100 puts both ads about 110 s back and the pacing
    // rules let the request through.
    Manager().lastRewardedTime = -100.0f;
    Manager().lastInterTime = -100.0f;
    int finished = 0;
    Manager().ShowInterAd([&] { ++finished; });
    // The ad break opens even with no ad loaded, so the caller waits out its 2 s: nothing at 1.9
    // s, the callback by 2.1 s.
    EXPECT_TRUE(ads.adBreakPanel->IsShown());
    Advance(1.9);
    EXPECT_EQ(finished, 0);
    Advance(0.2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Manager().lastInterTime, -100.0f);  // no interstitial closed
}

TEST_F(AdFacadeTest, AdSkipTicketsStandInForRewardedAds) {
    StartAds();
    Game::PlayerPrefKeys::SetAdSkipTicketsHeld(3);
    int shown = 0;
    TavlinSDK::RewardedAdController::OnRewardedShown.Subscribe([&] { ++shown; });
    // The click commands below exist only after this registration.
    Engine::UI::RegisterUiCommands(*world);
    Engine::Console& console = world->Get<Engine::Console>();
    TavlinSDK::AdSkipInfoPanel& panel = *ads.adSkipInfoPanel;
    EXPECT_FALSE(panel.IsShown());

    // Outside a run the player is asked; choosing the ticket pays at once.
    RewardedOutcome ticket;
    RequestRewarded(ticket);
    ASSERT_TRUE(panel.IsShown());
    EXPECT_EQ(panel.skipperAmountText->text, "x3");
    // While the panel is open the request is pending, and none of its callbacks has run.
    EXPECT_EQ(ticket.Total(), 0);
    Advance(kFrame);
    EXPECT_EQ(console.ExecuteJson("click AdCanvas/AdSkipInfoPanel/Box/SkipperButton")["ok"], true);
    EXPECT_FALSE(panel.IsShown());
    EXPECT_EQ(ticket.paid, 1);
    EXPECT_EQ(Game::PlayerPrefKeys::GetAdSkipTicketsHeld(), 2);
    // Listeners of the shown event are told about a ticket as well, although no ad was displayed.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(Network().IsFullscreenAdShowing());

    // Choosing the ad plays it and keeps the tickets.
    RewardedOutcome watched;
    // Two tickets are left, so the player is asked again.
    RequestRewarded(watched);
    Advance(kFrame);
    EXPECT_EQ(console.ExecuteJson("click AdCanvas/AdSkipInfoPanel/Box/RewardedButton")["ok"], true);
    EXPECT_TRUE(Network().IsFullscreenAdShowing());
    Advance(7.0);
    EXPECT_EQ(watched.paid, 1);
    EXPECT_EQ(Game::PlayerPrefKeys::GetAdSkipTicketsHeld(), 2);
    EXPECT_EQ(shown, 2);  // the ad's display

    // During a run a ticket is spent without asking.
    flow.gameplayController->SetIsActive(true);
    RewardedOutcome inRun;
    RequestRewarded(inRun);
    EXPECT_FALSE(panel.IsShown());
    // The payment happens inside the call, without a click or a frame.
    EXPECT_EQ(inRun.paid, 1);
    EXPECT_EQ(Game::PlayerPrefKeys::GetAdSkipTicketsHeld(), 1);

    // With every ad switched off the reward is free: no ad, no ticket.
    Manager().TurnOffAds();
    RewardedOutcome off;
    RequestRewarded(off);
    EXPECT_EQ(off.paid, 1);
    EXPECT_EQ(Game::PlayerPrefKeys::GetAdSkipTicketsHeld(), 1);
    EXPECT_FALSE(Network().IsFullscreenAdShowing());
}

TEST_F(AdFacadeTest, AFullScreenAdStopsGameTimeUntilItClosesAndGivesBackTheSpeedItHad) {
    StartAds();
    flow.gameplayController->SetIsActive(true);
    world->time.timeScale = 0.5f;  // a slowed moment of play: it is what comes back
    int delayed = 0;
    // A probe for game time: this call must not come due while the ad holds the clock still.
    Engine::DOVirtual::DelayedCall(0.5f, [&] { ++delayed; });

    RewardedOutcome outcome;
    RequestRewarded(outcome);
    Advance(kFrame);
    ASSERT_TRUE(Network().IsFullscreenAdShowing());
    EXPECT_EQ(world->time.timeScale, 0.0f);
    // Taken with the ad already on screen, so the later comparison can demand an exactly equal
    // time.
    const float gameTime = Now();
    Advance(4.0);  // far past the delayed call's half second of game time
    EXPECT_TRUE(Network().IsFullscreenAdShowing()) << "the ad's countdown runs on real time";
    EXPECT_EQ(Now(), gameTime);
    EXPECT_EQ(delayed, 0);
    // Seven seconds in all, past the ad's end at about 6.5 s.
    Advance(3.0);
    EXPECT_FALSE(Network().IsFullscreenAdShowing());
    EXPECT_EQ(outcome.paid, 1);
    // The earlier scale of 0.5 comes back, not the normal speed of 1.
    EXPECT_EQ(world->time.timeScale, 0.5f);
    // At half speed 1.5 s of real time give 0.75 s of game time, more than the half second the
    // delayed call needs.
    Advance(1.5);
    EXPECT_GT(Now(), gameTime);
    EXPECT_EQ(delayed, 1);

    // An ad that fails to show leaves time alone.
    Network().SetPolicy(Engine::AdFillPolicy::Fail);
    world->time.timeScale = 1.0f;
    Advance(5.0);  // a new ad loaded
    RewardedOutcome failing;
    RequestRewarded(failing);
    // Long enough for the display to fail, after which the scale must still be the 1 set above.
    Advance(0.5);
    EXPECT_FALSE(Network().IsFullscreenAdShowing());
    EXPECT_EQ(world->time.timeScale, 1.0f);
}

TEST_F(AdFacadeTest, AdBadgesShowTheTicketsThatWouldStandInForTheAd) {
    Engine::GameObject* root = world->CreateGameObject("Canvas");
    Engine::GameObject* button = world->CreateGameObject("OfferButton", root->transform);
    // Three texts are laid out: a badge and a plain label under a button, and an icon reading "AD"
    // that has no button above it. Just the first is to be taken as an ad badge.
    button->AddComponent<Engine::UI::Button>();
    Engine::GameObject* badge = world->CreateGameObject("AdBadge", button->transform);
    auto* label = badge->AddComponent<Engine::UI::Text>();
    label->text = "AD";
    world->CreateGameObject("Label", button->transform)->AddComponent<Engine::UI::Text>()->text = "2X FIRE";
    auto* ticketIcon =
        world->CreateGameObject("TicketIcon", root->transform)->AddComponent<Engine::UI::Text>();
    ticketIcon->text = "AD";
    EXPECT_EQ(TavlinSDK::AttachAdSkipBadges(root->transform), 1) << "only the AD badge of a button";
    // Nobody tells the label about ticket changes; it brings itself up to date as frames pass, and
    // half a second leaves time for that.
    Advance(0.5);
    EXPECT_EQ(label->text, "AD") << "no ticket held";
    Game::PlayerPrefKeys::SetAdSkipTicketsHeld(2);
    Advance(0.5);
    EXPECT_EQ(label->text, "SKIP x2");
    EXPECT_EQ(ticketIcon->text, "AD");
    flow.gameplayController->SetIsActive(true);
    Advance(0.5);
    EXPECT_EQ(label->text, "AD") << "during a run a ticket does not replace the ad";
    flow.gameplayController->SetIsActive(false);
    Game::PlayerPrefKeys::SetAdSkipTicketsHeld(0);
    Advance(0.5);
    EXPECT_EQ(label->text, "AD");
}

TEST_F(AdFacadeTest, TheBannerStartsFromItsLevelAndFollowsRunsAndTheAdsSwitch) {
    StartAds();
    // The fresh save is at level 1, so the first gameplay start stays below this limit.
    Values::bannerStartLevel = 3;
    Game::EventManager::OnGameplayStarted();  // level 1: nothing is created
    Advance(1.2);
    EXPECT_FALSE(Manager().isBannerLoadStarted);
    EXPECT_FALSE(Network().HasBanner("a-banner"));

    Save::LevelSaveData::SetLevel(3);
    Game::EventManager::OnGameplayStarted();
    // The banner is set up within the event itself, but it becomes visible only after its load has
    // had time to finish.
    EXPECT_TRUE(Manager().IsBannerInit());
    Advance(1.2);
    EXPECT_TRUE(Network().IsBannerVisible("a-banner"));  // shows itself once loaded
    Game::EventManager::OnGameplayFinished(false);
    // Finishing a run hides the banner and keeps it, which is why the next event can show it again
    // with no loading time.
    EXPECT_FALSE(Network().IsBannerVisible("a-banner"));
    Game::EventManager::OnArcadeLoaded();  // later starts only show it
    EXPECT_TRUE(Network().IsBannerVisible("a-banner"));

    // The player's "AdsEnabled" off: the next show destroys it, and rewarded rewards count as ready.
    Game::PlayerPrefKeys::SetAdsEnabled(false);
    Network().SetPolicy(Engine::AdFillPolicy::NoFill);
    // The manager picks up the player's setting here: the call meant to show the banner removes it
    // and sets adsDisabled.
    Manager().ShowBanner();
    EXPECT_FALSE(Network().HasBanner("a-banner"));
    EXPECT_TRUE(Manager().adsDisabled);
    EXPECT_TRUE(Manager().HasRewarded());

    // A destroyed banner is not created again.
    Game::PlayerPrefKeys::SetAdsEnabled(true);
    // Both ways of starting a banner are tried with ads enabled again, and neither brings it back.
    Manager().LoadBanner();
    Manager().StartBanner();
    Advance(1.2);
    EXPECT_FALSE(Network().HasBanner("a-banner"));
}

TEST_F(AdFacadeTest, DebugNoadsTurnsEveryAdOffUntilTheGameRestarts) {
    StartAds();
    Save::LevelSaveData::SetLevel(5);
    // Loading directly skips the start level, so the test has a visible banner to remove.
    Manager().LoadBanner();
    Advance(1.2);
    ASSERT_TRUE(Network().IsBannerVisible("a-banner"));
    EXPECT_EQ(world->Get<Engine::Console>().ExecuteJson("debug noads")["ok"], true);
    EXPECT_FALSE(Manager().isActive);
    EXPECT_FALSE(Network().HasBanner("a-banner"));

    int finished = 0;
    // Forcing a request overrides the start level but not the off switch, so the callback runs at
    // once.
    Manager().ShowInterAd([&] { ++finished; }, true);
    EXPECT_EQ(finished, 1);
    // A direct request and a gameplay start are both tried, as either could bring a banner back.
    Manager().ShowBanner();
    Game::EventManager::OnGameplayStarted();
    Advance(1.2);
    EXPECT_FALSE(Network().HasBanner("a-banner"));

    Build();  // a restart
    // The off switch is not stored: a new World starts with ads active.
    EXPECT_TRUE(Manager().isActive);
}

TEST_F(AdFacadeTest, ReadinessListenersActOnChangesOrWhenTheirObjectBecomesActive) {
    // Creates an object whose listener writes its events into the given log. The log is captured
    // by reference, so it has to outlive any event the listener may still raise.
    auto makeListener = [&](const char* name, TavlinSDK::RewardedAdListener::ListenerUpdateType type,
                            std::vector<std::string>& log) {
        Engine::GameObject* go = world->CreateGameObject(name);
        auto* listener = go->AddComponent<TavlinSDK::RewardedAdListener>();
        listener->listenerUpdateType = type;
        listener->onRewardedReady.Subscribe([&log] { log.push_back("ready"); });
        listener->onRewardedNotReady.Subscribe([&log] { log.push_back("not ready"); });
        return go;
    };
    std::vector<std::string> onActive, onChange;
    Engine::GameObject* a =
        makeListener("OnActive", TavlinSDK::RewardedAdListener::ListenerUpdateType::OnActive, onActive);
    Engine::GameObject* b = makeListener(
        "OnChange", TavlinSDK::RewardedAdListener::ListenerUpdateType::OnRewardStateChanged, onChange);
    // The first frame counts as an activation, so the OnActive listener reports the current state.
    // The other has seen no change and stays silent.
    Advance(kFrame);
    EXPECT_EQ(onActive, (std::vector<std::string>{"not ready"}));  // its first frame
    EXPECT_TRUE(onChange.empty());
    a->SetActive(false);
    b->SetActive(false);

    StartAds();  // the rewarded ad loads while both objects are hidden
    EXPECT_EQ(onActive.size(), 1u);
    // A listener for changes hears of the loaded ad even though its object is inactive; the
    // OnActive one waits until its object is shown again.
    EXPECT_EQ(onChange, (std::vector<std::string>{"ready"}));
    a->SetActive(true);
    Advance(kFrame);
    EXPECT_EQ(onActive, (std::vector<std::string>{"not ready", "ready"}));
    Advance(1.0);
    EXPECT_EQ(onActive.size(), 2u);  // once per activation
}

TEST_F(AdFacadeTest, TheAdBreakCountdownFillsInRealTimeAndHidesItself) {
    TavlinSDK::AdBreakPanelController& panel = *ads.adBreakPanel;
    EXPECT_FALSE(panel.gameObject->ActiveSelf());
    world->time.timeScale = 0.0f;  // the countdown ignores the time scale
    // The argument is the length of the countdown in seconds of real time.
    panel.ShowAd(2.0f);
    EXPECT_TRUE(panel.IsShown());
    EXPECT_EQ(panel.FillAmount(), 0.0f);
    Advance(1.0);
    // One second of two is a fill of 0.5. The tolerance covers a frame of error, which is worth
    // less than 0.01.
    EXPECT_NEAR(panel.FillAmount(), 0.5f, 0.02f);
    Advance(1.05);
    EXPECT_FALSE(panel.IsShown());
    EXPECT_FALSE(panel.gameObject->ActiveSelf());
    // The fill stays full after hiding, and the next ShowAd starts it from 0 again.
    EXPECT_EQ(panel.FillAmount(), 1.0f);
}

}  // namespace
}  // namespace AdsTest
