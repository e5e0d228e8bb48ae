/*
 * Checks the runner's scoring rules: how gates change the player's points, how points select a
 * mask level, how money hits change a gate before it is taken, and how gold buys upgrades.
 * Arithmetic, labels and price curves are tested as plain function calls, while the rest runs on
 * components in a small world stepped one 60 Hz frame at a time. Gate state is split in two: the
 * operation holds the current number, and the pair holds the step sizes and the hit count.
 * Fixtures fill in their data first and only then start the component under test, by activating
 * its object or by calling Init.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PreferenceStore.h"
#include "game/EventManager.h"
#include "game/PlayerPrefKeys.h"
#include "meta/CurrencySaveController.h"
#include "runner/levels/StageMarkers.h"
#include "runner/play/FillGate.h"
#include "runner/play/GateChild.h"
#include "runner/play/GateController.h"
#include "runner/play/PlayerMask.h"
#include "runner/play/PlayerPointController.h"
#include "runner/play/RunnerUpgradeButton.h"
#include "runner/play/RunnerUpgradeController.h"

namespace {

using Game::GateOperation;
using Game::OperationType;
using Game::PlayerPointController;

// The last argument, 1.4, shows up in the Accessory row alone: 100 becomes 140, while Golden and
// Rainbow give 130, Silver 125 and Diamond 200 whatever n is. The fire types, Locked and Custom
// return the value unchanged.
TEST(GateArithmetic, EverySixteenOperations) {
    struct Case {
        OperationType type;
        float value, n, expected;
    };
    // Multiply works with a factor held between 1 and 99: 120 by 200 gives 11880, and 120 by 0.5
    // stays 120. Divide never uses a divisor below 1, so 0 and -5 both leave 120 as it is.
    const Case cases[] = {
        {OperationType::Increase, 100, 30, 130},   {OperationType::Decrease, 100, 30, 70},
        {OperationType::Decrease, 20, 30, -10},  // the caller clamps to 0
        {OperationType::Divide, 120, 0, 120},    // divisor clamped to 1
        {OperationType::Divide, 120, -5, 120},     {OperationType::Divide, 120, 2, 60},
        {OperationType::Divide, 99, 500, 1},       {OperationType::Multiply, 120, 200, 120 * 99},
        {OperationType::Multiply, 120, 0.5f, 120}, {OperationType::Multiply, 10, 1.5f, 15},
        {OperationType::Custom, 100, 9, 100},      {OperationType::Golden, 100, 9, 130},
        {OperationType::Rainbow, 100, 9, 130},     {OperationType::Diamond, 100, 9, 200},
        {OperationType::Accessory, 100, 9, 140},   {OperationType::Silver, 100, 9, 125},
        {OperationType::FireSpeed, 100, 3, 100},   {OperationType::Power, 100, 3, 100},
        {OperationType::Range, 100, 3, 100},       {OperationType::Locked, 100, 3, 100},
        {OperationType::DoubleFire, 100, 3, 100},  {OperationType::GoldenFire, 100, 3, 100},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PlayerPointController::GateArithmetic(c.value, c.type, c.n, 1.4f), c.expected, 1e-3)
            << Game::ToString(c.type) << " " << c.value << " by " << c.n;
}

class PointsFixture : public ::testing::Test {
protected:
    Engine::World world;
    PlayerPointController* points = nullptr;

    // The object stays inactive while the mask lists are filled, so the component starts with its
    // data in place. Activation is left to Begin, which lets a test prepare more state first.
    void SetUp() override {
        Engine::GameObject* character = world.CreateGameObject("Character");
        character->SetActive(false);
        points = character->AddComponent<PlayerPointController>();
        // Once ordered by price the levels are ID 1 from 0 points, ID 2 from 100 and ID 3 from
        // 500. The threshold tests below depend on these three prices.
        points->masks = {level(0, 1), level(500, 3), level(100, 2)};  // sorted at the start
        points->bonusMasks = {level(700, 101)};
    }
    static Game::MaskData level(float price, int id) {
        Game::MaskData d;
        d.maskPrice = price;
        d.mask.maskID = id;
        return d;
    }
    // Starts the controller and runs one frame. Points and the held mask are only checked after
    // this call.
    void Begin() {
        points->gameObject->SetActive(true);
        world.Advance(1.0 / 60.0);
    }
    // Returns -1 when no mask is held, so a missing mask fails an ID comparison instead of
    // dereferencing null.
    int HeldID() const { return points->CurrentMask() ? points->CurrentMask()->maskID : -1; }
    // Puts n in both number fields of the operation, as an unhit gate has them, then steps one
    // frame so that a level change can settle before the checks.
    void Gate(OperationType type, float n) {
        GateOperation op{type, n, n};
        points->HandleGateOperation(op);
        world.Advance(1.0 / 60.0);
    }
};

TEST_F(PointsFixture, NewPlayerStartsAtZeroOnTheLowestLevel) {
    Begin();
    EXPECT_EQ(points->Point(), 0.0f);
    EXPECT_EQ(HeldID(), 1);
}

// Traced: 0 + 150 = 150 lies between 100 and 500, so level 2 is held with those two prices as its
// bounds. Times 4 gives 600, level 3. Taking 10000 clamps to 0 and drops two levels in a single
// step.
TEST_F(PointsFixture, ValueCrossesThresholdsBothWaysAndNeverGoesNegative) {
    Begin();
    Gate(OperationType::Increase, 150);
    EXPECT_EQ(HeldID(), 2);
    EXPECT_FLOAT_EQ(points->oldMaskPoint, 100);
    EXPECT_FLOAT_EQ(points->nextMaskPoint, 500);
    Gate(OperationType::Multiply, 4);  // 600
    EXPECT_EQ(HeldID(), 3);
    Gate(OperationType::Decrease, 10000);
    EXPECT_EQ(points->Point(), 0.0f);
    EXPECT_EQ(HeldID(), 1);
}

// 80 x 1.3 = 104 passes the 100 threshold, yet the Golden gate only changes the surface of the
// mask already held. The pending level change comes with the next ordinary point change, here to
// 105, and the new mask must take over the Golden state.
TEST_F(PointsFixture, SpecialGateDefersTheLevelAndTheNewModelInheritsTheSurface) {
    Begin();
    Gate(OperationType::Increase, 80);  // 80, level 1
    Gate(OperationType::Golden, 0);     // 104 crosses 100, but the model stays
    EXPECT_NEAR(points->Point(), 104, 1e-3);
    EXPECT_EQ(HeldID(), 1);
    EXPECT_EQ(points->CurrentMask()->maskState, Game::MaskState::Golden);
    points->AddPoint(1);
    world.Advance(1.0 / 60.0);
    EXPECT_EQ(HeldID(), 2);
    EXPECT_EQ(points->CurrentMask()->maskState, Game::MaskState::Golden);
}

// The Increase gate must not raise the event: it would both fail the type check in the callback
// and push the count to 2. The Power gate raises it with its own number and leaves the 40 points
// alone.
TEST_F(PointsFixture, FireGateLeavesValueAndRaisesOnce) {
    Begin();
    int raised = 0;
    PlayerPointController::operationActivated.Subscribe([&](OperationType t, float n) {
        ++raised;
        EXPECT_EQ(t, OperationType::Power);
        EXPECT_EQ(n, 3);
    });
    Gate(OperationType::Increase, 40);
    Gate(OperationType::Power, 3);
    EXPECT_EQ(points->Point(), 40);
    EXPECT_EQ(raised, 1);
}

// The loss is the larger of the percentage and the minimum. 20% of 50 is 10, so 80 is taken and
// the result clamps to 0; 20% of 1000 is 200, which beats 80 and leaves 800.
TEST_F(PointsFixture, ObstacleTakesAtLeastItsMinimum) {
    Begin();
    points->AddPoint(50);
    points->RemovePointPercent(0.2f, 80);
    EXPECT_EQ(points->Point(), 0);
    points->AddPoint(1000);
    points->RemovePointPercent(0.2f, 80);
    EXPECT_FLOAT_EQ(points->Point(), 800);
}

// The bonus mask is created before the start, and the points then begin at its price, 700. Losing
// 650 leaves 50, which would mean ID 1 among the ordinary levels, but the bonus mask stays.
TEST_F(PointsFixture, BonusMaskNeverChangesLevel) {
    points->CreateBonusMaskWithID(101);
    Begin();
    EXPECT_EQ(HeldID(), 101);
    EXPECT_EQ(points->Point(), 700);
    Gate(OperationType::Decrease, 650);
    EXPECT_EQ(HeldID(), 101);
    points->CreateBonusMaskWithID(55);  // unknown: nothing happens
    EXPECT_EQ(HeldID(), 101);
}

// ---------------------------------------------------------------- gate hit rules

float Hits(Game::GateController& pair, GateOperation& op, int count) {
    // The operation is changed in place, so repeated calls with the same pair and operation carry
    // on from the previous hit rather than starting over.
    for (int i = 0; i < count; ++i)
        pair.HandleMoneyHit(op);
    return op.currentValue;
}

// Each hit takes 1 off. Thirty hits bring 30 to exactly 0 and the gate is still a Decrease; only
// hit 31 flips it, and it shows 1 as an Increase. No child gates are needed, because the hit rule
// works on the operation passed in.
TEST(GateHits, DecreaseTurnsIntoIncreaseAfterPassingZero) {
    Engine::World world;
    auto* pair = world.CreateGameObject("Pair")->AddComponent<Game::GateController>();
    GateOperation op{OperationType::Decrease, 30, 30};
    EXPECT_FLOAT_EQ(Hits(*pair, op, 30), 0);
    EXPECT_EQ(op.operationType, OperationType::Decrease);
    Hits(*pair, op, 1);
    EXPECT_EQ(op.operationType, OperationType::Increase);
    EXPECT_FLOAT_EQ(op.currentValue, 1);
}

// Four hits of 0.1 take 2 down to 1.6. The fifth already uses the smaller step of 0.1 / 15, about
// 0.0067, giving about 1.593, which the label still rounds to 1.6.
TEST(GateHits, DivideSlowsOnTheFifthHitThenTurnsIntoMultiply) {
    Engine::World world;
    auto* pair = world.CreateGameObject("Pair")->AddComponent<Game::GateController>();
    GateOperation op{OperationType::Divide, 2, 2};
    EXPECT_NEAR(Hits(*pair, op, 4), 1.6f, 1e-5);
    Hits(*pair, op, 1);
    EXPECT_NEAR(pair->dvide, 0.1f / 15, 1e-6);
    // The literal is split because a hex escape takes in every hex digit after it: written as one
    // string, the 1 would become part of the escape.
    EXPECT_EQ(Game::GateChild::LabelFor(op),
              "\xC3\xB7"
              "1.6");
    // At the small step, 1.6 / 0.0067 is about 240 hits, so the change to Multiply comes near 0
    // and not at 1. The margin of 2 absorbs float drift, and the limit of 1000 ends the loop
    // should the type never change.
    int more = 0;
    while (op.operationType == OperationType::Divide && more < 1000) {
        pair->HandleMoneyHit(op);
        ++more;
    }
    EXPECT_NEAR(more, 240, 2);
    EXPECT_EQ(op.operationType, OperationType::Multiply);
}

TEST(GateHits, MultiplyStepShrinksAtEightFourteenAndTwentyFive) {
    Engine::World world;
    auto* pair = world.CreateGameObject("Pair")->AddComponent<Game::GateController>();
    GateOperation op{OperationType::Multiply, 2, 2};
    EXPECT_NEAR(Hits(*pair, op, 7), 2.7f, 1e-5);
    EXPECT_NEAR(Hits(*pair, op, 6), 2.76f, 1e-5);    // hits 8..13 add 0.01
    EXPECT_NEAR(Hits(*pair, op, 11), 2.771f, 1e-5);  // 14..24 add 0.001
    EXPECT_NEAR(Hits(*pair, op, 5), 2.772f, 1e-5);   // from 25: 0.0002
}

// Golden fire lifts the step from 1 to 1001, but a fire gate takes only the first 10 in full. The
// remaining 991 is raised to the power 0.3, about 7.9, so one hit adds roughly 17.9 instead of
// 1001.
TEST(GateHits, FireGateGainIsCappedAfterGoldenFire) {
    Engine::World world;
    auto* pair = world.CreateGameObject("Pair")->AddComponent<Game::GateController>();
    pair->GiveGoldenFire();
    EXPECT_FLOAT_EQ(pair->increase, 1001);
    GateOperation op{OperationType::Range, 0, 0};
    EXPECT_NEAR(Hits(*pair, op, 1), 10 + std::pow(991.0f, 0.3f), 1e-3);
    pair->CheckGate(OperationType::Power, 5);
    EXPECT_FLOAT_EQ(pair->decrease, 106);
}

// Fire gates drop the fraction but keep the sign, Decrease gives a whole magnitude, and Multiply
// keeps its fraction but loses the sign. In labels Multiply shows one decimal even for 2, while
// Divide leaves out a zero decimal.
TEST(GateLabels, NormalisedNumbersAndLabels) {
    EXPECT_EQ(Game::GateChild::Normalise(OperationType::Power, -2.7f), -2);
    EXPECT_EQ(Game::GateChild::Normalise(OperationType::Decrease, -2.7f), 2);
    EXPECT_FLOAT_EQ(Game::GateChild::Normalise(OperationType::Multiply, -1.5f), 1.5f);
    EXPECT_EQ(Game::GateChild::LabelFor({OperationType::Multiply, 2, 2}), "x2.0");
    EXPECT_EQ(Game::GateChild::LabelFor({OperationType::Divide, 2, 2}),
              "\xC3\xB7"
              "2");
    EXPECT_EQ(Game::GateChild::LabelFor({OperationType::Power, 3, 3}), "+3");
    EXPECT_EQ(Game::GateChild::LabelFor({OperationType::Range, -2, -2}), "-2");
}

// A pair built from its stage marker, as the stage parts carry it.
Game::GateController* BuildPair(Engine::World& world, const Runner::GateSlot& left,
                                const Runner::GateSlot& right) {
    // The root stays inactive until the marker, both gate objects with their parts and the
    // controller are all in place. Activating it and stepping one frame then gives the controller
    // its leftGate and rightGate, which the callers use at once.
    Engine::GameObject* root = world.CreateGameObject("GatePair");
    root->SetActive(false);
    auto* marker = root->AddComponent<Runner::GatePairMarker>();
    marker->leftGate = left;
    marker->rightGate = right;
    for (const char* side : {"LeftGate", "RightGate"}) {
        Engine::GameObject* g = world.CreateGameObject(side, root->transform);
        for (const char* part : {"Surface", "PoleLeft", "PoleRight"})
            world.CreateGameObject(part, g->transform)->AddComponent<Engine::MeshRenderer>();
        world.CreateGameObject("Label", g->transform);
    }
    auto* pair = root->AddComponent<Game::GateController>();
    root->SetActive(true);
    world.Advance(1.0 / 60.0);
    return pair;
}

// Two hits at the starting step of 1 raise 10 to 12 and leave the other gate at 5. The pair is a
// choice of one, so taking the left gate must also switch off the right.
TEST(GatePair, MoneyHitsRaiseTheHitGateAndTakingOneDeactivatesBoth) {
    Engine::World world;
    Runner::GateSlot plus, minus;
    plus.operation = {"Increase", 10};
    minus.operation = {"Decrease", 5};
    Game::GateController* pair = BuildPair(world, plus, minus);
    ASSERT_TRUE(pair->leftGate && pair->rightGate);
    pair->leftGate->MoneyHit();
    pair->leftGate->MoneyHit();
    EXPECT_FLOAT_EQ(pair->leftGate->GetOperation().currentValue, 12);
    EXPECT_FLOAT_EQ(pair->rightGate->GetOperation().currentValue, 5);
    pair->leftGate->TriggerGate();
    EXPECT_FALSE(pair->leftGate->isActive);
    EXPECT_FALSE(pair->rightGate->isActive);
}

TEST(GatePair, LockedFillGateOpensAfterItsHealthAndThenActsAsANormalGate) {
    Engine::World world;
    Runner::GateSlot fill, other;
    fill.gate = "FillGate";
    fill.operation = {"Locked", 0};
    fill.health = 3;
    fill.gateOperation = {"Multiply", 2};
    other.operation = {"Increase", 10};
    Game::GateController* pair = BuildPair(world, fill, other);
    // The slot's gate name decides the class of the child that gets built, hence the cast and the
    // null check before it is used.
    auto* gate = dynamic_cast<Game::FillGate*>(pair->leftGate.Get());
    ASSERT_NE(gate, nullptr);
    gate->TriggerGate();  // locked: nothing at all
    EXPECT_TRUE(gate->isActive);
    EXPECT_TRUE(pair->rightGate->isActive);
    gate->MoneyHit();
    gate->MoneyHit();
    EXPECT_TRUE(gate->IsLocked());
    EXPECT_EQ(gate->GetOperation().operationType, OperationType::Locked);
    // The third hit uses up the health of 3 and swaps in the second operation. It only opens the
    // gate: the value is still exactly 2 afterwards.
    gate->MoneyHit();
    EXPECT_FALSE(gate->IsLocked());
    EXPECT_EQ(gate->GetOperation().operationType, OperationType::Multiply);
    EXPECT_FLOAT_EQ(gate->GetOperation().currentValue, 2);

    // Open, it is a normal gate: notes improve it and the runner takes it.
    gate->MoneyHit();
    // The hit count is 1 after four hits, so the three that opened the lock do not use up the
    // larger early Multiply steps.
    EXPECT_FLOAT_EQ(gate->GetOperation().currentValue, 2 + pair->multiply);
    EXPECT_EQ(pair->hitCount, 1);
    gate->TriggerGate();
    EXPECT_FALSE(gate->isActive);
    EXPECT_FALSE(pair->rightGate->isActive);
}

// ---------------------------------------------------------------- runner upgrades

TEST(RunnerUpgrades, ValueCurveAndPriceTable) {
    // Level 1 gives the plain 50%, 0.5. Level 2 gives 2 x 0.5 x 1.1 = 1.1, and not 0.5 x 2 to the
    // power 1.1, which would be about 1.07.
    Game::RunnerUpgradeDataContainer c;
    c.increasePercent = 50;
    c.increaseExpo = 1.1f;
    EXPECT_EQ(c.ValueAt(0), 0);
    EXPECT_FLOAT_EQ(c.ValueAt(1), 0.5f);
    EXPECT_NEAR(c.ValueAt(2), 1.1f, 1e-5);
    auto linear = [](float t) { return t; };
    // Five prices spread evenly from 10 to 20 are 10, 12.5, 15, 17.5 and 20, and halves round to
    // the even neighbour. The unary plus turns the lambda into a plain function pointer.
    auto prices = Game::RunnerUpgradeData::BuildPrices(5, 10, 20, +linear, true);
    EXPECT_EQ(prices, (std::vector<float>{10, 12, 15, 18, 20}));  // 12.5 -> 12, 17.5 -> 18
}

TEST(RunnerUpgrades, ShippedTablesStartCheapAndGrow) {
    Engine::World world;
    auto data = Game::RunnerUpgradeData::Load();
    for (auto& [type, c] : data.runnerUpgradeData) {
        // A fatal check, because the next line reads prices[0], which an empty table would not
        // have.
        ASSERT_GE(c.prices.size(), 10u) << Game::ToString(type);
        EXPECT_LE(c.prices[0], 100) << Game::ToString(type);
        for (size_t i = 1; i < c.prices.size(); ++i)
            EXPECT_GT(c.prices[i], c.prices[i - 1]);
    }
}

class UpgradeFixture : public ::testing::Test {
protected:
    Engine::World world;
    Game::RunnerUpgradeController* controller = nullptr;
    Game::RunnerUpgradeButton* button = nullptr;

    // Init is not called here, so each test can set its gold and prices first. Two prices mean two
    // levels to buy.
    void SetUp() override {
        Engine::GameObject* o = world.CreateGameObject("Upgrades");
        controller = o->AddComponent<Game::RunnerUpgradeController>();
        auto& c = controller->runnerUpgradeData.runnerUpgradeData[Game::RunnerUpgradeType::StartValue];
        c.increasePercent = 50;
        c.increaseExpo = 1.1f;
        c.prices = {10, 20};
        button = world.CreateGameObject("Button")->AddComponent<Game::RunnerUpgradeButton>();
        // The list has six slots and StartValue belongs to index 1. The others stay null, and Init
        // has to cope with that.
        controller->runnerUpgradeButtons.assign(6, nullptr);
        controller->runnerUpgradeButtons[1] = button;
    }
    // Writes the balance straight to the store, so a button that is already set up keeps its state
    // until Init, Check or a purchase refreshes it.
    void Gold(float amount) {
        Game::PlayerPrefKeys::Store().SetFloat(Game::PlayerPrefKeys::Keys::GoldCurrency, amount);
    }
};

TEST_F(UpgradeFixture, GoldBuysWhenAffordableAndTheLastLevelShowsMax) {
    Gold(5);
    controller->Init();
    // Short of gold with no ad: a tap buys nothing and asks for free gold.
    ASSERT_EQ(button->State(), Game::RunnerUpgradeButton::ButtonState::Short);
    int shortfalls = 0;
    Game::EventManager::PlayerNeedGoldForUpgrade.Subscribe([&] { ++shortfalls; });
    button->Upgrade();
    EXPECT_EQ(shortfalls, 1);
    EXPECT_EQ(Game::RunnerUpgradeController::GetUpgradeLevel(Game::RunnerUpgradeType::StartValue), 0);
    // The button judges by the amount passed in: 15 covers the price of 10, although the store
    // still holds 5. The real balance is raised before the purchase below.
    button->Check(Game::CurrencyType::Gold, 15);
    ASSERT_EQ(button->State(), Game::RunnerUpgradeButton::ButtonState::Gold);
    float raised = -1;
    Game::RunnerUpgradeController::runnerUpgrade.Subscribe(
        [&](Game::RunnerUpgradeType, float v) { raised = v; });
    Gold(100);
    button->Upgrade();
    EXPECT_EQ(Game::RunnerUpgradeController::GetUpgradeLevel(Game::RunnerUpgradeType::StartValue), 1);
    EXPECT_FLOAT_EQ(raised, 0.5f);
    EXPECT_FLOAT_EQ(controller->GetUpgradePercentage(Game::RunnerUpgradeType::StartValue), 0.5f);
    EXPECT_FLOAT_EQ(button->price, 20);
    EXPECT_EQ(button->upgradeCount, 1);
    // The second purchase uses the last price, 20. With no price left the button reports max and
    // is disabled, even though gold remains.
    button->Upgrade();
    EXPECT_TRUE(button->IsMax());
    EXPECT_EQ(button->State(), Game::RunnerUpgradeButton::ButtonState::Disabled);
    EXPECT_NEAR(controller->GetUpgradePercentage(Game::RunnerUpgradeType::StartValue), 1.1f, 1e-5);
}

// Five levels at price 1 and 100 gold rule out both the last level and a lack of gold, so the
// button can only be disabled by its limit of three purchases. ResetCount makes it buyable again.
TEST_F(UpgradeFixture, ThreeGoldPurchasesPerVisitThenDisabledWithoutAnAd) {
    controller->runnerUpgradeData.runnerUpgradeData[Game::RunnerUpgradeType::StartValue].prices = {1, 1, 1, 1,
                                                                                                   1};
    Gold(100);
    controller->Init();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(button->State(), Game::RunnerUpgradeButton::ButtonState::Gold) << i;
        button->Upgrade();
    }
    EXPECT_EQ(button->State(), Game::RunnerUpgradeButton::ButtonState::Disabled);
    button->ResetCount(true);
    EXPECT_EQ(button->State(), Game::RunnerUpgradeButton::ButtonState::Gold);
}

}  // namespace
