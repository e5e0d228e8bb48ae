// Machines, their gauge and chaining, the raw-material source, the upgrade receivers and the porters
// that walk between piles on the navigation mesh.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arcade/ActivationArea.h"
#include "arcade/ArcadeSceneObjects.h"
#include "arcade/Collectable.h"
#include "arcade/CollectableManager.h"
#include "arcade/PlayerStack.h"
#include "arcade/production/Carrier.h"
#include "arcade/production/FreeCollectableProducer.h"
#include "arcade/production/FreeProducerUpgradeable.h"
#include "arcade/production/NavmeshMover.h"
#include "arcade/production/ProductionLineBase.h"
#include "arcade/production/ProductionLineConnector.h"
#include "arcade/production/ProductionLineUpgrade.h"
#include "arcade/production/ProductionUpgradeable.h"
#include "arcade/production/SpeedMeter.h"
#include "arcade/stacks/StackBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSources.h"

namespace {

using namespace ArcadeIdle::Scripts;
using namespace ArcadeIdle::Scripts::ProductionLine;
using Game::CollectableType;
using Stack::StackBase;
using ArcadeType = ArcadeIdle::Upgrade::Scripts::Upgradeable::ArcadeUpgradeType;

constexpr float kFrame = 1.0f / 60.0f;

class ProductionTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<Engine::World>();
        manager = ArcadeIdle::BuildCollectableCatalogue(*world, nullptr);
    }
    void Advance(double seconds) { world->Advance(seconds, kFrame); }

    StackBase* Pile(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
        Engine::GameObject* go = world->CreateGameObject(name);
        go->transform->SetPosition(position);
        return go->AddComponent<StackBase>();
    }
    void Fill(StackBase* pile, CollectableType type, int count) {
        for (int i = 0; i < count; ++i)
            pile->AddCollectable(manager->GetCollectable(type));
    }

    /// A machine turning Sample into Sample2 in `time` seconds, with piles, pad and gauge.
    ProductionLineBase* Machine(const std::string& name, float time = 2.0f,
                                CollectableType in = CollectableType::Sample,
                                CollectableType out = CollectableType::Sample2) {
        Engine::GameObject* go = world->CreateGameObject(name);
        go->SetActive(false);
        auto* machine = go->AddComponent<ProductionLineBase>();
        machine->data = {time, in, out};
        machine->inputStack = Pile(name + "In");
        machine->outputStack = Pile(name + "Out");
        Engine::GameObject* pad = world->CreateGameObject("Pad", go->transform);
        machine->workerArea = pad->AddComponent<ActivationArea>();
        Engine::GameObject* gauge = world->CreateGameObject("Gauge", go->transform);
        machine->speedMeter = gauge->AddComponent<SpeedMeter>();
        machine->placeholder = go->transform;
        go->SetActive(true);
        return machine;
    }

    /// Game seconds between the first and the second product.
    double Interval(ProductionLineBase* machine) {
        std::vector<double> done;
        machine->productionFinished.Subscribe([&](bool) { done.push_back(Engine::Time::TimeSinceStart()); },
                                              machine);
        for (int frame = 0; frame < 60 * 20 && done.size() < 2; ++frame)
            world->Step(kFrame);
        return done.size() < 2 ? -1.0 : done[1] - done[0];
    }

    std::unique_ptr<Engine::World> world;
    Stack::CollectableManager* manager = nullptr;
};

// One product every productionTime / rate + the 0.5 s pause: 2.5 s for the player alone, 2 / 0.6 + 0.5
// for a worker alone and 2 / 0.9 + 0.5 for both; an upgrade speeds every listed machine up.
TEST_F(ProductionTest, MachinesWorkAtTheRateOfWhoRunsThem) {
    struct Case {
        bool player, worker;
        float upgrade;
        double expected;
    };
    const Case cases[] = {{true, false, 0.0f, 2.5},
                          {false, true, 0.0f, 2.0 / 0.6 + 0.5},
                          {true, true, 0.0f, 2.0 / 0.9 + 0.5},
                          {true, false, 20.0f, 2.0 / 1.2 + 0.5}};
    for (const Case& c : cases) {
        SetUp();  // a fresh factory for each case
        ProductionLineBase* machine = Machine("Press");
        Fill(machine->inputStack.Get(), CollectableType::Sample, 4);
        machine->SetWorker(c.worker);
        if (c.player) machine->ActivateWorker();
        Engine::GameObject* group = world->CreateGameObject("Upgrades");
        auto* upgradeable = group->AddComponent<ProductionUpgradeable>();
        upgradeable->productionLineBases = {machine};
        upgradeable->Upgrade(ArcadeType::ProductionSpeed, c.upgrade);
        EXPECT_NEAR(Interval(machine), c.expected, 2.0 * kFrame) << c.player << c.worker << c.upgrade;
        EXPECT_EQ(machine->outputStack->GetCount(), 2);
        EXPECT_EQ(machine->inputStack->GetCount(), 2);
    }
}

