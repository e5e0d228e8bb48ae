// The rating request over the real flow (won and lost runs, the faded return to the menu), the panel's
// star, rate and back buttons tapped as a finger would, the in-app review it starts, and the
// notification schedule the game keeps.

#include <gtest/gtest.h>

#include "tests/support/TestAds.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdObjects.h"
#include "daily/rateus/NotificationManager.h"
#include "daily/rateus/PlatformToast.h"
#include "daily/rateus/RateUsHandler.h"
#include "daily/rateus/RateUsObjects.h"
#include "daily/rateus/RateUsPanel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/services/InAppReview.h"
#include "engine/services/Notifications.h"
#include "engine/services/ServiceRecords.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/GameSettingsHandler.h"
#include "game/GameplayController.h"
#include "game/LevelSaveData.h"
#include "game/MainSceneFlow.h"
#include "game/PlayerPrefKeys.h"
#include "game/RemoteConfigValues.h"
#include "tests/support/LevelOrderController.h"
#include "ui/MainSceneUi.h"

namespace {

using Daily::NotificationManager;
using Daily::RateUsPanel;
using Game::GameState;
using Game::PlayerPrefKeys;
using namespace std::chrono_literals;

class RateUsTest : public ::testing::Test {
protected:
    void SetUp() override { Build(); }

    /// A fresh game at level counter `level`; `seed` writes preferences first, `settings` sets switches.
    void Build(int level = 1, const std::function<void()>& seed = {},
               std::shared_ptr<Game::GameSettings> settings = nullptr) {
        world.reset();
        world = std::make_unique<Engine::World>();
        Engine::InstallAudioSystem(*world, Engine::AudioBackendKind::Silent);
        TestSupport::UseTestAdNetwork(*world);
        // Every won run returns straight to the menu: no arcade visit comes in between.
        TavlinSDK::RemoteConfigValues::arcadeStartLevel = 1000;
        Game::FlowSceneOptions options;
        options.fadeTransitions = {{GameState::FinishSuccess, GameState::Menu},
                                   {GameState::FinishFail, GameState::Menu}};
        options.settings = settings;
        flow = TestSupport::BuildTestFlow(*world, options);
        TavlinSDK::BuildAdObjects(*world, {.data = TestSupport::TestAdData()});
        ui = UI::BuildUiObjects(*world);
        Engine::GameObject* handlerObject = world->CreateGameObject("GameSettingsHandler");
        handlerObject->SetActive(false);
        handler = handlerObject->AddComponent<Game::GameSettingsHandler>();
        handler->gameSettings = settings;
        objects = Daily::BuildRateUsObjects(*world, ui, *handler);
        if (seed) seed();
        Save::LevelSaveData::SetLevel(level);
        handlerObject->SetActive(true);
        world->Step(kFrame);
        Manager().ShowLoading();
        Manager().OpenMenu();
        Advance(0.5);
    }

    void Advance(double seconds) { world->Advance(seconds, kFrame); }
    Game::GameManager& Manager() { return *flow.gameManager; }
    RateUsPanel& Panel() { return *objects.panel; }
    bool PanelUp() { return Panel().IsShown() && Panel().gameObject->ActiveInHierarchy(); }

    /// Plays a run to its end and returns to the menu through the fade, as the finish panels do.
    void PlayRun(bool win) {
        Manager().StartGameplay();
        flow.gameplayController->FinishGameplay(win, 0.0f);
        Advance(0.1);
        ASSERT_EQ(Manager().CurrentGameState(), win ? GameState::FinishSuccess : GameState::FinishFail);
        Manager().ReturnMenu();
        Advance(1.0);
        ASSERT_EQ(Manager().CurrentGameState(), GameState::Menu);
    }

    /// Taps the centre of `button` through the event system.
    void Tap(Engine::UI::Button& button) {
        Engine::UI::Canvas::ForceUpdateCanvases(*world);
        const Engine::UI::Rect box = Engine::UI::RectTransformUtility::ScreenRectOf(
            *Engine::UI::RectTransform::Of(*button.gameObject));
        world->Get<Engine::UI::EventSystem>().Tap(box.Center());
        world->Step(kFrame);
    }

    int DesignEvents(const std::string& name) {
        int count = 0;
        for (const auto& r : world->Get<Engine::ServiceRecords>().Find("analytics", "design"))
            if (r.name == name) ++count;
        return count;
    }

