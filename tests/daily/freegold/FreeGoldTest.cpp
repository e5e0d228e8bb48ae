// The free-money features on a headless main scene with the real ad objects: the arcade's offer
// requests and its claim, the rewarded gold button, and the shop's timed items opened from the bottom
// menu and claimed through their buttons.

#include <gtest/gtest.h>

#include "tests/support/TestAds.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdObjects.h"
#include "ads/TavlinSDKManager.h"
#include "daily/freegold/ClaimableShopItem.h"
#include "daily/freegold/FreeGoldObjects.h"
#include "daily/freegold/FreeGoldPanel.h"
#include "daily/freegold/RewardedGoldButton.h"
#include "daily/freegold/RewardedShopItem.h"
#include "daily/freegold/ShopPanel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/ServiceRecords.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/LevelSaveData.h"
#include "game/MainSceneFlow.h"
#include "game/PlayerPrefKeys.h"
#include "game/RemoteConfig.h"
#include "game/RemoteConfigValues.h"
#include "meta/BigNumberConverter.h"
#include "tests/support/LevelOrderController.h"
#include "ui/MainSceneUi.h"
#include "ui/UIManager.h"
#include "ui/menus/BottomMenuButton.h"
#include "ui/menus/BottomMenuController.h"
#include "ui/menus/MenuObjects.h"

namespace {

using Game::CurrencyType;
using Game::GameState;
using Game::PlayerPrefKeys;
using Values = TavlinSDK::RemoteConfigValues;
using namespace std::chrono_literals;

struct Earned {
    CurrencyType type;
    glm::vec2 position;
    int count, amount;
};

class FreeGoldTest : public ::testing::Test {
protected:
    void SetUp() override { Build(); }

    /// A fresh game in the menu with a rewarded ad loaded (unless `policy` keeps the network from filling).
    void Build(Engine::AdFillPolicy policy = Engine::AdFillPolicy::Fill) {
        world.reset();
        world = std::make_unique<Engine::World>();
        Engine::InstallAudioSystem(*world, Engine::AudioBackendKind::Silent);
        TestSupport::UseTestAdNetwork(*world);
        world->Get<Engine::AdNetwork>().SetPolicy(policy);
        flow = TestSupport::BuildTestFlow(*world);
        ads = TavlinSDK::BuildAdObjects(*world, {.data = TestSupport::TestAdData()});
        ui = UI::BuildUiObjects(*world);
        menus = UI::BuildMenuObjects(*world, ui);
        objects = Daily::BuildFreeGoldObjects(*world, ui, menus);
        earned.clear();
        Game::EventManager::GameCurrencyEarned.Subscribe(
            [this](CurrencyType type, glm::vec2 position, int count, int amount) {
                earned.push_back({type, position, count, amount});
            });
        world->Step(kFrame);
        Manager().ShowLoading();
        Manager().OpenMenu();
        Advance(10.0);  // the ad network starts and loads a rewarded ad
        // The remote configuration fetches on a worker thread and, when it lands, copies its values
        // over the tunables; a test that sets a tunable waits for that first (a loaded machine may
        // take longer than the simulated seconds above).
        for (int i = 0; i < 1000 && !TavlinSDK::RemoteConfig::isRemoteReady; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            world->Step(kFrame);
        }
        ASSERT_TRUE(TavlinSDK::RemoteConfig::isRemoteReady);
    }

    void Advance(double seconds) { world->Advance(seconds, kFrame); }
    Game::GameManager& Manager() { return *flow.gameManager; }
    Daily::FreeGoldPanel& Offer() { return *objects.freeGoldPanel; }
    Daily::ShopPanel& Shop() { return *objects.shopPanel; }

    /// Taps the centre of `button` through the event system, as a finger would; false when the button
    /// did not take the tap.
    bool Tap(Engine::UI::Button& button) {
        int clicks = 0;
        const auto token = button.onClick.Subscribe([&clicks] { ++clicks; });
        Engine::UI::Canvas::ForceUpdateCanvases(*world);
        const Engine::UI::Rect box = Engine::UI::RectTransformUtility::ScreenRectOf(
            *Engine::UI::RectTransform::Of(*button.gameObject));
        world->Get<Engine::UI::EventSystem>().Tap(box.Center());
        world->Step(kFrame);
        button.onClick.Unsubscribe(token);
        return clicks == 1;
    }
    Engine::UI::Button& Tab(Engine::Ref<UI::BottomMenuButton> tab) { return *tab.Get()->button.Get(); }