// Leaving at 70 % keeps the product half-made (already swapped); returning finishes it from there. The
// gauge points 60 % of its range for the player and eases there by 5 × deltaTime per frame.
TEST_F(ProductionTest, LeavingFreezesProgressAndTheGaugeShowsWhoWorks) {
    ProductionLineBase* machine = Machine("Press");
    SpeedMeter* gauge = machine->speedMeter.Get();
    gauge->pinRange = {60.0f, -60.0f};
    gauge->Awake();
    Fill(machine->inputStack.Get(), CollectableType::Sample, 2);
    int stopped = 0;
    machine->productionStopped.Subscribe([&] { ++stopped; }, machine);
    machine->ActivateWorker();
    EXPECT_NEAR(gauge->TargetAngle(), 60.0f - 0.6f * 120.0f, 1e-4f);
    const float before = gauge->CurrentAngle();
    world->Step(kFrame);
    EXPECT_NEAR(gauge->CurrentAngle(), before + (gauge->TargetAngle() - before) * 5.0f * kFrame, 0.01f);

    Advance(1.4);
    EXPECT_NEAR(machine->Percent(), 0.7f, 0.02f);
    machine->DeActivateWorker();
    EXPECT_EQ(stopped, 1);
    Advance(3.0);
    EXPECT_NEAR(machine->Percent(), 0.7f, 0.02f);
    EXPECT_EQ(machine->outputStack->GetCount(), 0);
    const auto inWork = machine->gameObject->GetComponentsInChildren<Stack::Collectable>();
    ASSERT_EQ(inWork.size(), 1u);
    EXPECT_EQ(inWork[0]->collectableType, CollectableType::Sample2);
    machine->ActivateWorker();
    Advance(0.6 + 2 * kFrame);
    EXPECT_EQ(machine->outputStack->GetCount(), 1);
    EXPECT_EQ(machine->ProducedCount(), 1);
}

// A source makes one item every produceDuration up to maxCount (plus upgrades) and resumes once one is
// taken.
TEST_F(ProductionTest, ASourceFillsItsPileUpToItsLimit) {
    Engine::GameObject* go = world->CreateGameObject("Source");
    go->SetActive(false);
    auto* source = go->AddComponent<FreeCollectableProducer>();
    source->stack = Pile("SourcePile");
    source->producedItem = CollectableType::Sample4;
    go->SetActive(true);
    EXPECT_EQ(source->stack->collectableType, CollectableType::Sample4);
    Advance(0.25 + 9 * 0.22 + 0.1);  // each period also waits for the frame that crosses zero
    EXPECT_EQ(source->stack->GetCount(), 10);
    Advance(1.0);
    EXPECT_EQ(source->stack->GetCount(), 10);
    source->stack->RemoveCollectable()->Deactivate();
    Advance(0.25);
    EXPECT_EQ(source->stack->GetCount(), 10);

    Engine::GameObject* group = world->CreateGameObject("SourceUpgrades");
    auto* upgradeable = group->AddComponent<FreeProducerUpgradeable>();
    upgradeable->freeCollectableProducer = source;
    upgradeable->Upgrade(ArcadeType::StackSize, 3.0f);
    EXPECT_EQ(source->Limit(), 13);
    Advance(0.7);
    EXPECT_EQ(source->stack->GetCount(), 13);
}

