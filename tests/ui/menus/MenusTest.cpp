// The menus on the UI shell of a headless main scene with the ad objects.

#include <gtest/gtest.h>

#include "tests/support/TestAds.h"

#include <cmath>
#include <string>
#include <vector>

#include "ads/AdObjects.h"
#include "ads/TavlinSDKManager.h"
#include "engine/core/World.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Haptics.h"
#include "engine/services/ServiceRecords.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/LevelSaveData.h"
#include "game/PlayerPrefKeys.h"
#include "game/RemoteConfigValues.h"
#include "tests/ui/UiFixture.h"
#include "ui/menus/GameplayPanel.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/MenuObjects.h"
#include "ui/panels/CasualMenuPanel.h"
#include "ui/panels/SettingsPanel.h"

namespace {

// Builds the ads and menus on top of the base fixture's world and UI shell, so the tests can press
// real buttons and then look at game state, stored preferences and analytics records.
class MenusTest : public UiTest::UiFixture {
protected:
    // The base call must come first: it fills the world and the ui objects that the two builders
    // below take. It also replaces the previous world, so a test can call SetUp again midway for a
    // fresh start. The closing Step gives the newly built objects a frame before the test body
    // runs.
    void SetUp() override {
        UiFixture::SetUp();
        ads = TavlinSDK::BuildAdObjects(*world, {.data = TestSupport::TestAdData()});
        menus = UI::BuildMenuObjects(*world, ui);
        Step();
    }

    void Step() { world->Step(kFrame); }

    /// Shows the menu state's panel at level counter `level`.
    void ShowMenuAt(int level) {
        // The counter is written before the panel is shown, so the showing already sees the new
        // level, and the step then lets a frame pass before the buttons are checked.
        Save::LevelSaveData::SetLevel(level);
        Panels().ShowPanel(ui.menuPanel);
        Step();
    }

    // Counts the design events whose name matches exactly. The records belong to the current
    // world, so the count starts from zero again after SetUp.
    int DesignEvents(const std::string& name) {
        int count = 0;
        for (const auto& r : world->Get<Engine::ServiceRecords>().Find("analytics", "design"))
            if (r.name == name) ++count;
        return count;
    }

    // An unset reference counts as not shown. The check covers the whole parent chain, so a button
    // under a hidden panel is not shown either.
    static bool Shown(const Engine::Ref<Engine::UI::Button>& b) {
        return b && b->gameObject->ActiveInHierarchy();
    }

    TavlinSDK::AdObjects ads;
    UI::MenuObjects menus;
};

TEST_F(MenusTest, MainMenuTicksOncePerSecondWhileItRuns) {
    ShowMenuAt(1);
    int ticks = 0;
    menus.mainMenu->onMainMenuUpdatePerSecond.Subscribe([&ticks] { ++ticks; }, nullptr);
    // The extra half second keeps the expected count of 3 clear of rounding in the summed frame
    // times.
    Advance(3.5);
    EXPECT_EQ(ticks, 3);
    Panels().ShowPanel(ui.gameplayPanel);  // the menu stops running with its panel
    Advance(2.0);
    EXPECT_EQ(ticks, 3);
}

TEST_F(MenusTest, MenuShowsWhatTheLevelCounterAllows) {
    TavlinSDK::RemoteConfigValues::arcadeStartLevel = 4;
    struct Case {
        int level;
        bool doubleFire, goldenFire, arcade;
    };
    // The rows sit on both sides of each threshold: double fire appears at level 4, golden fire
    // only at 6. The arcade button needs a level above arcadeStartLevel, so with 4 configured it
    // is still hidden at level 4 and shows at 5.
    for (const Case& c : std::vector<Case>{{1, false, false, false},
                                           {4, true, false, false},
                                           {5, true, false, true},
                                           {6, true, true, true}}) {
        SCOPED_TRACE(c.level);
        ShowMenuAt(c.level);
        EXPECT_EQ(Shown(menus.mainMenu->doubleFire), c.doubleFire);
        EXPECT_EQ(Shown(menus.mainMenu->goldenFire), c.goldenFire);
        EXPECT_EQ(Shown(menus.mainMenu->arcadeButton), c.arcade);
    }
}

TEST_F(MenusTest, FactoryButtonOpensTheFactoryFromTheMenuLevel) {
    TavlinSDK::RemoteConfigValues::arcadeStartLevel = 4;
    // The fixture's first frame leaves the game in Intro, so the flow is moved to Menu here; the
    // state is asserted below before the tap.
    Manager().OpenMenu();
    ShowMenuAt(6);
    ASSERT_EQ(State(), Game::GameState::Menu);
    ASSERT_TRUE(Shown(menus.mainMenu->arcadeButton));
    // Tap goes through the event system at the button's centre, unlike Press, so the button must
    // really be laid out and reachable on screen.
    Tap(*menus.mainMenu->arcadeButton);
    EXPECT_EQ(State(), Game::GameState::ArcadeLoad);
    EXPECT_EQ(DesignEvents("ArcadeOpenedWithButton"), 1);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 6) << "the factory opens from the level shown";
}

