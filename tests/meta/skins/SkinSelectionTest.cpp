#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdObjects.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/ServiceRecords.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/MainSceneFlow.h"
#include "game/PlayerPrefKeys.h"
#include "meta/CurrencyObjects.h"
#include "meta/CurrencySaveController.h"
#include "meta/skins/PlayerSkinsData.h"
#include "meta/skins/SkinSelectionController.h"
#include "meta/skins/SkinSelectionItem.h"
#include "meta/skins/SkinSelectionObjects.h"
#include "meta/skins/SkinSelectionPanels.h"
#include "meta/skins/SkinSelectionSceneController.h"
#include "tests/support/TestAds.h"
#include "ui/MainSceneUi.h"
#include "ui/menus/MenuObjects.h"

namespace {

using Game::GameState;
using Game::PlayerPrefKeys;
using Money = Casual::Scripts::CurrencySaveController;

constexpr float kFrame = 1.0f / 60.0f;

class SkinSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<Engine::World>();
        Engine::InstallAudioSystem(*world, Engine::AudioBackendKind::Silent);
        TestSupport::UseTestAdNetwork(*world);
        flow = Game::BuildFlowObjects(*world);
        TavlinSDK::BuildAdObjects(*world, {.data = TestSupport::TestAdData()});
        ui = UI::BuildUiObjects(*world);
        Meta::BuildCurrencyObjects(*world, ui.uiManager);
        menus = UI::BuildMenuObjects(*world, ui);
        skins = Meta::BuildSkinSelectionObjects(*world, ui, menus);
        world->Step(kFrame);
        Manager().ShowLoading();
        Manager().OpenMenu();
        Advance(10.0);  // the ad network starts
    }

    void Advance(double seconds) { world->Advance(seconds, kFrame); }
    Game::GameManager& Manager() { return *flow.gameManager; }
    GameState State() { return Manager().CurrentGameState(); }

    /// Opens the selection with the menu's button and waits until it is shown.
    void Open() {
        ASSERT_TRUE(menus.featureButtons.at("Skins")->interactable);
        menus.featureButtons.at("Skins")->onClick.Raise();
        ASSERT_EQ(State(), GameState::SkinSelectionLoading);
        Advance(1.5);
        ASSERT_EQ(State(), GameState::SkinSelection);
        strip = world->FindObjectOfType<Meta::SkinSelectionController>();
        turntable = world->FindObjectOfType<Meta::SkinSelectionSceneController>();
        ASSERT_NE(strip, nullptr);
        ASSERT_NE(turntable, nullptr);
    }
    int DesignEvents(const std::string& name) {
        int count = 0;
        for (const auto& r : world->Get<Engine::ServiceRecords>().Find("analytics", "design"))
            if (r.name == name) ++count;
        return count;
    }
    Meta::SkinSelectionItem& Card(int i) { return *strip->items.at(static_cast<size_t>(i)).Get(); }
    int IndexOf(const std::string& name) {
        for (size_t i = 0; i < strip->skinsData->data.size(); ++i)
            if (strip->skinsData->data[i].displayName == name) return static_cast<int>(i);
        ADD_FAILURE() << "no skin " << name;
        return 0;
    }
    /// Watches one rewarded ad for card `i` to its end.
    void WatchAd(int i) {
        Card(i).rewardedUnlockButton->onClick.Raise();
        auto& ads = world->Get<Engine::AdNetwork>();
        ASSERT_TRUE(ads.IsFullscreenAdShowing());
        Advance(6.5);
        if (ads.IsFullscreenAdShowing()) ASSERT_TRUE(ads.CloseFullscreenAd());
        Advance(3.0);  // the next ad loads
    }

    std::unique_ptr<Engine::World> world;
    Game::FlowObjects flow;
    UI::UiObjects ui;
    UI::MenuObjects menus;
    Meta::SkinSelectionObjects skins;
    Meta::SkinSelectionController* strip = nullptr;
    Meta::SkinSelectionSceneController* turntable = nullptr;
};

