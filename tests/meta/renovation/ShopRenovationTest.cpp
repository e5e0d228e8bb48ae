// The renovation step: the offered item, previews and the look taken, what is stored, and the visit
// after the last item.

#include <gtest/gtest.h>

#include "tests/support/TestAds.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdObjects.h"
#include "ads/TavlinSDKManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/services/AdNetwork.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "game/LevelSaveData.h"
#include "game/MainSceneFlow.h"
#include "game/PlayerPrefKeys.h"
#include "game/RemoteConfigValues.h"
#include "meta/CurrencyObjects.h"
#include "meta/CurrencySaveController.h"
#include "meta/renovation/ShopRenovationButton.h"
#include "meta/renovation/ShopRenovationController.h"
#include "meta/renovation/ShopRenovationObjects.h"
#include "meta/renovation/ShopRenovationPanel.h"
#include "tests/support/LevelOrderController.h"
#include "ui/MainSceneUi.h"
#include "ui/UIManager.h"

namespace {

using Game::GameState;
using Game::PlayerPrefKeys;
using Values = TavlinSDK::RemoteConfigValues;

class ShopRenovationTest : public ::testing::Test {
protected:
    void SetUp() override { Build(); }

    /// A fresh game; `seed` writes preferences before the first frame (each World has its own store).
    void Build(const std::function<void()>& seed = {}) {
        world.reset();
        world = std::make_unique<Engine::World>();
        Engine::InstallAudioSystem(*world, Engine::AudioBackendKind::Silent);
        TestSupport::UseTestAdNetwork(*world);
        flow = TestSupport::BuildTestFlow(*world);
        auto data = TestSupport::TestAdData();
        TavlinSDK::BuildAdObjects(*world, {.data = data});
        ui = UI::BuildUiObjects(*world);
        cameraSwitches.clear();
        Meta::RenovationCameras cameras;
        cameras.activate = [this](bool main) { cameraSwitches.push_back(main); };
        shop = Meta::BuildShopRenovationObjects(*world, cameras, ui.uiManager, ui.shopRenovationPanel);
        Meta::BuildCurrencyObjects(*world, ui.uiManager);  // the gold display applies the looks' prices
        if (seed) seed();
        world->Step(kFrame);
        Manager().ShowLoading();
        Manager().OpenMenu();
        Advance(10.0);  // the ad network starts
    }

    void Advance(double seconds) { world->Advance(seconds, kFrame); }
    Game::GameManager& Manager() { return *flow.gameManager; }
    GameState State() { return Manager().CurrentGameState(); }
    static double Gold() {
        return Casual::Scripts::CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold);
    }
    Meta::ShopRenovationController& Controller() { return *shop.controller; }
    Meta::ShopRenovationButton& Option(int i) { return *shop.panel->buttons[i].Get(); }
    Engine::GameObject& Look(int item, int level, int look) {
        return *Controller()
                    .renovationItems[item]
                    .renovationItemLevels[level]
                    .renovationItemOptions[look]
                    .item.Get();
    }

    /// Wins a restoration level and enters the renovation step, as the success panel does.
    void EnterRenovation() {
        Values::isRestorationEnabled = true;
        Save::LevelSaveData::SetLevel(Values::restorationRepeatLevel - 1);
        Manager().StartGameplay();
        flow.gameplayController->FinishGameplay(true, 0.0f);
        Advance(0.1);
        ASSERT_TRUE(Manager().CheckIsRestorationLevel());
        Manager().ReturnMenuCheckRestoration();
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    std::unique_ptr<Engine::World> world;
    Game::FlowObjects flow;
    UI::UiObjects ui;
    Meta::ShopRenovationObjects shop;
    std::vector<bool> cameraSwitches;
};

// A fresh game shows every item's initial look; the first visit offers item 0's level-1 looks.
// Previewing look 2 and taking look 1 leaves look 1 shown, stores "1_1" and the next index, and
// returns to the menu after the interstitial; a new game reads the same state back.
TEST_F(ShopRenovationTest, VisitPreviewsAndStoresTheChosenLook) {
    Build([] { PlayerPrefKeys::Store().SetDouble("GoldCurrency", 300.0); });
    for (const auto& item : Controller().renovationItems) {
        SCOPED_TRACE(item.ID);
        EXPECT_TRUE(item.shownItem.Get()->ActiveSelf());
        EXPECT_EQ(item.shownItem, item.renovationItemLevels[0].renovationItemOptions[0].item);
    }
    EnterRenovation();
    ASSERT_EQ(State(), GameState::ShopRestoration);
    EXPECT_TRUE(shop.panel->IsShown());
    EXPECT_TRUE(shop.panel->panel.Get()->ActiveSelf());
    EXPECT_EQ(cameraSwitches, std::vector<bool>{false});
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Option(i).item.SameLook(
            Controller().renovationItems[0].renovationItemLevels[1].renovationItemOptions[i]));