    Engine::Notifications& Notes() { return world->Get<Engine::Notifications>(); }
    double SecondsUntil(int id) {
        const Engine::ScheduledNotification* s = Notes().Find(id);
        return s ? std::chrono::duration<double>(s->notification.fireTime - Notes().Now()).count() : -1e9;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    std::unique_ptr<Engine::World> world;
    Game::FlowObjects flow;
    UI::UiObjects ui;
    Game::GameSettingsHandler* handler = nullptr;
    Daily::RateUsObjects objects;
};

TEST_F(RateUsTest, RequestIsArmedFromTheReviewLevelAndShownOnceForGood) {
    ASSERT_EQ(Panel().reviewLevel, 3);
    EXPECT_FALSE(PanelUp()) << "hidden at start";
    PlayRun(true);  // counter 1 -> 2
    EXPECT_FALSE(RateUsPanel::isReviewStarted);
    EXPECT_FALSE(PanelUp());

    PlayRun(true);  // counter 3: armed at the finish, shown on the faded return to the menu
    EXPECT_TRUE(PanelUp());
    EXPECT_FALSE(RateUsPanel::isReviewStarted);
    EXPECT_TRUE(RateUsPanel::isChecked);
    EXPECT_EQ(PlayerPrefKeys::Store().GetInt(RateUsPanel::IsReviewChecked), 1);
    EXPECT_EQ(Panel().GetCanvasGroup()->alpha, 1.0f);

    // Back fades the panel out and takes it away; it does not come again.
    Tap(*Panel().backButton.Get());
    EXPECT_FALSE(Panel().IsShown());
    EXPECT_LT(Panel().GetCanvasGroup()->alpha, 1.0f);
    EXPECT_TRUE(Panel().gameObject->ActiveSelf()) << "still fading";
    Advance(RateUsPanel::FadeDuration + 0.05);
    EXPECT_FALSE(Panel().gameObject->ActiveSelf());
    PlayRun(true);
    EXPECT_FALSE(PanelUp());

    // A restart reads the request as made.
    Build(7, [] { PlayerPrefKeys::SetBool(RateUsPanel::IsReviewChecked, true); });
    EXPECT_TRUE(RateUsPanel::isChecked);
    PlayRun(true);
    EXPECT_FALSE(PanelUp());
}

TEST_F(RateUsTest, FailedRunArmsTheRequestButOnlyAWinShowsIt) {
    Build(3);
    PlayRun(false);
    EXPECT_TRUE(RateUsPanel::isReviewStarted) << "a lost run at the review level arms the request";
    EXPECT_FALSE(PanelUp()) << "FinishFail -> Menu does not show it";
    // Other transitions to the menu leave it armed too.
    Game::EventManager::OnGameStateChanged(GameState::ShopRestoration, GameState::Menu);
    EXPECT_FALSE(PanelUp());
    PlayRun(true);
    EXPECT_TRUE(PanelUp());
}

TEST_F(RateUsTest, RatingDecidesWhetherTheStoreReviewStarts) {
    struct Case {
        int stars;
        Engine::ReviewOutcome outcome;
        const char* event;
        int requests, shown;
    };
    const Case cases[] = {
        {3, Engine::ReviewOutcome::Succeed, "LowStarRated", 0, 0},
        {5, Engine::ReviewOutcome::Succeed, "HighStarRated", 1, 1},
        {4, Engine::ReviewOutcome::FailRequest, "HighStarRated", 1, 0},  // the failure ends quietly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        Build(3);
        Engine::InAppReview& review = world->Get<Engine::InAppReview>();
        review.SetOutcome(c.outcome);
        PlayRun(true);
        ASSERT_TRUE(PanelUp());
        Engine::UI::Button& rate = *Panel().rateButton.Get();
        EXPECT_FALSE(rate.interactable) << "no rating before a star is tapped";

        Tap(*Panel().starButtons[c.stars - 1].Get());
        EXPECT_EQ(Panel().currentStarRating, c.stars);
        EXPECT_TRUE(rate.interactable);
        for (int i = 0; i < 5; ++i) {
            const Engine::UI::Text* glyph = Panel()
                                                .starButtons[i]
                                                .Get()
                                                ->transform->Find("Star")
                                                ->gameObject->GetComponent<Engine::UI::Text>();
            EXPECT_EQ(glyph->color,
                      i < c.stars ? Panel().lightStarSprite.color : Panel().unlightStarSprite.color)
                << "star " << i + 1;
        }

        Tap(rate);
        EXPECT_EQ(DesignEvents(c.event), 1);
        EXPECT_TRUE(Panel().thankYouText.Get()->gameObject->ActiveSelf());
        EXPECT_FALSE(Panel().tapOnStarsText.Get()->gameObject->ActiveSelf());
        EXPECT_FALSE(Panel().starButtons[0].Get()->gameObject->ActiveSelf());
        Engine::UI::Button& back = *Panel().backButton.Get();
        Engine::UI::Text& backLabel = *Panel().backButtonText.Get();
        if (c.stars >= RateUsPanel::HighRating) {
            EXPECT_EQ(backLabel.text, "Loading...");
            EXPECT_FALSE(back.interactable);
            Advance(RateUsPanel::LoadingSeconds - 0.2);
            EXPECT_EQ(review.RequestCount(), 0) << "the review waits for the loading time";
        }
        Advance(1.0);
        EXPECT_EQ(backLabel.text, "BACK");
        EXPECT_TRUE(back.interactable);
        EXPECT_EQ(review.RequestCount(), c.requests);
        EXPECT_EQ(review.ShownCount(), c.shown);
        EXPECT_EQ(objects.toast->IsShowing(), c.shown == 1) << "the window shows a thank-you";
        EXPECT_EQ(PlayerPrefKeys::Store().GetInt(RateUsPanel::IsReviewChecked), 1);
    }
}

TEST_F(RateUsTest, SwitchesAndIsActiveDecideWhatARequestDoes) {
    // With the panel switched off the request never shows.
    auto off = std::make_shared<Game::GameSettings>();
    off->isRatingActive = false;
    Build(3, {}, off);
    PlayRun(true);
    EXPECT_FALSE(PanelUp());
    EXPECT_EQ(world->Get<Engine::InAppReview>().RequestCount(), 0);

    // Without the panel step the review starts at once on the return to the menu.
    Build(3);
    Panel().isActive = false;
    PlayRun(true);
    EXPECT_FALSE(PanelUp());
    EXPECT_EQ(world->Get<Engine::InAppReview>().RequestCount(), 1);
}

TEST_F(RateUsTest, NotificationsAreRebuiltAtStartAndFollowTheAnnouncements) {
    // Whatever was pending at start is cancelled; only the general reminder is set again.
    Build(1, [this] {
        Notes().RegisterChannel({"old", "Old", Engine::NotificationImportance::Low, ""});
        Notes().Send({"Stale", "", Engine::WallClock::now() + 1h, "", ""}, "old", 555);
    });
    EXPECT_EQ(Notes().Find(555), nullptr);
    EXPECT_EQ(Notes().Pending().size(), 1u);
    const Engine::NotificationChannel* channel = Notes().FindChannel("tavlin_1");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->name, "Tavlin Channel");
    EXPECT_EQ(channel->importance, Engine::NotificationImportance::Default);
    EXPECT_EQ(channel->description, "Generic notifications");
    const Engine::ScheduledNotification* general = Notes().Find(100);
    ASSERT_NE(general, nullptr);
    EXPECT_NEAR(SecondsUntil(100), 24 * 3600.0, 2.0);
    EXPECT_FALSE(general->notification.title.empty());
    EXPECT_EQ(general->notification.smallIcon, "icon_0");
    EXPECT_EQ(general->notification.largeIcon, "icon_1");

