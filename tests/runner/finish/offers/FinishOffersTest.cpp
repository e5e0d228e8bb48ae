/*
 * Tests the end of a run, where customers bid for the mask. Plain functions for drawing a quality,
 * its factor range, the offer amount and the multiplier zone are checked with tables of values.
 * The fixture assembles flow, upgrade, mask and finish area, then plays the sequence through
 * events: road finished, mask to the desk, customer walks up, offer declined or accepted. Timing
 * is checked by stepping the world to just before and just after an expected moment, so changing a
 * duration in the finish means adjusting these numbers too.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "game/EventManager.h"
#include "game/GameplayController.h"
#include "game/LevelSaveData.h"
#include "game/MainSceneFlow.h"
#include "game/PlayerPrefKeys.h"
#include "meta/CurrencyController.h"
#include "meta/CurrencyObjects.h"
#include "runner/finish/CustomerAnimationController.h"
#include "runner/finish/FinishController.h"
#include "runner/finish/FinishCustomerController.h"
#include "runner/finish/RewardMultiplier.h"
#include "runner/levels/LevelData.h"
#include "runner/play/PlayerMask.h"
#include "runner/play/PriceTag.h"
#include "runner/play/RunnerUpgradeController.h"
#include "tests/support/LevelOrderController.h"

namespace {

using Game::FinishCustomerController;
using Game::OfferType;
constexpr float kFrame = 1.0f / 60.0f;

// The cases sit on both sides of the thresholds 0.1, 0.35 and 0.7, and a draw equal to a threshold
// belongs to the better quality. The top end is closed: 1.0 still gives VeryGood.
TEST(FinishOffers, QualityDrawAndFactorRangesFollowTheTable) {
    struct Case {
        float r;
        OfferType type;
    };
    for (Case c :
         {Case{0.0f, OfferType::VeryBad}, Case{0.099f, OfferType::VeryBad}, Case{0.1f, OfferType::Bad},
          Case{0.349f, OfferType::Bad}, Case{0.35f, OfferType::Normal}, Case{0.69f, OfferType::Normal},
          Case{0.7f, OfferType::Good}, Case{0.9f, OfferType::VeryGood}, Case{1.0f, OfferType::VeryGood}})
        EXPECT_EQ(FinishCustomerController::DrawOfferType(c.r), c.type) << c.r;
    glm::vec2 range;
    // Asserted rather than expected, because the range holds no meaningful value unless the call
    // succeeds.
    ASSERT_TRUE(FinishCustomerController::OfferFactorRange(OfferType::VeryBad, range));
    EXPECT_EQ(range, glm::vec2(0.6f, 0.85f));
    ASSERT_TRUE(FinishCustomerController::OfferFactorRange(OfferType::VeryGood, range));
    EXPECT_EQ(range, glm::vec2(1.35f, 1.6f));
    // The value 9 names no quality, so the lookup must report failure instead of returning some
    // range.
    EXPECT_FALSE(FinishCustomerController::OfferFactorRange(static_cast<OfferType>(9), range));
    // A mask below 1 is priced as 1; the upgrade scales the whole offer.
    EXPECT_EQ(FinishCustomerController::OfferAmount(0.4f, 1.35f, 0.0f), 2.0f);
    // The upgrade multiplies the offer: 1000 × 1.1 × 1.5 = 1650, where adding it to the factor
    // would give 1600. The case before shows rounding up: price 0.4 counts as 1, and 1 × 1.35
    // becomes 2.
    EXPECT_EQ(FinishCustomerController::OfferAmount(1000.0f, 1.1f, 0.5f), 1650.0f);
}

/// A finish with three customers on a 100-unit path, a mask of `price` on a stand-in runner, and the flow.
struct FinishFixture : ::testing::Test {
    Engine::World world;
    Game::FlowObjects flow;
    Game::FinishController* finish = nullptr;
    Game::PlayerMask* mask = nullptr;
    std::vector<std::pair<bool, float>> answers;
    int atDesk = 0;
    int finished = 0;

    // Called by each test instead of a SetUp, since price, upgrade and level data differ. It has
    // to run before Customer(), which reads the finish created here.
    void Build(float price, float betterCustomer = 0.0f, std::shared_ptr<Game::LevelData> level = nullptr) {
        world.Get<Engine::Assets>().SetRoot(std::string(MM_SOURCE_DIR) + "/assets");
        flow = TestSupport::BuildTestFlow(world);
        auto* upgrades = world.CreateGameObject("Upgrades")->AddComponent<Game::RunnerUpgradeController>();
        // Held by reference, so the upgrade value set next lands in the controller's own data.
        auto& data = upgrades->runnerUpgradeData.runnerUpgradeData[Game::RunnerUpgradeType::BetterCustomer];
        data.currentUpgrade = betterCustomer;
        flow.gameplayController->runnerUpgradeController = upgrades;

        Engine::GameObject* runner = world.CreateGameObject("Runner");
        // The mask starts as a child of the runner; the tests follow its parent to the desk and
        // then to the buyer.
        Engine::GameObject* maskGo = world.CreateGameObject("Mask", runner->transform);
        mask = maskGo->AddComponent<Game::PlayerMask>();
        // As the mask levels build it: the tag on the mask, its label on a child.
        mask->priceTag = maskGo->AddComponent<Game::PriceTag>();
        mask->priceTag->priceTag =
            world.CreateGameObject("PriceTag", maskGo->transform)->AddComponent<Engine::TextMesh>();
        mask->priceTag->SetPrice(price);

        Engine::GameObject* area = Engine::Instantiate(world, "Finish/Finish");
        ASSERT_NE(area, nullptr);
        finish = area->GetComponent<Game::FinishController>();
        ASSERT_NE(finish, nullptr);
        // Runner and level data are assigned before the first world step, so they are in place
        // when the finish gets its first update.
        finish->runner = runner;
        finish->levelData = level;
        Game::EventManager::CustomerMovedToOfferPosition.Subscribe(
            [this](Engine::Ref<FinishCustomerController>) { ++atDesk; });
        // A win adds 1 and a loss 100, so a total of 1 proves exactly one win and no loss.
        Game::EventManager::GameplayFinished.Subscribe([this](bool ok) { finished += ok ? 1 : 100; });
        world.Step(kFrame);
    }
    FinishCustomerController* Customer(int i) { return finish->customers.at(i).Get(); }
};

TEST_F(FinishFixture, ThreeCustomersLineUpAndTheMaskReachesTheDeskBeforeTheFirstOffer) {
    Build(1000.0f);
    ASSERT_EQ(finish->customers.size(), 3u);
    // Customers queue 0.15 of the path apart, with the first in line farthest along and the last
    // at the start.
    EXPECT_NEAR(Customer(0)->GetPercent(), 0.3, 1e-6);
    EXPECT_NEAR(Customer(1)->GetPercent(), 0.15, 1e-6);
    EXPECT_NEAR(Customer(2)->GetPercent(), 0.0, 1e-6);
    EXPECT_TRUE(Customer(2)->isLastCustomer);
    EXPECT_FALSE(Customer(0)->isLastCustomer);

    Game::EventManager::OnRoadFinished();
    // Together with the next advance this brackets the mask's arrival: not yet priced after 0.9 s,
    // on the desk with offers made after 1.1 s.
    world.Advance(0.9, kFrame);
    EXPECT_EQ(Customer(0)->offer, 0.0f);  // priced once the mask is on the desk
    world.Advance(0.2, kFrame);
    EXPECT_EQ(mask->transform->Parent(), finish->maskPlacementPoint.Get());
    for (int i = 0; i < 3; ++i) {
        // Without overridden qualities any of them may be drawn, so the limits span the whole
        // table: 1000 × 0.6 up to 1000 × 1.6.
        EXPECT_GE(Customer(i)->offer, 600.0f);
        EXPECT_LE(Customer(i)->offer, 1600.0f);
    }
    // The walk 0.3 -> 0.4 takes a tenth of the path length over 8 units per second.
    const float walk = static_cast<float>(finish->customerSpline->CalculateLength()) * 0.1f / 8.0f;
    // 1.1 s have already passed, so this stops at walk + 0.9 s after the road's end and the next
    // advance at walk + 1.05 s. The first customer must arrive in between.
    world.Advance(walk - 0.2f, kFrame);
    EXPECT_EQ(atDesk, 0);
    world.Advance(0.15, kFrame);
    EXPECT_EQ(atDesk, 1);
}

TEST_F(FinishFixture, DeclineBringsTheNextCustomerAndAcceptWinsTheLevelOnce) {
    auto level = std::make_shared<Game::LevelData>();
    level->overrideCustomerOffers = true;
    // One quality per customer in queue order. Customers 0 and 2 get the two extremes, whose price
    // ranges don't overlap.
    level->offers = {Game::LevelData::VeryBad, Game::LevelData::Bad, Game::LevelData::VeryGood};
    Build(1000.0f, 0.5f, level);
    Game::EventManager::OnRoadFinished();
    world.Advance(3.0, kFrame);
    ASSERT_EQ(atDesk, 1);
    // Overridden qualities, with BetterCustomer 0.5 on top.
    EXPECT_GE(Customer(0)->offer, 900.0f);
    // Customer 0 is VeryBad: 1000 × 0.6 × 1.5 = 900 up to 1000 × 0.85 × 1.5 = 1275. Customer 2 is
    // VeryGood: 1350 × 1.5 = 2025 up to 1600 × 1.5 = 2400.
    EXPECT_LE(Customer(0)->offer, 1275.0f);
    EXPECT_GE(Customer(2)->offer, 2025.0f);
    EXPECT_LE(Customer(2)->offer, 2400.0f);

    Game::EventManager::OnOfferActionTaken(false, Customer(0)->offer);
    world.Advance(1.4, kFrame);
    // The index moves on before the customer does, so during the pause it already names someone
    // still standing at the queue position.
    EXPECT_EQ(finish->CustomerIndex(), 1);
    EXPECT_NEAR(Customer(1)->GetPercent(), 0.15, 1e-6);  // waits for the real-time pause
    // From 0.15 to 0.4 is a quarter of the path, about 25 units or 3.1 s at 8 units per second, so
    // 4 s cover the rest of the pause and the walk.
    world.Advance(4.0, kFrame);
    EXPECT_EQ(atDesk, 2);

    const int before = Save::LevelSaveData::GetLevel();
    Game::EventManager::OnOfferActionTaken(true, Customer(1)->offer);
    Game::EventManager::OnOfferActionTaken(true, Customer(1)->offer);  // a second accept changes nothing
    EXPECT_FALSE(flow.gameplayController->IsActive());
    // Just one level is gained although the accept was sent twice, and it is stored at once, well
    // before the finished event.
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), before + 1);
    // Stops shortly before the end of the celebration: the finished event has to fall between 2.7
    // and 2.8 s after the sale.
    world.Advance(2.7, kFrame);
    EXPECT_EQ(finished, 0);
    world.Advance(0.1, kFrame);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(mask->transform->Parent(), Customer(1)->maskPoint.Get());
    EXPECT_NEAR(mask->transform->LocalScale().x, 0.33f, 1e-4);
}

TEST_F(FinishFixture, ASaleShowsTheBuyerWithTheMaskAndCoinsFlyingToTheGold) {
    Build(1000.0f);
    Meta::CurrencyObjects currency = Meta::BuildCurrencyObjects(world);
    // Connects the gold counter to the gameplay controller, so the sale has a currency to pay
    // into.
    flow.gameplayController->mainCurrency = currency.gold;
    Engine::GameObject* camera = world.CreateGameObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Engine::Camera>();
    const glm::vec3 desk = finish->maskPlacementPoint->Position();
    // The camera stands on the negative z side of the desk and above it, looking at it.
    camera->transform->SetPosition(desk + glm::vec3(0.0f, 6.0f, -10.0f));
    camera->transform->LookAt(desk);
    Game::EventManager::OnRoadFinished();
    world.Advance(3.0, kFrame);
    ASSERT_EQ(atDesk, 1);
    // Counts only active icons, so a coin that was switched off after landing is no longer
    // included.
    auto flying = [&] {
        int n = 0;
        for (const auto& child : currency.gold->transform->Children())
            if (child->Name() == "FlyingIcon" && child->ActiveSelf()) ++n;
        return n;
    };
    const double goldBefore = currency.gold->currencyAmount;
    const double offer = Customer(0)->offer;

    Game::EventManager::OnOfferActionTaken(true, Customer(0)->offer);
    // The sale's gold is stored with the level counter at once; the counter shows it as the coins land.
    EXPECT_EQ(currency.gold->currencyAmount, goldBefore + offer);
    // The stored amount and the displayed one differ on purpose here: the display stays at the old
    // value until coins arrive.
    EXPECT_EQ(currency.gold->ShownAmount(), goldBefore);
    world.Advance(0.2, kFrame);
    // After 0.2 s the full set of coins is in the air and none has landed yet.
    EXPECT_EQ(flying(), Game::FinishController::SaleCoinCount);
    world.Advance(1.0, kFrame);
    // The buyer wears the mask, shown, facing the desk and the player.
    EXPECT_TRUE(mask->gameObject->ActiveInHierarchy());
    // The mask itself stays visible on the buyer while its price label is hidden.
    EXPECT_FALSE(mask->priceTag->priceTag->gameObject->ActiveSelf());
    EXPECT_EQ(mask->transform->Parent(), Customer(0)->maskPoint.Get());
    EXPECT_NEAR(mask->transform->LossyScale().x, 0.33f, 0.01f);
    glm::vec3 toDesk = desk - Customer(0)->transform->Position();
    // Drops the height difference, so only the buyer's turn on the ground counts. A dot product
    // above 0.95 then means facing the desk within about 18 degrees.
    toDesk.y = 0.0f;
    EXPECT_GT(glm::dot(glm::normalize(toDesk), Customer(0)->transform->Forward()), 0.95f);
    world.Advance(1.0, kFrame);
    EXPECT_EQ(flying(), 0) << "every coin has landed on the gold counter";
    EXPECT_EQ(currency.gold->ShownAmount(), goldBefore + offer) << "the coins bring the sale's gold";
}

TEST(RewardMultiplierZones, ArrowAnglePicksTheZone) {
    const std::array<float, 5> m{2, 3, 5, 3, 2};
    struct Case {
        float angle, expected;
    };
    // Angles of 0 and ±12 fall in the middle zone, ±30 in the next ones and ±45 and 50 in the
    // outer ones. 55 lies beyond the zones, so the third argument, 7, comes back as the fallback.
    for (Case c : {Case{0, 5}, Case{12, 5}, Case{-12, 5}, Case{30, 3}, Case{-30, 3}, Case{45, 2},
                   Case{-45, 2}, Case{50, 2}, Case{55, 7}})
        EXPECT_EQ(UI::RewardMultiplier::PickMultiplier(c.angle, m, 7), c.expected) << c.angle;
    EXPECT_EQ(UI::RewardMultiplier::MultiplierLabel(2.5f), "2.5X");
}

}  // namespace