    shop.panel->Preview(Option(2));
    EXPECT_TRUE(Look(0, 1, 2).ActiveSelf());
    EXPECT_FALSE(Look(0, 0, 0).ActiveSelf());
    EXPECT_FALSE(Option(1).IsLocked());
    Option(1).getButton.Get()->onClick.Raise();  // look 1 costs its price in gold
    EXPECT_EQ(Gold(), 300.0 - Option(1).item.price);
    EXPECT_TRUE(Look(0, 1, 1).ActiveSelf());
    EXPECT_FALSE(Look(0, 1, 2).ActiveSelf());
    EXPECT_FALSE(shop.panel->panel.Get()->ActiveSelf());
    EXPECT_EQ(PlayerPrefKeys::Store().GetString("RenovationItemCounter"), "1_1");
    EXPECT_EQ(PlayerPrefKeys::Store().GetInt("ShopRenovationIndex"), 1);

    Advance(12.0);  // 2 s, then the ad break and the interstitial
    EXPECT_EQ(State(), GameState::Menu);

    const std::string counter = PlayerPrefKeys::Store().GetString("RenovationItemCounter");
    Build([&] {  // the next launch, with this one's stored values
        PlayerPrefKeys::Store().SetString("RenovationItemCounter", counter);
        PlayerPrefKeys::Store().SetInt("ShopRenovationIndex", 1);
    });
    EXPECT_EQ(Controller().index, 1);
    EXPECT_TRUE(Look(0, 1, 1).ActiveSelf());
    EXPECT_FALSE(Look(0, 0, 0).ActiveSelf());
    EXPECT_EQ(Controller().renovationItems[0].level, 1);
}

// Each offered look's option shows a painted picture of that look (its pieces in their colours on a
// transparent ground), a different one per look, not a flat swatch.
TEST_F(ShopRenovationTest, OptionsShowAPaintedPreviewOfTheirLook) {
    Build([] { PlayerPrefKeys::Store().SetDouble("GoldCurrency", 300.0); });
    EnterRenovation();
    ASSERT_EQ(State(), GameState::ShopRestoration);
    std::vector<const Engine::Texture*> seen;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Engine::UI::Image* icon = Option(i).icon.Get();
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(icon->sprite, nullptr);
        const Engine::Image& picture = icon->sprite->GetImage();
        int transparent = 0, painted = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                (picture.Pixel(x, y).a == 0 ? transparent : painted)++;
        EXPECT_GT(transparent, 0);
        EXPECT_GT(painted, picture.width * picture.height / 20);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), icon->sprite.get()), 0);
        seen.push_back(icon->sprite.get());
    }
}

// A look the player cannot afford shows as locked: taking it buys nothing and asks for free gold. A
// previewed look that is not taken leaves the world with the visit (CONTINUE).
TEST_F(ShopRenovationTest, UnaffordableLookIsLockedAndAnUntakenPreviewIsPutBack) {
    Build([] { PlayerPrefKeys::Store().SetDouble("GoldCurrency", 120.0); });
    int shortfalls = 0;
    Game::EventManager::PlayerNeedGold.Subscribe([&] { ++shortfalls; });
    EnterRenovation();
    ASSERT_EQ(State(), GameState::ShopRestoration);
    EXPECT_FALSE(Option(0).IsLocked());  // 100 gold
    EXPECT_TRUE(Option(1).IsLocked());   // 250 gold
    EXPECT_FALSE(Option(2).IsLocked());  // paid by a rewarded ad
    Option(1).getButton.Get()->onClick.Raise();
    EXPECT_EQ(shortfalls, 1);
    EXPECT_EQ(Gold(), 120.0);
    EXPECT_EQ(PlayerPrefKeys::Store().GetInt("ShopRenovationIndex"), 0);
    EXPECT_TRUE(shop.panel->panel.Get()->ActiveSelf()) << "the visit goes on";

    // The failed take previewed look 1; leaving by CONTINUE puts the owned look back.
    EXPECT_TRUE(Look(0, 1, 1).ActiveSelf());
    Advance(Meta::ShopRenovationPanel::ContinueButtonDelay + 0.1);
    shop.panel->continueButton.Get()->onClick.Raise();
    Advance(0.5);
    EXPECT_EQ(State(), GameState::Menu);
    EXPECT_FALSE(Look(0, 1, 1).ActiveSelf());
    EXPECT_TRUE(Look(0, 0, 0).ActiveSelf());
    EXPECT_EQ(PlayerPrefKeys::Store().GetString("RenovationItemCounter", "0_0"), "0_0");
}

// After the last item a visit shows no content and returns to the menu after the interstitial flow;
// a stored look that names no look is read as the initial one.
TEST_F(ShopRenovationTest, AfterTheLastItemAVisitOnlyReturnsToTheMenu) {
    const int count = static_cast<int>(Controller().renovationItems.size());
    Build([&] {
        PlayerPrefKeys::Store().SetInt("ShopRenovationIndex", count);
        PlayerPrefKeys::Store().SetString("RenovationItemShelf", "7_x");
    });
    EXPECT_EQ(Controller().renovationItems[1].level, 0);
    EXPECT_TRUE(Look(1, 0, 0).ActiveSelf());

    EnterRenovation();
    EXPECT_FALSE(shop.panel->panel.Get()->ActiveSelf());
    EXPECT_TRUE(cameraSwitches.empty());
    Advance(12.0);
    EXPECT_EQ(State(), GameState::Menu);
    EXPECT_EQ(PlayerPrefKeys::Store().GetInt("ShopRenovationIndex"), count);
}

}  // namespace