    Game::EventManager::OnLoginRewardWhen({1.0f, 2.0f, 3.0f});
    EXPECT_NEAR(SecondsUntil(101), 3723.0, 2.0);
    EXPECT_EQ(Notes().Find(101)->notification.title, "Daily Login Reward is Ready");
    EXPECT_EQ(Notes().Find(101)->notification.text, "Come back and get your reward");
    // A claim announces the next one a day later: the pending reminder is replaced, not added.
    Game::EventManager::OnLoginRewardWhen({24.0f, 0.0f, 0.0f});
    EXPECT_NEAR(SecondsUntil(101), 24 * 3600.0, 2.0);
    EXPECT_EQ(Notes().Pending().size(), 2u);

    // A time already past is handed over unchanged, and delivered (and shown) on the next frame.
    Game::EventManager::OnFreeSpinReadyWhen({0.0f, -5.0f, 0.0f});
    EXPECT_NEAR(SecondsUntil(102), -300.0, 2.0);
    EXPECT_EQ(Notes().Find(102)->notification.title, "Free Wheel is Ready");
    world->Step(kFrame);
    EXPECT_EQ(Notes().Find(102), nullptr);
    ASSERT_EQ(Notes().Delivered().size(), 1u);
    EXPECT_TRUE(objects.toast->IsShowing());

    // Switched off, the manager never wakes: nothing is scheduled and announcements are ignored.
    auto off = std::make_shared<Game::GameSettings>();
    off->isNotificationActive = false;
    Build(1, {}, off);
    EXPECT_FALSE(objects.notificationManager->gameObject->ActiveInHierarchy());
    Game::EventManager::OnLoginRewardWhen({1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Notes().Pending().empty());
}

}  // namespace
