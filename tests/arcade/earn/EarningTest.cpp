// The factory's earning: sale prices and notes, unlock payment ticks, the unlock order, and what survives
// a restart in the middle of paying.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "arcade/ActivationArea.h"
#include "arcade/ArcadeSceneObjects.h"
#include "arcade/Collectable.h"
#include "arcade/CollectableManager.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/PlayerStack.h"
#include "arcade/production/ProductionLineUpgrade.h"
#include "arcade/sales/SellArea.h"
#include "arcade/sales/SellPriceData.h"
#include "arcade/unlocks/ArcadeMoney.h"
#include "arcade/unlocks/UnlockAnimation.h"
#include "arcade/unlocks/UnlockItem.h"
#include "arcade/unlocks/UnlockManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/StoreService.h"
#include "game/PlayerPrefKeys.h"
#include "meta/CurrencyController.h"
#include "meta/CurrencyObjects.h"
#include "meta/CurrencySaveController.h"
#include "runner/play/ParticlePoolController.h"
#include "tests/support/TempDir.h"
#include "ui/quality/GraphicQuality.h"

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
// directory so that a second World reads what the first one stored. With `chain` the first pad is the
// unlock that chains a machine (`chaining`).
class EarningTest : public ::testing::Test {
protected:
    void Build(int first = 250, bool chain = false) {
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
            UnlockSystem::UnlockItem* item = nullptr;
            if (chain && i == 0) {
                auto* unlock = pad->AddComponent<UnlockSystem::ProductionLineUnlock>();
                chaining = world->CreateGameObject("Press", hall->transform)
                               ->AddComponent<ProductionLine::ProductionLineUpgrade>();
                unlock->productionLineUpgrade = chaining;
                item = unlock;
            } else {
                item = pad->AddComponent<UnlockSystem::UnlockItem>();
            }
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
    ProductionLine::ProductionLineUpgrade* chaining = nullptr;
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

namespace {

size_t LiveParticles(const Engine::GameObject& pool) {
    size_t n = 0;
    for (Engine::ParticleSystem* p : pool.GetComponentsInChildren<Engine::ParticleSystem>(true))
        n += p->ParticleCount();
    return n;
}

}  // namespace

// An unlock paid now builds its object up piece by piece, and each piece that lands bursts from the
// listener's pool at the piece, with as many particles as the graphics quality allows.
TEST_F(EarningTest, EachLandingPieceOfAnUnlockBurstsAtItsPlace) {
    size_t counts[2] = {};
    const UI::GraphicQuality qualities[] = {UI::GraphicQuality::Low, UI::GraphicQuality::High};
    for (int q = 0; q < 2; ++q) {
        SCOPED_TRACE(q);
        world.reset();
        for (const auto& file : std::filesystem::directory_iterator(dir.Root()))
            std::filesystem::remove_all(file);
        Build(5);
        UI::GraphicQualityController::graphicQuality = qualities[q];  // (a new World starts at the default)
        auto* listener =
            world->CreateGameObject("UnlockParticles")->AddComponent<UnlockSystem::UnlockParticleListener>();
        ASSERT_NE(listener->unlockParticlePool.Get(), nullptr);
        Engine::GameObject* piece = world->CreateGameObject("Piece", machines[0]->transform);
        piece->transform->SetLocalPosition({3.0f, 0.0f, 2.0f});
        items[0]->unlockAnimation = machines[0]->AddComponent<UnlockSystem::UnlockAnimation>();
        SetBalance(100.0f);
        while (items[0]->unlockPrice > 0)
            Tick(items[0]);
        Advance(0.5 + 0.35);  // the reveal, then the piece lands
        Engine::GameObject* pool = listener->unlockParticlePool->gameObject;
        counts[q] = LiveParticles(*pool);
        bool atPiece = false;
        for (Engine::ParticleSystem* p : pool->GetComponentsInChildren<Engine::ParticleSystem>(true))
            atPiece = atPiece || (p->IsPlaying() && std::abs(p->transform->Position().x - 3.0f) < 0.01f);
        EXPECT_TRUE(atPiece);
    }
    EXPECT_GT(counts[0], 0u);
    EXPECT_LT(counts[0], counts[1]);
}

namespace {

// The chaining unlock chains its machine 0.11 s of real time after it unlocks, also with the game
// paused, and on every start after it was paid; a restored one still plays its build-up.
TEST_F(EarningTest, TheChainingUnlockChainsItsMachineAlsoAfterARestart) {
    Build(20, true);
    SetBalance(100.0f);
    Engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10 && items[0]->unlockPrice > 0; ++i)
        Tick(items[0]);
    ASSERT_EQ(items[0]->unlockPrice, 0);
    Advance(0.09);
    EXPECT_FALSE(chaining->IsUpgraded());
    Advance(0.03);
    EXPECT_TRUE(chaining->IsUpgraded());
    Engine::Time::SetTimeScale(1.0f);
    Build(20, true);
    EXPECT_EQ(order->UnlockIndex(), 1);
    std::vector<bool> raised;
    items[0]->unlocked.Subscribe([&](bool normal) { raised.push_back(normal); });
    Advance(0.6);
    EXPECT_TRUE(chaining->IsUpgraded());
    EXPECT_TRUE(machines[0]->ActiveSelf());
    EXPECT_EQ(raised, std::vector<bool>{true});
}

}  // namespace