    int DesignEvents(const std::string& name) {
        int count = 0;
        for (const auto& r : world->Get<Engine::ServiceRecords>().Find("analytics", "design"))
            if (r.name == name) ++count;
        return count;
    }
    static bool Shown(const Engine::Component* c) { return c && c->gameObject->ActiveInHierarchy(); }
    template <class T>
    static bool Shown(const Engine::Ref<T>& ref) {
        return Shown(static_cast<const Engine::Component*>(ref.Get()));
    }
    static bool ShownObject(const Engine::Ref<Engine::GameObject>& ref) {
        return ref.Get() && ref.Get()->ActiveInHierarchy();
    }

    /// Enters the arcade (the flow's stand-in scene).
    void EnterArcade() {
        Manager().LoadArcadeIdle();
        Advance(3.0);
        ASSERT_EQ(Manager().CurrentGameState(), GameState::ArcadeIdle);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr double kAdSeconds = 7.0;  // a rewarded ad's countdown and its closing
    std::unique_ptr<Engine::World> world;
    Game::FlowObjects flow;
    TavlinSDK::AdObjects ads;
    UI::UiObjects ui;
    UI::MenuObjects menus;
    Daily::FreeGoldObjects objects;
    std::vector<Earned> earned;
};

TEST_F(FreeGoldTest, OfferRequestsAreSpacedByTheirDelaysAndCooldown) {
    int requests = 0;
    Daily::FreeGoldPanel::arcadeMoneyOfferNeeded.Subscribe([&requests] { ++requests; });

    // Three upgrade shortfalls in a row ask once, a second after the second one.
    for (int i = 0; i < 3; ++i)
        Game::EventManager::OnPlayerNeedGoldForUpgrade();
    Advance(0.9);
    EXPECT_EQ(requests, 0);
    Advance(0.2);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(Offer().upgradeCount, 0);

    // Within the cooldown nothing more is asked; after it, two shortfalls in a row ask once.
    Game::EventManager::OnPlayerNeedGold();
    Advance(1.0);
    EXPECT_EQ(requests, 1);
    Advance(Daily::FreeGoldPanel::RequestCooldown);
    Game::EventManager::OnPlayerNeedGold();
    Game::EventManager::OnPlayerNeedGold();
    Advance(0.4);
    EXPECT_EQ(requests, 1) << "half a second after the shortfall";
    Advance(0.2);
    EXPECT_EQ(requests, 2);
    Advance(5.0);
    EXPECT_EQ(requests, 2);
}

TEST_F(FreeGoldTest, OfferShowsInTheArcadeAndPaysItsRewardForAnAd) {
    // Its reward rises to 2000 on a return to the menu above level 42 only.
    Save::LevelSaveData::SetLevel(42);
    Game::EventManager::OnGameStateChanged(GameState::Gameplay, GameState::Menu);
    EXPECT_EQ(Offer().reward, 500);
    Save::LevelSaveData::SetLevel(43);
    Game::EventManager::OnGameStateChanged(GameState::Gameplay, GameState::ArcadeIdle);
    EXPECT_EQ(Offer().reward, 500) << "only a change to the menu looks";
    Game::EventManager::OnGameStateChanged(GameState::Gameplay, GameState::Menu);
    EXPECT_EQ(Offer().reward, 2000);
    EXPECT_EQ(Offer().rewardText.Get()->text, Tools::BigNumberConverter::ConvertBigNumber(2000.0f, "+", ""));

    // In the menu (a runner upgrade the player cannot afford) the offer pays gold; any change of state
    // takes it away.
    ASSERT_EQ(Manager().CurrentGameState(), GameState::Menu);
    Offer().RequestOffer();
    ASSERT_TRUE(Offer().IsShown());
    EXPECT_EQ(Offer().offerCurrency, CurrencyType::Gold);
    EnterArcade();
    EXPECT_FALSE(Offer().IsShown());
    Advance(Daily::FreeGoldPanel::RequestCooldown);
    Game::EventManager::OnPlayerNeedGold();
    Advance(0.6);
    ASSERT_TRUE(Offer().IsShown());
    EXPECT_EQ(Offer().offerCurrency, CurrencyType::ArcadeMoney);
    EXPECT_TRUE(Shown(Offer().freeGoldButton));

    ASSERT_TRUE(Tap(*Offer().freeGoldButton.Get()));
    EXPECT_EQ(DesignEvents("Rewarded:GoldPanel"), 1) << "logged when the ad is asked for";
    EXPECT_TRUE(earned.empty());
    Advance(kAdSeconds);
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0].type, CurrencyType::ArcadeMoney);
    EXPECT_EQ(earned[0].position, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(earned[0].count, Daily::FreeGoldPanel::MaxFlyingIcons);
    EXPECT_EQ(earned[0].amount, 2000);
    EXPECT_FALSE(Offer().IsShown());

    // An ad that cannot be shown closes the offer unpaid; so does "No thanks".
    Offer().ShowPanel();
    world->Get<Engine::AdNetwork>().SetPolicy(Engine::AdFillPolicy::Fail);
    ASSERT_TRUE(Tap(*Offer().freeGoldButton.Get()));
    Advance(kAdSeconds);
    EXPECT_FALSE(Offer().IsShown());
    EXPECT_EQ(earned.size(), 1u);
    Offer().ShowPanel();
    ASSERT_TRUE(Tap(*Offer().noThanksButton.Get()));
    EXPECT_FALSE(Offer().IsShown());

    // Leaving the arcade takes an open offer away.
    Offer().ShowPanel();
    Manager().UnloadArcadeIdle();
    Advance(1.0);
    EXPECT_FALSE(Offer().IsShown());
}

TEST_F(FreeGoldTest, RewardedGoldButtonFollowsReadinessAndPaysAtOnce) {
    UI::UIPanel* hud = ui.uiManager->arcadeGameplayPanel.Get();
    ASSERT_NE(objects.goldButton, nullptr);
    ui.uiManager->ShowPanel(hud);
    world->Step(kFrame);
    Daily::RewardedGoldButton& gold = *objects.goldButton;
    ASSERT_TRUE(Shown(&gold)) << "a rewarded ad is loaded";
    EXPECT_EQ(gold.buttonText.Get()->text, "+200");

    ASSERT_TRUE(Tap(*gold.button.Get()));
    Advance(kAdSeconds);
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0].type, CurrencyType::ArcadeMoney);
    EXPECT_EQ(earned[0].position, glm::vec2(0.0f, 0.0f)) << "added at once, without flying icons";
    EXPECT_EQ(earned[0].count, 10);
    EXPECT_EQ(earned[0].amount, 200);
    EXPECT_EQ(DesignEvents("Rewarded:GoldButton"), 1);

    // No ad, no button: it hides while the next ad cannot load and comes back when one does.
    Advance(2.0);  // the next ad loads
    ASSERT_TRUE(Shown(&gold));
    world->Get<Engine::AdNetwork>().SetPolicy(Engine::AdFillPolicy::NoFill);
    ASSERT_TRUE(Tap(*gold.button.Get()));
    Advance(kAdSeconds);
    EXPECT_FALSE(Shown(&gold));
    world->Get<Engine::AdNetwork>().SetPolicy(Engine::AdFillPolicy::Fill);
    Advance(70.0);
    EXPECT_TRUE(Shown(&gold));
}

