// The success panel's reward multiplier and the fail panel, driven as the player drives them: the main
// scene's flow, ads, UI shell, finish screens and gold display, with taps through the console's `click`.

#include <gtest/gtest.h>

#include "tests/support/TestAds.h"

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "ads/AdObjects.h"
#include "ads/TavlinSDKManager.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Console.h"
#include "engine/core/World.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCommands.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/LevelSaveData.h"
#include "game/MainSceneFlow.h"
#include "game/PlayerPrefKeys.h"
#include "meta/BigNumberConverter.h"
#include "meta/CurrencyController.h"
#include "meta/CurrencyObjects.h"
#include "meta/CurrencySaveController.h"
#include "runner/finish/FinishPanels.h"
#include "runner/finish/FinishReward.h"
#include "runner/finish/FinishUi.h"
#include "runner/finish/RewardMultiplier.h"
#include "tests/support/LevelOrderController.h"
#include "ui/MainSceneUi.h"

namespace {

using Engine::AdFillPolicy;
using Game::GameState;
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kClaim = "UICanvas/FinishSuccessPanel/RewardMultiplier/ClaimButton";
constexpr const char* kSkip = "UICanvas/FinishSuccessPanel/RewardMultiplier/SkipButton";
constexpr const char* kSuccessPass = "UICanvas/FinishSuccessPanel/PassButton";
constexpr const char* kRetry = "UICanvas/FinishFailPanel/RetryButton";
constexpr const char* kFailPass = "UICanvas/FinishFailPanel/PassButton";

/// The main scene's objects that the finish panels meet, run up to the menu with ads loaded.
class FinishPanelsTest : public ::testing::Test {
protected:
    void SetUp() override { Build(); }

    void Build() {
        world.reset();  // the previous World resets the statics before the new one is built
        world = std::make_unique<Engine::World>();
        world->Get<Engine::Assets>().SetRoot(std::string(MM_SOURCE_DIR) + "/assets");
        Engine::InstallAudioSystem(*world, Engine::AudioBackendKind::Silent);
        TestSupport::UseTestAdNetwork(*world);
        flow = TestSupport::BuildTestFlow(*world);
        ads = TavlinSDK::BuildAdObjects(*world);
        ui = UI::BuildUiObjects(*world);
        finish = Runner::BuildFinishUi(*world, ui);
        Meta::CurrencyObjects currency = Meta::BuildCurrencyObjects(*world, ui.uiManager);
        flow.gameplayController->mainCurrency = currency.gold;
        Engine::UI::RegisterUiCommands(*world);
        world->Step(kFrame);
        Advance(25.0);  // intro, loading, menu; rewarded and interstitial ads loaded meanwhile
        ASSERT_EQ(State(), GameState::Menu);
        ASSERT_NE(finish.rewardMultiplier, nullptr);
    }

    void Advance(double seconds) { world->Advance(seconds, kFrame); }
    GameState State() const { return flow.gameManager->CurrentGameState(); }
    float Gold() const {
        return Casual::Scripts::CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold);
    }
    UI::RewardMultiplier& Multiplier() { return *finish.rewardMultiplier; }
    void Policy(AdFillPolicy policy) { world->Get<Engine::AdNetwork>().SetPolicy(policy); }

