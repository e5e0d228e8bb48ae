/*
 * Checks the currency system from the earn and spend events down to the preference store, the
 * ledger and the displays on screen. An event changes the stored amount at once; a display may lag
 * behind it while icons fly from the given position, and takes the amount when they land. The
 * fixture builds a World with the currency objects, and tests raise events on the static bus, then
 * advance game time to pass the landing moments. Building the World again discards the previous
 * one together with every pointer into it.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Text.h"
#include "game/EventLog.h"
#include "game/EventManager.h"
#include "game/MainSceneFlow.h"
#include "meta/CurrencyController.h"
#include "meta/CurrencyObjects.h"
#include "meta/CurrencySaveController.h"
#include "meta/CurrencyTextDisplay.h"
#include "tests/support/LevelOrderController.h"
#include "ui/MainSceneUi.h"
#include "ui/UIManager.h"
#include "util/ObjectPool.h"

namespace {

using Casual::Scripts::CurrencyController;
using Casual::Scripts::CurrencySaveController;
using Game::CurrencyType;
using Game::EventManager;

constexpr float kFrame = 1.0f / 60.0f;

class CurrencyTest : public ::testing::Test {
protected:
    // Every test starts with nothing stored; one that needs a starting balance calls `Build` again
    // with the amount.
    void SetUp() override { Build(); }

    // A fresh World on an in-memory store; `stored` gold is written before the displays exist.
    void Build(float stored = -1.0f) {
        // Ends the old World before the new one is constructed. Assigning directly would create
        // the second while the first still exists.
        world.reset();
        world = std::make_unique<Engine::World>();
        // A negative argument means no key is written at all, which is not the same as storing 0.
        if (stored >= 0.0f) Prefs().SetFloat(CurrencySaveController::Gold, stored);
        objects = Meta::BuildCurrencyObjects(*world);
    }

    Engine::PreferenceStore& Prefs() { return world->Get<Engine::StoreService>().Prefs(); }
    std::string Shown(const CurrencyController& display) { return display.currencyText->text; }
    void Advance(double seconds) { world->Advance(seconds, kFrame); }

    // The display's icons that are out of the pool and flying.
    int FlyingIcons(const CurrencyController& display) {
        // Icons waiting in the pool are children of the display too but inactive, so the active
        // check is what separates them from flying ones.
        int n = 0;
        for (const auto& child : display.transform->Children())
            if (child->Name() == "FlyingIcon" && child->ActiveSelf()) ++n;
        return n;
    }
    Engine::GameObject* FirstFlyingIcon(const CurrencyController& display) {
        for (const auto& child : display.transform->Children())
            if (child->Name() == "FlyingIcon" && child->ActiveSelf()) return child.get();
        return nullptr;
    }
    // `TakeNew` consumes the records, so each call reports only the events since the previous one,
    // and a call with its result ignored serves to clear them.
    int ChangedEvents() {
        int n = 0;
        for (const Game::EventRecord& r : world->Get<Game::EventLog>().TakeNew())
            if (r.name == "GameCurrencyChanged") ++n;
        return n;
    }
    nlohmann::json Run(std::string_view line) { return world->Get<Engine::Console>().ExecuteJson(line); }

    std::unique_ptr<Engine::World> world;
    Meta::CurrencyObjects objects;
};

// An empty store gives 0 for all but the arcade money, which starts at 10. A type outside the enum
// has an empty key and an amount of 0.
TEST_F(CurrencyTest, NewPlayerAmountsAndAffordability) {
    EXPECT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Gold), 0.0f);
    EXPECT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Gem), 0.0f);
    EXPECT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Energy), 0.0f);
    EXPECT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::ArcadeMoney), 10.0f);
    const auto outside = static_cast<CurrencyType>(7);
    EXPECT_EQ(CurrencySaveController::GetKey(outside), "");
    EXPECT_EQ(CurrencySaveController::GetCurrentAmount(outside), 0.0f);

    Prefs().SetFloat("GoldCurrency", 100.0f);
    EXPECT_TRUE(CurrencySaveController::HasCurrencyAmount(CurrencyType::Gold, 100.0f));
    // Affordability compares exact amounts: 100 covers a price of 100, while 99.5 does not, even
    // though it would round up to it.
    Prefs().SetFloat("GoldCurrency", 99.5f);
    EXPECT_FALSE(CurrencySaveController::HasCurrencyAmount(CurrencyType::Gold, 100.0f));
}

// One spend has to reach the store, the currency display, a plain text elsewhere and the
// subscribed listener. The subscriber gets the new total, 1500, not the 500 that was spent.
TEST_F(CurrencyTest, SpendThroughTheBusUpdatesStoreDisplaysAndListeners) {
    Build(2000.0f);
    auto* goldText = world->CreateGameObject("GoldText")->AddComponent<Engine::UI::Text>();
    goldText->gameObject->AddComponent<Casual::Scripts::CurrencyTextDisplay>();
    std::vector<std::pair<CurrencyType, float>> changes;
    CurrencySaveController::OnCurrencyChanged.Subscribe(
        [&changes](CurrencyType t, float amount) { changes.emplace_back(t, amount); });
    world->Step(kFrame);
    EXPECT_EQ(Shown(*objects.gold), "2K");
    EXPECT_EQ(goldText->text, "x2K");
    // Clears the events raised so far, so that the count below covers just the two spends.
    ChangedEvents();

    EventManager::OnGameCurrencySpent(CurrencyType::Gold, 500.0f);
    EventManager::OnGameCurrencySpent(CurrencyType::Gem, 5.0f);  // nobody checks: gems go below zero
    EXPECT_EQ(Prefs().GetFloat("GoldCurrency", -1.0f), 1500.0f);
    EXPECT_EQ(Prefs().GetFloat("DiamondCurrency", -1.0f), -5.0f);
    EXPECT_EQ(Shown(*objects.gold), "1.5K");
    EXPECT_EQ(Shown(*objects.gem), "-5");
    EXPECT_EQ(goldText->text, "x1.5K");
    EXPECT_EQ(ChangedEvents(), 2);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], std::make_pair(CurrencyType::Gold, 1500.0f));
}

// Every stored amount has its ledger row, chained from the start amount, with the level it happened at.
TEST_F(CurrencyTest, EveryStoredChangeIsRecordedInTheLedger) {
    // The ledger takes the level from this key at the time of each change, which is why the last
    // row says 5 and the earlier ones 4.
    Prefs().SetInt("Level", 4);
    EventManager::OnGameCurrencyEarned(CurrencyType::ArcadeMoney, glm::vec2(0.0f), 5, 25);
    EventManager::OnGameCurrencySpent(CurrencyType::Gold, 0.0f);
    EventManager::OnGameCurrencySpent(CurrencyType::ArcadeMoney, 15.0f);
    Prefs().SetInt("Level", 5);
    EventManager::OnGameCurrencyEarned(CurrencyType::Gold, glm::vec2(0.5f), 1, 40);
    Advance(2.0);

    struct Row {
        const char* currency;
        double previous, amount;
        const char* reason;
        int level;
    };
    // Each row begins where the previous one for its currency ended: 10 + 25 = 35, then 35 - 15 =
    // 20. Spending 0 gold still leaves a row, with the reason "set" and both amounts 0.
    const Row expected[] = {{"ArcadeMoney", 10, 35, "earn", 4},
                            {"GoldCurrency", 0, 0, "set", 4},
                            {"ArcadeMoney", 35, 20, "spend", 4},
                            {"GoldCurrency", 0, 40, "earn", 5}};
    const std::vector<Engine::LedgerEntry> rows =
        world->Get<Engine::StoreService>().GetStore().Ledger().Rows();
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].seq, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(rows[i].currency, expected[i].currency);
        EXPECT_EQ(rows[i].previous, expected[i].previous);
        EXPECT_EQ(rows[i].amount, expected[i].amount);
        EXPECT_EQ(rows[i].reason, expected[i].reason);
        EXPECT_EQ(rows[i].level, expected[i].level);
        EXPECT_GT(rows[i].timeMs, 1600000000000);  // wall time, not game time
    }
    EXPECT_EQ(Prefs().GetFloat("GoldCurrency"), 40.0f);
    EXPECT_EQ(Prefs().GetFloat("ArcadeMoney"), 20.0f);
}

// For arcade money a zero position means there is no place to fly from, so the 5 requested icons
// are not made. The amount must arrive although the panel is inactive.
TEST_F(CurrencyTest, ArcadeMoneyWithoutAPositionIsAddedAtOnceEvenWhileHidden) {
    ASSERT_FALSE(objects.arcadeCurrencyPanel->gameObject->ActiveInHierarchy());
    EventManager::OnGameCurrencyEarned(CurrencyType::ArcadeMoney, glm::vec2(0.0f), 5, 25);
    EXPECT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::ArcadeMoney), 35.0f);  // 10 to start
    EXPECT_EQ(FlyingIcons(*objects.arcadeMoney), 0);
    EXPECT_EQ(ChangedEvents(), 1);
}

// Gold past a float's 24-bit mantissa keeps every unit, in the store, the ledger and the display.
TEST_F(CurrencyTest, AmountsPastAFloatStayExact) {
    // 16777216 is 2 to the power 24. The next number a float can hold is 16777218, so adding 1 in
    // float arithmetic would be lost.
    objects.gold->AddCurrencyNoAnim(16777216.0);
    EventManager::OnGameCurrencyEarned(CurrencyType::Gold, {0.5f, 0.5f}, 3, 1);
    EXPECT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Gold), 16777217.0);
    // The store already has 16777217; the display keeps the old number until its icons have
    // landed.
    EXPECT_EQ(objects.gold->ShownAmount(), 16777216.0) << "shown when the icons land";
    Advance(2.0);
    EXPECT_EQ(objects.gold->ShownAmount(), 16777217.0);
    EventManager::OnGameCurrencySpent(CurrencyType::Gold, 3.0);
    EXPECT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Gold), 16777214.0);
    const std::vector<Engine::LedgerEntry> rows =
        world->Get<Engine::StoreService>().GetStore().Ledger().Rows();
    ASSERT_GE(rows.size(), 2u);
    // The last row is the spend, so the earn is the one before it, and the two have to meet at
    // 16777217.
    EXPECT_EQ(rows[rows.size() - 2].amount, 16777217.0);
    EXPECT_EQ(rows.back().previous, 16777217.0);
}

// Follows one earn along its timeline. For gold a zero position is a real place, the corner of the
// screen, unlike for arcade money.
TEST_F(CurrencyTest, GoldEarnFliesIconsFromTheCornerAndAddsWhenTheyLand) {
    world->Step(kFrame);
    EventManager::OnGameCurrencyEarned(CurrencyType::Gold, glm::vec2(0.0f), 12, 300);
    EXPECT_EQ(FlyingIcons(*objects.gold), 12);
    Engine::GameObject* icon = FirstFlyingIcon(*objects.gold);
    ASSERT_NE(icon, nullptr);
    const glm::vec3 start = icon->transform->Position();  // screen pixels: the bottom-left corner
    EXPECT_NEAR(start.x, 0.0f, 0.5f);
    EXPECT_NEAR(start.y, 0.0f, 0.5f);

    // Stored at once (a kill now keeps it); the number takes it when the icons land.
    EXPECT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Gold), 300.0f);
    // The two advances bracket the landing: at 1.7 seconds the number is still 0, at 1.85 it is
    // 300.
    Advance(1.7);
    EXPECT_EQ(Shown(*objects.gold), "0");
    Advance(0.15);
    EXPECT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Gold), 300.0f);
    EXPECT_EQ(Shown(*objects.gold), "300");

    // Every icon lands in the display's pivot, shrunk, and goes back to the pool.
    Advance(0.2);
    // At 2.05 seconds the last of the 12 icons has landed too, and all of them are idle in the
    // pool.
    EXPECT_EQ(FlyingIcons(*objects.gold), 0);
    EXPECT_EQ(objects.gold->moneyPool->IdleCount(), 12u);
}

// The requested 200 icons are cut to 60, and the second earn asks for none. Neither affects the
// money: 7 + 3 = 10.
TEST_F(CurrencyTest, IconCountIsCappedAndZeroIconsStillPay) {
    world->Step(kFrame);
    EventManager::OnGameCurrencyEarned(CurrencyType::Gem, glm::vec2(0.5f), 200, 7);
    EventManager::OnGameCurrencyEarned(CurrencyType::Gem, glm::vec2(0.5f), 0, 3);
    EXPECT_EQ(FlyingIcons(*objects.gem), 60);  // the pool grew past its 10 prepared icons
    Advance(1.85);
    // Each pending earn adds its own amount.
    EXPECT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Gem), 10.0f);
    // This brings the clock to 2.45 seconds, enough for the icon that started at 0.59 to finish
    // the same flight.
    Advance(0.6);  // the last icon starts 0.59 s after the first
    EXPECT_EQ(FlyingIcons(*objects.gem), 0);

    // Reused icons come out at the template's size, not at the shrunk size they landed with.
    EventManager::OnGameCurrencyEarned(CurrencyType::Gem, glm::vec2(0.5f), 1, 1);
    Engine::GameObject* icon = FirstFlyingIcon(*objects.gem);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->transform->LocalScale(), objects.gem->moneyPool->Scale());
}

// The spend arrives before any display has run and must work on the stored 50, not on a display's
// initial 0. The first frame then shows 50 - 20 = 30.
TEST_F(CurrencyTest, EarnBeforeTheFirstFrameAddsToTheStoredAmount) {
    Build(50.0f);  // no frame yet: the displays have not run
    EventManager::OnGameCurrencySpent(CurrencyType::Gold, 20.0f);
    EXPECT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Gold), 30.0f);
    world->Step(kFrame);
    EXPECT_EQ(Shown(*objects.gold), "30");
}

TEST(CurrencyPanels, PanelManagerShowsThemByState) {
    Engine::World world;
    TestSupport::BuildTestFlow(world);
    UI::UiObjects ui = UI::BuildUiObjects(world);
    // Given the UI manager, the builder also hands it the real arcade panel, which the state
    // changes below show and hide.
    Meta::CurrencyObjects objects = Meta::BuildCurrencyObjects(world, ui.uiManager);
    EXPECT_EQ(ui.uiManager->arcadeCurrencyPanel.Get(), objects.arcadeCurrencyPanel);
    world.Step(kFrame);
    world.Step(kFrame);  // the placeholders are gone

    EventManager::OnGameStateChanged(Game::GameState::Menu, Game::GameState::Gameplay);
    EXPECT_FALSE(objects.arcadeCurrencyPanel->gameObject->ActiveInHierarchy());
    EventManager::OnGameStateChanged(Game::GameState::Gameplay, Game::GameState::ArcadeIdle);
    EXPECT_TRUE(objects.arcadeCurrencyPanel->gameObject->ActiveInHierarchy());
    EXPECT_TRUE(world.FindPaths("ArcadeCurrencyPanel").empty());
    // The menu shows the arcade money only once some is stored.
    EventManager::OnGameStateChanged(Game::GameState::ArcadeIdle, Game::GameState::Menu);
    // The new player's 10 is a default, not a stored amount, so it is not enough to show the
    // panel.
    EXPECT_FALSE(objects.arcadeCurrencyPanel->gameObject->ActiveInHierarchy());
    // This earn writes the key, and the next change to the menu finds it.
    EventManager::OnGameCurrencyEarned(Game::CurrencyType::ArcadeMoney, glm::vec2(0.0f), 5, 5);
    EventManager::OnGameStateChanged(Game::GameState::Gameplay, Game::GameState::Menu);
    EXPECT_TRUE(objects.arcadeCurrencyPanel->gameObject->ActiveInHierarchy());
}

// Each command answers with an `ok` field. An unknown currency, an amount that is not a number and
// a currency without a display are refused.
TEST_F(CurrencyTest, ConsoleListsAddsAndRefusesBadInput) {
    world->Step(kFrame);
    nlohmann::json added = Run("currency add Gold 100");
    EXPECT_EQ(added["ok"], true);
    EXPECT_EQ(added["amount"], 100);
    EXPECT_EQ(Shown(*objects.gold), "100");

    nlohmann::json listed = Run("currency");
    EXPECT_EQ(listed["currencies"]["Gold"], 100);
    EXPECT_EQ(listed["currencies"]["ArcadeMoney"], 10);

    EXPECT_EQ(Run("currency add Silver 5")["ok"], false);
    EXPECT_EQ(Run("currency add Gold lots")["ok"], false);
    EXPECT_EQ(Run("currency add Energy 5")["ok"], false);  // no energy display: nothing changes
    EXPECT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Energy), 0.0f);

    // The arguments are the amount, the icon count and the start position, so 3 icons fly and the
    // total becomes 100 + 50 = 150.
    EXPECT_EQ(Run("currency earn Gold 50 3 0.5 0.5")["ok"], true);
    EXPECT_EQ(FlyingIcons(*objects.gold), 3);
    Advance(2.0);
    EXPECT_EQ(CurrencySaveController::GetCurrentAmount(CurrencyType::Gold), 150.0f);
}

}  // namespace
