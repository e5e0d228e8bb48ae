// The factory's earning: sale prices and notes, unlock payment ticks, the unlock order, and what survives
// a restart in the middle of paying.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "arcade/ActivationArea.h"
#include "arcade/ArcadeSceneObjects.h"
#include "arcade/Collectable.h"
#include "arcade/CollectableManager.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/PlayerStack.h"
#include "arcade/sales/SellArea.h"
#include "arcade/sales/SellPriceData.h"
#include "arcade/unlocks/ArcadeMoney.h"
#include "arcade/unlocks/UnlockItem.h"
#include "arcade/unlocks/UnlockManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/StoreService.h"
#include "game/PlayerPrefKeys.h"
#include "meta/CurrencyController.h"
#include "meta/CurrencyObjects.h"
#include "meta/CurrencySaveController.h"
#include "tests/support/TempDir.h"

namespace {

using namespace ArcadeIdle::Scripts;
using Casual::Scripts::CurrencySaveController;
using Game::CollectableType;
using Game::CurrencyType;

float Balance() {
    return CurrencySaveController::GetCurrentAmount(CurrencyType::ArcadeMoney);
}

// A factory in miniature: the currency displays, the item catalogue, a player with its carried pile,
// the arcade-money glue and an unlock order of two pads (prices `first` and 40), on a store kept in a
// directory so that a second World reads what the first one stored.
class EarningTest : public ::testing::Test {
protected:
    void Build(int first = 250) {
        world.reset();
        world = std::make_unique<Engine::World>();
        world->Install(std::make_unique<Engine::StoreService>(Engine::DataDirectory(dir.Root())));
        Meta::BuildCurrencyObjects(*world);
        manager = ArcadeIdle::BuildCollectableCatalogue(*world, nullptr);
        Engine::GameObject* player = world->CreateGameObject("Player");
        player->SetActive(false);
        carried = player->AddComponent<Stack::PlayerStack>();
        player->AddComponent<Player::PlayerReferenceHandler>()->playerStack = carried;
        player->SetActive(true);
        world->CreateGameObject("Money")->AddComponent<Money::ArcadeMoneyController>();

        Engine::GameObject* hall = world->CreateGameObject("Hall");
        hall->SetActive(false);
        order = hall->AddComponent<UnlockSystem::UnlockManager>();
        items.clear();
        machines.clear();
        const int prices[] = {first, 40};
        for (int i = 0; i < 2; ++i) {
            Engine::GameObject* pad = world->CreateGameObject("Unlock" + std::to_string(i), hall->transform);
            Engine::GameObject* guarded =
                world->CreateGameObject("Machine" + std::to_string(i), hall->transform);
            auto* item = pad->AddComponent<UnlockSystem::UnlockItem>();
            item->activationArea = pad->AddComponent<ActivationArea>();
            item->unlockPrice = prices[i];
            item->unlockedObject = guarded;
            order->unlockItems.emplace_back(item);
            items.push_back(item);
            machines.push_back(guarded);
        }
        hall->SetActive(true);
        Advance(0.1);
    }

    void SetBalance(float amount) {
        CurrencySaveController::SetCurrencyAmount(CurrencyType::ArcadeMoney, amount);
    }
    void Advance(double seconds) { world->Advance(seconds, 1.0f / 60.0f); }
    /// One pad tick on the open pad, the player standing still.
    void Tick(UnlockSystem::UnlockItem* item) {
        item->SetPlayer();
        item->GetMoney();
    }