    /// Taps the control at `path` as a finger would; false (with the console's reason) when it cannot.
    ::testing::AssertionResult Click(const std::string& path) {
        nlohmann::json answer = world->Get<Engine::Console>().ExecuteJson("click " + path);
        if (answer.value("ok", false)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << answer.dump();
    }

    /// Plays a level that ends with `offer` accepted, up to the success panel (as the finish does: the
    /// counter and the offer's gold are stored together).
    void WinWith(float offer) {
        flow.gameManager->StartGameplay();
        Game::EventManager::OnOfferActionTaken(true, offer);
        Game::FinishReward::WinLevel(*flow.gameplayController, offer, 0.0f);
        Advance(0.1);
        ASSERT_EQ(State(), GameState::FinishSuccess);
    }

    /// Wins with `offer` and waits until the multiplier is open and its arrow swings.
    void OpenMultiplier(float offer) {
        WinWith(offer);
        Advance(4.0);
        ASSERT_TRUE(Multiplier().gameObject->ActiveInHierarchy());
        ASSERT_EQ(Multiplier().OriginalGold(), offer);
    }

    void Lose() {
        flow.gameManager->StartGameplay();
        flow.gameplayController->FinishGameplay(false, 0.0f);
        Advance(0.1);
        ASSERT_EQ(State(), GameState::FinishFail);
    }

    std::unique_ptr<Engine::World> world;
    Game::FlowObjects flow;
    TavlinSDK::AdObjects ads;
    UI::UiObjects ui;
    Runner::FinishUiObjects finish;
};

// The arrow swings from x to y in 2.25 s (in-out sine) and back; its zone gives the multiplier, the
// multiplier text and the claim button's amount.
TEST_F(FinishPanelsTest, SwingingArrowPicksTheZoneUnderItAtKnownTimes) {
    OpenMultiplier(100.0f);
    UI::RewardMultiplier& m = Multiplier();
    m.rewardMultipliers = {1.5f, 2.0f, 5.0f, 3.0f, 4.0f};  // distinct, so each zone shows which side it is
    m.AnimateArrow();
    struct Case {
        double at;         // seconds since the swing started
        float multiplier;  // expected zone value
    };
    double now = 0.0;
    for (Case c : {Case{0.1, 4.0f}, Case{0.66, 3.0f}, Case{1.125, 5.0f}, Case{1.59, 2.0f}, Case{2.0, 1.5f},
                   Case{2.91, 2.0f}, Case{3.375, 5.0f}, Case{4.6, 4.0f}}) {
        Advance(c.at - now);
        now = c.at;
        const double phase = std::fmod(c.at, 4.5);
        const double t = phase <= 2.25 ? phase : 4.5 - phase;
        const double expected = -50.0 + 50.0 * (1.0 - std::cos(3.14159265358979 * t / 2.25));
        float z = m.arrow->LocalEulerAngles().z;
        if (z > 180.0f) z -= 360.0f;
        EXPECT_NEAR(z, expected, 2.5) << "at " << c.at;
        EXPECT_EQ(m.Multiplier(), c.multiplier) << "at " << c.at;
        EXPECT_EQ(m.multiplierText->text, UI::RewardMultiplier::MultiplierLabel(c.multiplier)) << c.at;
        EXPECT_EQ(m.claimButtonText->text, Tools::BigNumberConverter::ConvertBigNumber(100.0f * c.multiplier))
            << "at " << c.at;
    }
}

// The first claim ever is free: no ad, the multiplied gold at once, counted up, then the menu; the
// opening pays nothing more however the player goes on tapping.
TEST_F(FinishPanelsTest, FirstClaimIsFreeAndPaysOnce) {
    ASSERT_FALSE(Game::PlayerPrefKeys::GetDidClaimRewardMultiplier());
    OpenMultiplier(100.0f);
    UI::RewardMultiplier& m = Multiplier();
    EXPECT_TRUE(m.freeText->ActiveSelf());
    EXPECT_FALSE(m.rewardedIcon->ActiveSelf());
    const float picked = m.Multiplier();
    ASSERT_TRUE(Click(kClaim));
    EXPECT_FALSE(world->Get<Engine::AdNetwork>().IsFullscreenAdShowing());
    EXPECT_FLOAT_EQ(Gold(), 100.0f * picked);
    EXPECT_TRUE(Game::PlayerPrefKeys::GetDidClaimRewardMultiplier());
    EXPECT_FALSE(m.gameObject->ActiveSelf());
    EXPECT_FALSE(Click(kClaim));  // hidden
    m.ClaimReward();
    m.SkipReward();
    m.ClaimGoldReward();
    Advance(0.6);
    EXPECT_EQ(m.goldEarned->text, Tools::BigNumberConverter::ConvertBigNumber(100.0f * picked));
    Advance(12.0);
    EXPECT_EQ(State(), GameState::Menu);
    EXPECT_FLOAT_EQ(Gold(), 100.0f * picked);
}

// Once claimed before, a claim needs a rewarded ad; only a watched ad pays the multiplied gold, any
// other outcome the plain gold, once, and the game returns to the menu. A double tap changes nothing.
TEST_F(FinishPanelsTest, LaterClaimsNeedARewardedAd) {
    struct Case {
        AdFillPolicy policy;
        bool multiplied;
    };
    for (Case c : {Case{AdFillPolicy::Fill, true}, Case{AdFillPolicy::Early, false},
                   Case{AdFillPolicy::Fail, false}}) {
        SCOPED_TRACE(Engine::AdFillPolicyName(c.policy));
        Build();
        Game::PlayerPrefKeys::SetDidClaimRewardMultiplier(true);
        OpenMultiplier(200.0f);
        UI::RewardMultiplier& m = Multiplier();
        EXPECT_TRUE(m.rewardedIcon->ActiveSelf());
        EXPECT_FALSE(m.freeText->ActiveSelf());
        Policy(c.policy);
        const float picked = m.Multiplier();
        ASSERT_TRUE(Click(kClaim));
        m.ClaimReward();            // a second tap before the ad is up
        EXPECT_EQ(Gold(), 200.0f);  // the plain gold, stored with the level; nothing more yet
        Advance(8.0);
        EXPECT_FLOAT_EQ(Gold(), c.multiplied ? 200.0f * picked : 200.0f);
        Advance(15.0);
        EXPECT_EQ(State(), GameState::Menu);
        EXPECT_FLOAT_EQ(Gold(), c.multiplied ? 200.0f * picked : 200.0f);
        EXPECT_TRUE(Game::PlayerPrefKeys::GetDidClaimRewardMultiplier());
    }
}

// The whole success panel is there from its opening: half a second in, the gold earned shows in full and
// the multiplier with its claim stands at full size, claimable; only the skip waits its turn.
TEST_F(FinishPanelsTest, SuccessPanelShowsTheMultiplierAndClaimFromItsOpening) {
    WinWith(250.0f);
    Advance(0.5);
    UI::RewardMultiplier& m = Multiplier();
    ASSERT_TRUE(m.gameObject->ActiveInHierarchy());
    EXPECT_NEAR(m.transform->LocalScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(m.claimButton->transform->LocalScale().x, 1.0f, 1e-3f);
    EXPECT_EQ(m.goldEarned->text, Tools::BigNumberConverter::ConvertBigNumber(250.0f));
    EXPECT_FALSE(Click(kSkip));
    const float picked = m.Multiplier();
    ASSERT_TRUE(Click(kClaim));
    Advance(0.6);
    EXPECT_FLOAT_EQ(Gold(), 250.0f * picked);
    EXPECT_EQ(m.goldEarned->text, Tools::BigNumberConverter::ConvertBigNumber(250.0f * picked));
}

// Skip shows up 2 s after the opening and pays the plain gold once.
TEST_F(FinishPanelsTest, SkipPaysThePlainGoldOnce) {
    WinWith(300.0f);
    Advance(1.5);
    ASSERT_TRUE(Multiplier().gameObject->ActiveInHierarchy());
    EXPECT_FALSE(Click(kSkip));  // not shown yet
    Advance(1.5);
    ASSERT_TRUE(Click(kSkip));
    EXPECT_FLOAT_EQ(Gold(), 300.0f);
    Multiplier().SkipReward();
    Multiplier().ClaimReward();
    Advance(10.0);
    EXPECT_EQ(State(), GameState::Menu);
    EXPECT_FLOAT_EQ(Gold(), 300.0f);
    EXPECT_FALSE(Game::PlayerPrefKeys::GetDidClaimRewardMultiplier());
}

// The success panel's pass button goes to the menu keeping the plain gold (paid when the level was won)
// and adds nothing, whenever it is tapped; what the panel had under way does not follow the player
// into the menu or the next run.
TEST_F(FinishPanelsTest, PassButtonKeepsThePlainGoldAndLeavesNothingRunning) {
    struct Case {
        const char* when;
        double after;  // seconds on the success panel before the tap
        bool claimFirst;
    };
    for (Case c : {Case{"while counting up", 0.5, false}, Case{"with the arrow swinging", 4.0, false},
                   Case{"after a free claim", 4.0, true}}) {
        SCOPED_TRACE(c.when);
        Build();
        WinWith(100.0f);
        Advance(c.after);
        float paid = 100.0f;
        if (c.claimFirst) {
            paid = 100.0f * Multiplier().Multiplier();
            ASSERT_TRUE(Click(kClaim));
        }
        ASSERT_TRUE(Click(kSuccessPass));
        Advance(1.0);
        ASSERT_EQ(State(), GameState::Menu);
        flow.gameManager->StartGameplay();  // the player starts the next run at once
        Advance(6.0);
        EXPECT_EQ(State(), GameState::Gameplay);
        EXPECT_FALSE(Multiplier().gameObject->ActiveSelf());
        EXPECT_FLOAT_EQ(Gold(), paid);
    }
}

// Retry replays the level; pass after a watched rewarded ad skips it; an ad that fails or is closed
// early returns to the menu with the level not passed. Double taps on pass change nothing.
TEST_F(FinishPanelsTest, FailPanelRetryAndPass) {
    struct Case {
        const char* button;
        AdFillPolicy policy;
        int levelsGained;
    };
    for (Case c : {Case{kRetry, AdFillPolicy::Fill, 0}, Case{kFailPass, AdFillPolicy::Fill, 1},
                   Case{kFailPass, AdFillPolicy::Early, 0}, Case{kFailPass, AdFillPolicy::Fail, 0}}) {
        SCOPED_TRACE(std::string(c.button) + " " + Engine::AdFillPolicyName(c.policy));
        Build();
        Lose();
        const int level = Save::LevelSaveData::GetLevel();
        Policy(c.policy);
        ASSERT_TRUE(Click(c.button));
        if (c.button == kFailPass) finish.failPanel->PassLevel();  // a second tap
        if (c.button == kFailPass && c.policy != AdFillPolicy::Fail) {
            Advance(1.0);
            EXPECT_EQ(State(), GameState::FinishFail);  // the ad is still on screen
        }
        Advance(10.0);
        EXPECT_EQ(State(), GameState::Menu);
        EXPECT_EQ(Save::LevelSaveData::GetLevel(), level + c.levelsGained);
        EXPECT_EQ(Gold(), 0.0f);
    }
}

}  // namespace