TEST_F(MenusTest, SettingsSwitchesWriteTheirKeysAndNotify) {
    ShowMenuAt(1);
    UI::Panels::SettingsPanel& settings = *menus.settingsPanel;
    settings.ShowPanel();
    int audioChanges = 0;
    UI::Panels::SettingsPanel::OnAudioSettingChanged.Subscribe([&audioChanges] { ++audioChanges; }, nullptr);
    Engine::PreferenceStore& store = Game::PlayerPrefKeys::Store();
    auto& haptics = world->Get<Engine::Haptics>();
    // Cleared so that whatever is played from here on comes from the presses below.
    haptics.ClearPlayed();

    settings.vibrationButton->Press();
    // The fallback of -1 tells a key that was never written from a stored 0. The first press
    // storing 0 also shows that vibration starts out on.
    EXPECT_EQ(store.GetInt("IsVibrationEnabled", -1), 0);
    EXPECT_TRUE(haptics.Played().empty()) << "switching vibration off plays nothing";
    settings.vibrationButton->Press();
    EXPECT_EQ(store.GetInt("IsVibrationEnabled", -1), 1);
    ASSERT_EQ(haptics.Played().size(), 1u);
    EXPECT_EQ(haptics.Played()[0].type, Engine::HapticType::LightImpact);

    settings.audioButton->Press();
    EXPECT_EQ(store.GetInt("IsAudioEnabled", -1), 0);
    EXPECT_EQ(audioChanges, 1);
    settings.audioButton->Press();
    EXPECT_EQ(store.GetInt("IsAudioEnabled", -1), 1);
    EXPECT_EQ(audioChanges, 2);

    std::vector<std::string> opened;
    // Replaces the opener with a recorder, so the press hands over its address without leaving the
    // test.
    settings.openUrl = [&opened](const std::string& url) { opened.push_back(url); };
    settings.privacyPolicyButton->Press();
    ASSERT_EQ(opened.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the address begins with https.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
}

TEST_F(MenusTest, FireOfferPaysOnlyWhenTheAdPays) {
    struct Case {
        Engine::AdFillPolicy policy;
        int rewards;
    };
    // Fill pays the reward and Early does not. The rewards value serves as the expected count of
    // reward events and of analytics records, and it also decides whether the button stays.
    for (const Case& c :
         std::vector<Case>{{Engine::AdFillPolicy::Fill, 1}, {Engine::AdFillPolicy::Early, 0}}) {
        SCOPED_TRACE(Engine::AdFillPolicyName(c.policy));
        // Each row gets its own world. Otherwise the record counted in the Fill row would still be
        // there when the Early row expects 0.
        SetUp();
        // Set on the new world's network before time advances, so the ad is loaded and shown under
        // this row's policy.
        world->Get<Engine::AdNetwork>().SetPolicy(c.policy);
        ShowMenuAt(6);
        Advance(10.0);  // the rewarded ad has loaded
        int given = 0;
        Game::EventManager::DoubleFireRewardGiven.Subscribe([&given] { ++given; }, nullptr);
        menus.mainMenu->doubleFire->Press();
        Advance(8.0);
        EXPECT_EQ(given, c.rewards);
        EXPECT_EQ(DesignEvents("Rewarded:DoubleFire"), c.rewards);
        // A paid offer hides its button, while an unpaid one leaves it to be tried again. The
        // golden fire offer is separate and stays either way.
        EXPECT_EQ(Shown(menus.mainMenu->doubleFire), c.rewards == 0);
        EXPECT_TRUE(Shown(menus.mainMenu->goldenFire));
    }
}

TEST_F(MenusTest, GameplayOfferPaidDuringARunStaysHiddenUntilTheNextShowing) {
    Save::LevelSaveData::SetLevel(6);
    UI::Panels::GameplayPanel& gameplay = *menus.gameplayPanel;
    Panels().ShowPanel(&gameplay);
    Step();
    ASSERT_TRUE(Shown(gameplay.goldenFire));
    // Grants the reward directly, without an ad, while the panel is on show.
    gameplay.GetGoldenFireReward();
    EXPECT_FALSE(Shown(gameplay.goldenFire));
    EXPECT_TRUE(Shown(gameplay.doubleFire));
    EXPECT_EQ(DesignEvents("Rewarded:GoldenFireGameplay"), 1);
    Game::EventManager::OnRoadFinished();
    EXPECT_FALSE(gameplay.valueParent->ActiveSelf());
    // The reward is remembered across exactly one showing: this one still hides the button, and
    // the next one brings it back.
    Panels().ShowPanel(&gameplay);
    EXPECT_FALSE(Shown(gameplay.goldenFire)) << "a reward paid while shown keeps its button hidden once";
    Panels().ShowPanel(&gameplay);
    EXPECT_TRUE(Shown(gameplay.goldenFire));
}

TEST_F(MenusTest, RunValueShowsTheStartValueAtOnceAndRollsEachChangeWithAFlash) {
    UI::Panels::GameplayPanel& gameplay = *menus.gameplayPanel;
    // A plain whole-number format makes the text predictable: 49.6 reads as $50.
    gameplay.formatValue = [](float v) { return "$" + std::to_string(std::lround(v)); };
    Engine::UI::Text& text = *gameplay.maskValueText;
    const glm::vec4 own = text.color;
    // Rounds to whole frames, so 0.15 s is 9 frames and 0.2 s is 12. Plain truncation could lose a
    // frame when the division lands just under a whole number.
    const auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i)
            Step();
    };

    // The previous level ended at 1500 (its last change still rolling); the next level starts at 50.
    Game::EventManager::OnMaskPointChanged(1500.0f);
    // One frame lets the roll towards 1500 get going, so the start value has something to cancel.
    Step();
    Game::EventManager::OnStartMaskPointChanged(50.0f);
    EXPECT_EQ(text.text, "$50") << "the start value, before the run's first frame";
    run(0.5f);
    EXPECT_EQ(text.text, "$50") << "the old roll does not come back";
    EXPECT_EQ(text.color, own);

    struct Change {
        float to;
        bool rises;
    };
    // The first change rises from 50 to 150 and the second falls from 150 to 30, each starting
    // where the last one settled.
    for (const Change change : {Change{150.0f, true}, Change{30.0f, false}}) {
        // Read before the event, because the value starts to move once the change is announced.
        const float from = gameplay.ShownValue();
        Game::EventManager::OnMaskPointChanged(change.to);
        run(0.15f);
        const float shown = gameplay.ShownValue();
        EXPECT_GT(shown, std::min(from, change.to)) << "half-way through the roll to " << change.to;
        EXPECT_LT(shown, std::max(from, change.to)) << "half-way through the roll to " << change.to;
        EXPECT_GT(text.transform->LocalScale().x, 1.05f) << "the punch";
        if (change.rises)
            EXPECT_GT(text.color.g, text.color.b + 0.2f) << "green while rising";
        else
            EXPECT_GT(text.color.r, text.color.g + 0.2f) << "red while falling";
        // Brings the total to 0.35 s after the change, by when the roll has ended and both colour
        // and scale must be back to their resting values.
        run(0.2f);
        EXPECT_EQ(text.text, "$" + std::to_string(std::lround(change.to)));
        EXPECT_EQ(text.color, own);
        EXPECT_FLOAT_EQ(text.transform->LocalScale().x, 1.0f);
    }
}

}  // namespace