// A new player owns and wears the first skin; the selection opened from the menu shows its card worn and
// unlocked, the others locked with both prices, and its model alone on the turntable; closing returns to
// the menu, unloads the scene and has the arcade character re-dressed.
TEST_F(SkinSelectionTest, OpensFromTheMenuWithTheFirstSkinOwnedAndReturnsThere) {
    Open();
    EXPECT_TRUE(skins.panel->IsShown());
    ASSERT_GE(strip->items.size(), 4u);
    EXPECT_TRUE(PlayerPrefKeys::GetSkinUnlocked(strip->skinsData->data[0].displayName));
    EXPECT_FALSE(Card(0).unlockButton->gameObject->ActiveSelf());
    EXPECT_FALSE(Card(0).rewardedUnlockButton->gameObject->ActiveSelf());
    EXPECT_TRUE(Card(0).selectionIndicator->ActiveSelf());
    EXPECT_EQ(strip->selectedItem.Get(), &Card(0));
    EXPECT_TRUE(Card(1).unlockButton->gameObject->ActiveSelf());
    EXPECT_TRUE(Card(1).lockImage->ActiveSelf());
    EXPECT_FALSE(Card(1).selectionIndicator->ActiveSelf());
    EXPECT_EQ(Card(1).rewardedButtonText->text, "0/" + std::to_string(Card(1).skinData.rewardedPrice));
    EXPECT_EQ(turntable->ShownSkin(), 0);
    for (size_t i = 0; i < turntable->skinPreviews.size(); ++i) {
        EXPECT_EQ(turntable->skinPreviews[i]->ActiveSelf(), i == 0) << i;
        EXPECT_NE(turntable->skinPreviews[i]->GetComponent<Engine::HumanoidRig>(), nullptr) << i;
    }
    EXPECT_EQ(strip->titleText->text, strip->skinsData->data[0].displayName);

    int ended = 0;
    Game::EventManager::PlayerSkinSelectionEnded.Subscribe([&] { ++ended; });
    skins.panel->closeButton->onClick.Raise();
    EXPECT_EQ(State(), GameState::Menu);
    EXPECT_EQ(ended, 1);
    Advance(0.1);
    EXPECT_EQ(world->FindObjectOfType<Meta::SkinSelectionController>(true), nullptr);
}

// The speed badge shows the rounded percentage, halves to even; the capacity badge the extra count; a
// badge hides for a skin without that bonus. Tapping a card highlights it, tapping it again wears it only
// once it is unlocked.
TEST_F(SkinSelectionTest, BadgesFollowTheHighlightedSkinAndOnlyUnlockedSkinsAreWorn) {
    struct Case {
        float multiplier;
        const char* text;
    } cases[] = {{1.25f, "+25%"}, {1.125f, "+12%"}, {1.375f, "+38%"}, {1.0f, "+0%"}};
    for (const Case& c : cases)
        EXPECT_EQ(Meta::SkinSelectionController::SpeedBoostText(c.multiplier), c.text);

    Open();
    const int chef = IndexOf("Chef");
    Card(chef).button->onClick.Raise();
    EXPECT_EQ(strip->highlightedItemIndex, chef);
    EXPECT_EQ(turntable->ShownSkin(), chef);
    EXPECT_TRUE(strip->stackSizeBoost->ActiveSelf());
    EXPECT_EQ(strip->stackSizeBoostText->text, "+" + std::to_string(Card(chef).skinData.extraStackSize));
    EXPECT_FALSE(strip->moveSpeedBoost->ActiveSelf());
    Card(chef).button->onClick.Raise();  // locked: not worn
    EXPECT_EQ(PlayerPrefKeys::GetSelectedSkinIndex(), 0);
    const int sporty = IndexOf("Sporty");
    Card(sporty).button->onClick.Raise();
    EXPECT_TRUE(strip->moveSpeedBoost->ActiveSelf());
    EXPECT_EQ(strip->moveSpeedBoostText->text, "+25%");
}