TEST_F(FreeGoldTest, ShopTabOpensTheShopWhoseFreeItemCoolsDownAfterAClaim) {
    Values::hoursBetweenFreeGoldResets = 1;
    Values::bannerStartLevel = 1;
    ads.manager->StartBanner();
    Advance(2.0);
    Engine::AdNetwork& network = world->Get<Engine::AdNetwork>();
    ASSERT_FALSE(network.VisibleBanners().empty());

    EXPECT_FALSE(Shop().IsShown());
    ASSERT_TRUE(Tap(Tab(menus.bottomMenu->shopButton)));
    ASSERT_TRUE(Shop().IsShown());
    EXPECT_TRUE(Shown(&Shop()));
    EXPECT_TRUE(network.VisibleBanners().empty()) << "the shop hides the banner";

    Daily::ClaimableShopItem& item = *objects.freeItem;
    EXPECT_TRUE(item.isClaimable) << "never claimed: the stored date is the earliest one";
    EXPECT_TRUE(Shown(item.priceText));
    EXPECT_FALSE(Shown(item.filterImage));
    EXPECT_FALSE(Shown(item.timeLeftText));

    int updates = 0;
    Daily::ClaimableShopItem::OnClaimableItemUpdated.Subscribe([&updates] { ++updates; });
    ASSERT_TRUE(Tap(*item.button.Get()));
    EXPECT_FALSE(item.isClaimable);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(DesignEvents("FreeGoldFromShop"), 1);
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0].type, CurrencyType::Gold);
    EXPECT_EQ(earned[0].amount, 50);
    EXPECT_NE(earned[0].position, glm::vec2(0.5f, 0.5f)) << "the icons start at the item";
    EXPECT_LT(std::chrono::abs(PlayerPrefKeys::GetLastFreeGoldClaimDate() - Game::Dates::Now()), 2s);
    EXPECT_FALSE(item.button.Get()->interactable);
    EXPECT_FALSE(Shown(item.priceText));
    EXPECT_TRUE(Shown(item.filterImage));
    EXPECT_TRUE(Shown(item.timeLeftInfoText));
    const std::string left = item.timeLeftText.Get()->text;
    // The countdown reads the wall clock, so a loaded machine may show a few seconds gone.
    EXPECT_TRUE(left == "1h 0m" || left.rfind("59m 5", 0) == 0) << left;
    EXPECT_FALSE(Tap(*item.button.Get())) << "cooling down, it takes no tap";
    EXPECT_EQ(earned.size(), 1u);

    // An hour later (the stored date moved back) the next check makes it claimable again.
    PlayerPrefKeys::SetLastFreeGoldClaimDate(Game::Dates::Now() - 61min);
    Advance(1.1);
    EXPECT_TRUE(item.isClaimable);
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(item.button.Get()->interactable);

    // A remote period of 0 hours (or less) would pay on every check: it reads as the default 4 hours.
    for (int hours : {0, -3}) {
        SCOPED_TRACE(hours);
        Values::hoursBetweenFreeGoldResets = hours;
        EXPECT_EQ(item.Period(), Daily::TimedShopItem::DefaultCooldownHours * 3600.0);
        PlayerPrefKeys::SetLastFreeGoldClaimDate(Game::Dates::Now() - 5h);
        Advance(1.1);
        ASSERT_TRUE(item.isClaimable);
        ASSERT_TRUE(Tap(*item.button.Get()));
        EXPECT_FALSE(item.isClaimable);
        PlayerPrefKeys::SetLastFreeGoldClaimDate(PlayerPrefKeys::GetLastFreeGoldClaimDate() - 1s);
        Advance(1.1);
        EXPECT_FALSE(item.isClaimable) << "no free gold every second";
    }

    // Another tab closes the shop and the banner comes back.
    ASSERT_TRUE(Tap(Tab(menus.bottomMenu->menuButton)));
    EXPECT_FALSE(Shop().IsShown());
    EXPECT_FALSE(Shop().gameObject->ActiveSelf());
    EXPECT_FALSE(network.VisibleBanners().empty());
}