// Chaining moves the products waiting on the first machine's output onto the next machine's single
// line input; from then on each product is handed on as it is made.
TEST_F(ProductionTest, ChainingHandsProductsStraightToTheNextMachine) {
    ProductionLineBase* press = Machine("Press", 0.5f);
    ProductionLineBase* painter =
        Machine("Painter", 0.5f, CollectableType::Sample2, CollectableType::Sample3);
    Fill(press->outputStack.Get(), CollectableType::Sample2, 5);
    Fill(press->inputStack.Get(), CollectableType::Sample, 1);
    auto* connector = world->CreateGameObject("Connector")->AddComponent<ProductionLineConnector>();
    auto* upgrade = press->gameObject->AddComponent<ProductionLineUpgrade>();
    upgrade->otherProductionLineBase = painter;
    upgrade->productionLineConnector = connector;
    ProductionLineUpgrade* raised = nullptr;
    upgrade->upgraded.Subscribe([&](ProductionLineUpgrade* u) { raised = u; });
    upgrade->Upgrade();
    EXPECT_EQ(raised, upgrade);
    EXPECT_EQ(press->outputStack->GetCount(), 0);
    EXPECT_EQ(painter->inputStack->GetCount(), 5);
    EXPECT_EQ(painter->inputStack->rowCount, 1);
    press->ActivateWorker();
    Advance(1.2);
    EXPECT_EQ(press->ProducedCount(), 1);
    EXPECT_EQ(press->outputStack->GetCount(), 0);
    EXPECT_EQ(painter->inputStack->GetCount(), 6);
}

// The least filled active target wins, the earliest on ties: 4, 2, 2 picks the second.
TEST_F(ProductionTest, APorterPicksTheLeastFilledTarget) {
    Engine::GameObject* go = world->CreateGameObject("Porter");
    go->SetActive(false);
    auto* carrier = go->AddComponent<Carrier>();
    StackBase* a = Pile("A");
    StackBase* b = Pile("B");
    StackBase* c = Pile("C");
    Fill(a, CollectableType::Sample, 4);
    Fill(b, CollectableType::Sample, 2);
    Fill(c, CollectableType::Sample, 2);
    carrier->outputStacks = {a, b, c};
    EXPECT_EQ(carrier->FindBestOutputStack(), b);
    b->gameObject->SetActive(false);
    EXPECT_EQ(carrier->FindBestOutputStack(), c);
}

// A porter on the navigation mesh loads three items, walks round the wall between the piles without
// entering it, unloads and goes back; it waits while the source is empty.
TEST_F(ProductionTest, APorterWalksRoundAWallBetweenTwoPiles) {
    Engine::GameObject* floor = world->CreateGameObject("Floor");
    floor->AddComponent<Engine::NavMeshSurface>()->size = {16.0f, 1.0f, 16.0f};
    Engine::GameObject* wall = world->CreateGameObject("Wall");
    wall->transform->SetPosition({0.0f, 1.0f, 0.0f});
    wall->AddComponent<Engine::NavMeshObstacle>()->size = {10.0f, 2.0f, 1.0f};
    StackBase* source = Pile("Source", {0.0f, 0.0f, -4.0f});
    StackBase* target = Pile("Target", {0.0f, 0.0f, 4.0f});
    Fill(source, CollectableType::Sample, 3);

    Engine::GameObject* go = world->CreateGameObject("Porter");
    go->SetActive(false);
    go->transform->SetPosition({3.0f, 0.0f, -5.0f});
    auto* agent = go->AddComponent<Engine::NavMeshAgent>();
    agent->speed = 3.0f;
    auto* mover = go->AddComponent<NavmeshMover>();
    mover->navMeshAgent = agent;
    auto* carried = go->AddComponent<Stack::PlayerStack>();
    auto* carrier = go->AddComponent<Carrier>();
    carrier->navmeshMover = mover;
    carrier->carrierStack = carried;
    carrier->inputStack = source;
    carrier->outputStacks = {target};
    carrier->activeOnStart = true;
    go->SetActive(true);

    bool enteredWall = false;
    for (int frame = 0; frame < 60 * 15 && carrier->Deliveries() == 0; ++frame) {
        world->Step(kFrame);
        const glm::vec3 p = go->transform->Position();
        enteredWall = enteredWall || (std::abs(p.x) < 5.0f && std::abs(p.z) < 0.5f);
    }
    EXPECT_EQ(carrier->Deliveries(), 1);
    EXPECT_FALSE(enteredWall);
    EXPECT_EQ(target->GetCount(), 3);
    EXPECT_EQ(source->GetCount(), 0);
    Advance(6.0);
    EXPECT_EQ(carrier->carrierState, Carrier::CarrierState::WaitingInput);
    EXPECT_EQ(carried->GetCount(), 0);
}

}  // namespace