// The money button takes taps exactly when the arcade money covers the price; buying spends it, stores
// the unlock, wears the skin and logs the unlock; a click without the money changes nothing.
TEST_F(SkinSelectionTest, MoneyUnlocksWhatItCoversAndNothingElse) {
    Money::SetCurrencyAmount(Game::CurrencyType::ArcadeMoney, 200.0f);
    Open();
    const int sporty = IndexOf("Sporty");
    const int chef = IndexOf("Chef");
    EXPECT_TRUE(Card(sporty).unlockButton->interactable);
    EXPECT_FALSE(Card(chef).unlockButton->interactable);
    Card(chef).unlockButton->onClick.Raise();
    EXPECT_FALSE(PlayerPrefKeys::GetSkinUnlocked("Chef"));
    EXPECT_FLOAT_EQ(Money::GetCurrentAmount(Game::CurrencyType::ArcadeMoney), 200.0f);

    Card(sporty).unlockButton->onClick.Raise();
    EXPECT_TRUE(PlayerPrefKeys::GetSkinUnlocked("Sporty"));
    EXPECT_FLOAT_EQ(Money::GetCurrentAmount(Game::CurrencyType::ArcadeMoney), 50.0f);
    EXPECT_EQ(PlayerPrefKeys::GetSelectedSkinIndex(), sporty);
    EXPECT_TRUE(Card(sporty).selectionIndicator->ActiveSelf());
    EXPECT_FALSE(Card(0).selectionIndicator->ActiveSelf());
    EXPECT_FALSE(Card(sporty).unlockButton->gameObject->ActiveSelf());
    EXPECT_EQ(DesignEvents("UnlockArcadeSkin:SkinSporty"), 1);
}

// A skin of three ads: two watched ads show 2/3 and leave it locked, the third unlocks and wears it.
TEST_F(SkinSelectionTest, TheLastOfTheRewardedAdsUnlocksAndWearsTheSkin) {
    Open();
    const int punk = IndexOf("Punk");
    ASSERT_EQ(Card(punk).skinData.rewardedPrice, 3);
    Card(punk).button->onClick.Raise();
    WatchAd(punk);
    WatchAd(punk);
    EXPECT_EQ(Card(punk).rewardedButtonText->text, "2/3");
    EXPECT_FALSE(PlayerPrefKeys::GetSkinUnlocked("Punk"));
    WatchAd(punk);
    EXPECT_TRUE(PlayerPrefKeys::GetSkinUnlocked("Punk"));
    EXPECT_EQ(PlayerPrefKeys::GetSelectedSkinIndex(), punk);
    EXPECT_FALSE(Card(punk).lockImage->ActiveSelf());
    EXPECT_EQ(DesignEvents("Reward:ArcadeSkin:SkinPunk"), 3);
    EXPECT_EQ(DesignEvents("UnlockArcadeSkin:SkinPunk"), 1);
}

// A load slower than 2 s: the bar stops at 33 % and the panel hides; the loaded event then fills it.
TEST_F(SkinSelectionTest, ASlowLoadHidesTheBarAtAThirdUntilTheSceneReportsLoaded) {
    Meta::SkinSelectionLoadingPanel& loading = *skins.loadingPanel;
    Game::EventManager::OnGameStateChanged(GameState::Menu, GameState::SkinSelectionLoading);
    EXPECT_TRUE(loading.IsShown());
    Advance(1.0);
    EXPECT_GT(loading.Progress(), 0.1f);
    EXPECT_LT(loading.Progress(), 0.3f);
    Advance(1.2);
    EXPECT_NEAR(loading.Progress(), 0.33f, 1e-4f);
    EXPECT_EQ(loading.loadingText->text, "33%");
    EXPECT_FALSE(loading.IsShown());
    Game::EventManager::OnSkinSelectionLoaded();
    Advance(1.1);
    EXPECT_FLOAT_EQ(loading.Progress(), 1.0f);
    EXPECT_EQ(loading.loadingText->text, "100%");
}

}  // namespace