TEST_F(FreeGoldTest, AClaimedItemShowsTheRealTimeLeftToItsLastSecond) {
    Values::hoursBetweenFreeGoldResets = 1;
    Shop().ShowPanel();
    Daily::ClaimableShopItem& item = *objects.freeItem;
    // A claim exactly one period old: claimable once one more whole second has passed.
    PlayerPrefKeys::SetLastFreeGoldClaimDate(Game::Dates::Now() - 60min);
    item.isClaimable = false;
    item.CheckCooldown();
    EXPECT_FALSE(item.isClaimable);
    EXPECT_EQ(item.timeLeftText.Get()->text, "0m 1s") << "never \"0m 0s\" while it still cools down";
    PlayerPrefKeys::SetLastFreeGoldClaimDate(Game::Dates::Now() - 30min);
    item.CheckCooldown();
    const std::string left = item.timeLeftText.Get()->text;
    EXPECT_TRUE(left == "30m 1s" || left == "30m 0s") << left;
}

TEST_F(FreeGoldTest, ChestWaitsForAReadyAdAndPaysItsContent) {
    Build(Engine::AdFillPolicy::NoFill);
    Values::hoursBetweenFreeChestResets = 2;
    Shop().ShowPanel();
    world->Step(kFrame);
    Daily::RewardedShopItem& chest = *objects.chest;
    ASSERT_TRUE(chest.isClaimable);
    EXPECT_TRUE(ShownObject(chest.loadingIndicator)) << "no ad has loaded";
    EXPECT_FALSE(Shown(chest.priceText));
    EXPECT_FALSE(ShownObject(chest.rewardedIcon));
    EXPECT_FALSE(chest.button.Get()->interactable);

    world->Get<Engine::AdNetwork>().SetPolicy(Engine::AdFillPolicy::Fill);
    Advance(70.0);  // the next retry loads an ad
    EXPECT_FALSE(ShownObject(chest.loadingIndicator));
    EXPECT_TRUE(Shown(chest.priceText));
    EXPECT_TRUE(ShownObject(chest.rewardedIcon));
    ASSERT_TRUE(chest.button.Get()->interactable);

    std::vector<bool> chests;
    Daily::RewardedShopItem::OnClaimedChestFromShop.Subscribe(
        [&chests](bool gold) { chests.push_back(gold); });
    ASSERT_TRUE(Tap(*chest.button.Get()));
    EXPECT_TRUE(chests.empty()) << "paid only when the ad pays";
    Advance(kAdSeconds);
    EXPECT_EQ(chests, std::vector<bool>{false});
    EXPECT_EQ(DesignEvents("Rewarded:SilverChestFromShop"), 1);
    EXPECT_FALSE(chest.isClaimable);
    EXPECT_LT(std::chrono::abs(PlayerPrefKeys::GetLastChestClaimDate() - Game::Dates::Now()), 10s);
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0].type, CurrencyType::Gold);
    EXPECT_EQ(earned[0].amount, 250);
    EXPECT_TRUE(Shown(chest.timeLeftText));
    const std::string left = chest.timeLeftText.Get()->text;
    EXPECT_TRUE(left == "2h 0m" || left == "1h 59m") << left;
}

}  // namespace