    TestSupport::TempDir dir{"earn"};
    std::unique_ptr<Engine::World> world;
    Stack::CollectableManager* manager = nullptr;
    Stack::PlayerStack* carried = nullptr;
    UnlockSystem::UnlockManager* order = nullptr;
    std::vector<UnlockSystem::UnlockItem*> items;
    std::vector<Engine::GameObject*> machines;
};

TEST_F(EarningTest, PaymentTicksFollowTheNoteRulesAndTheUnlockOpensTheNext) {
    struct Case {
        int price;
        float balance;
        std::vector<int> remaining;  // after each tick
    };
    const Case cases[] = {
        {250, 1000.0f, {50, 30, 10, 8, 6, 4, 2, 0}},
        {5, 3.0f, {3, 2, 2}},  // the balance below the rest: no bulk payment, then nothing is owed to pay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        world.reset();
        for (const auto& file : std::filesystem::directory_iterator(dir.Root()))
            std::filesystem::remove_all(file);
        Build(c.price);
        SetBalance(c.balance);
        EXPECT_FALSE(machines[0]->ActiveSelf());
        EXPECT_TRUE(items[0]->gameObject->ActiveSelf());
        EXPECT_FALSE(items[1]->gameObject->ActiveSelf());
        std::vector<int> seen;
        for (size_t i = 0; i < c.remaining.size(); ++i) {
            Tick(items[0]);
            seen.push_back(items[0]->unlockPrice);
        }
        EXPECT_EQ(seen, c.remaining);
        EXPECT_FLOAT_EQ(Balance(), c.balance - static_cast<float>(c.price - c.remaining.back()));
        Advance(0.6);
        const bool done = c.remaining.back() == 0;
        EXPECT_EQ(machines[0]->ActiveSelf(), done);
        EXPECT_EQ(order->UnlockIndex(), done ? 1 : 0);
        EXPECT_EQ(items[1]->gameObject->ActiveSelf(), done);
    }
}

TEST_F(EarningTest, NothingIsPaidWhenTheBalanceDoesNotFall) {
    Build(100);
    SetBalance(0.0f);
    Tick(items[0]);
    EXPECT_EQ(items[0]->unlockPrice, 100);
    // Without an arcade-money display nothing applies the spending, so nothing is paid either.
    SetBalance(500.0f);
    for (auto* display : world->FindObjectsOfType<Casual::Scripts::CurrencyController>(true))
        world->Destroy(display->gameObject);
    Advance(0.1);
    Tick(items[0]);
    EXPECT_EQ(items[0]->unlockPrice, 100);
    EXPECT_FLOAT_EQ(Balance(), 500.0f);
}

TEST_F(EarningTest, ARestartMidPaymentKeepsWhatWasPaidAndNeverUnlocksTwice) {
    Build(250);
    SetBalance(1000.0f);
    for (int i = 0; i < 3; ++i)
        Tick(items[0]);
    ASSERT_EQ(items[0]->unlockPrice, 10);
    // Killed on the pad: the player never stepped off, so only the ticks themselves stored anything.
    Build(250);
    EXPECT_EQ(items[0]->unlockPrice, 10);
    EXPECT_EQ(items[0]->StartPrice(), 10);
    EXPECT_FLOAT_EQ(Balance(), 760.0f);
    EXPECT_EQ(order->UnlockIndex(), 0);
    // The last payment stores the new index with it; the next start restores the unlock, once.
    for (int i = 0; i < 5; ++i)
        Tick(items[0]);
    ASSERT_EQ(items[0]->unlockPrice, 0);
    EXPECT_EQ(Game::PlayerPrefKeys::Store().GetInt(Game::PlayerPrefKeys::Keys::UnlockIndex, 0), 1);
    Build(250);
    EXPECT_EQ(order->UnlockIndex(), 1);
    Advance(0.6);
    EXPECT_TRUE(machines[0]->ActiveSelf());
    EXPECT_FALSE(items[0]->gameObject->ActiveSelf());
    EXPECT_TRUE(items[1]->gameObject->ActiveSelf());
    EXPECT_EQ(order->UnlockIndex(), 1);
    EXPECT_FLOAT_EQ(Balance(), 750.0f);
}

TEST_F(EarningTest, SalesPayNotesOntoTheMoneyPileAndCollectedNotesAreIncome) {
    Build();
    SetBalance(10.0f);
    Engine::GameObject* pileObject = world->CreateGameObject("MoneyPile");
    pileObject->SetActive(false);
    auto* pile = pileObject->AddComponent<Stack::StackBase>();
    pile->collectableType = CollectableType::Money;
    pileObject->SetActive(true);
    Engine::GameObject* areaObject = world->CreateGameObject("SellArea");
    areaObject->SetActive(false);
    auto* area = areaObject->AddComponent<Stack::SellArea>();
    auto prices = std::make_shared<ArcadeIdle::Data::SellPriceData>();
    prices->sellPriceDictionary = {{CollectableType::Mask1, 25}, {CollectableType::Sample2, 2}};
    area->sellPriceData = prices;
    area->moneyStack = pile;
    area->destroyOnCollect = true;
    areaObject->SetActive(true);

    // 25: two notes of 10 and five of 1, paid once the item has landed.
    area->AddCollectable(manager->GetCollectable(CollectableType::Mask1));
    EXPECT_EQ(pile->GetCount(), 0);
    Advance(0.7);
    EXPECT_EQ(pile->GetCount(), 7);
    EXPECT_EQ(area->SoldCount(), 1);
    // A price bonus replaces the earlier one; MaxPrice never falls below 5.
    area->UpdatePrice(CollectableType::Mask1, 12);
    area->UpdatePrice(CollectableType::Mask1, 20);
    EXPECT_EQ(area->Price(CollectableType::Mask1), 45);
    EXPECT_EQ(area->MaxPrice(), 45);
    prices->sellPriceDictionary = {{CollectableType::Sample2, 2}};
    area->sellPriceDictionary.clear();
    EXPECT_EQ(area->MaxPrice(), 5);

    // The notes the player takes become arcade money.
    while (pile->HasCollectable())
        carried->AddCollectable(pile->RemoveCollectable());
    Advance(2.0);
    EXPECT_FLOAT_EQ(Balance(), 35.0f);
}

}  // namespace
