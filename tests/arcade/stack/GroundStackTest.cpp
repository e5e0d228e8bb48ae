// Ground piles and their pads: slot layouts, flight times, the logical count, and what each pad moves
// per tick between a carried pile and a ground pile.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arcade/ActivationArea.h"
#include "arcade/ArcadeSceneObjects.h"
#include "arcade/Collectable.h"
#include "arcade/CollectableManager.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/PlayerStack.h"
#include "arcade/stacks/SellCollectArea.h"
#include "arcade/stacks/StackBase.h"
#include "arcade/stacks/StackCollectArea.h"
#include "arcade/stacks/StackGetArea.h"
#include "arcade/stacks/TrashCan.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

namespace {

using namespace ArcadeIdle::Scripts::Stack;
using ArcadeIdle::Scripts::ActivationArea;
using Game::CollectableType;

class GroundStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<Engine::World>();
        manager = ArcadeIdle::BuildCollectableCatalogue(*world, nullptr);
        Engine::GameObject* carrier = world->CreateGameObject("Carrier");
        carrier->SetActive(false);
        carried = carrier->AddComponent<PlayerStack>();
        playerCollider = carrier->AddComponent<Engine::BoxCollider>();
        carrier->AddComponent<ArcadeIdle::Scripts::Player::PlayerReferenceHandler>()->playerStack = carried;
        carrier->SetActive(true);
        carried->maxCollectableCount = 20;
    }

    void Advance(double seconds) { world->Advance(seconds, 1.0f / 60.0f); }

    /// A pile of main kind `type`, created with the given layout.
    StackBase* Pile(CollectableType type, int rows = 3, int columns = 3, bool layered = false) {
        Engine::GameObject* go = world->CreateGameObject("Pile");
        go->SetActive(false);
        auto* pile = go->AddComponent<StackBase>();
        pile->collectableType = type;
        pile->rowCount = rows;
        pile->columnCount = columns;
        pile->is3D = layered;
        go->SetActive(true);
        return pile;
    }

    /// A pad of type T on `pile`, with the carried pile remembered as the entering player's.
    template <class T>
    T* Pad(StackBase* pile) {
        Engine::GameObject* go = world->CreateGameObject("Pad");
        go->SetActive(false);
        auto* area = go->AddComponent<ActivationArea>();
        T* pad = go->AddComponent<T>();
        pad->stackBase = pile;
        pad->activationArea = area;
        go->SetActive(true);
        return pad;
    }

    void Carry(std::initializer_list<CollectableType> kinds) {
        for (CollectableType k : kinds)
            ASSERT_TRUE(carried->AddCollectable(manager->GetCollectable(k)));
    }

    std::vector<CollectableType> CarriedKinds() const {
        std::vector<CollectableType> kinds;
        for (int i = 0; i < carried->GetCount(); ++i)
            kinds.push_back(carried->Get(i)->collectableType);
        return kinds;
    }

    std::unique_ptr<Engine::World> world;
    CollectableManager* manager = nullptr;
    PlayerStack* carried = nullptr;
    Engine::Collider* playerCollider = nullptr;
};

// Slots of a flat grid fill a row along right, then the next row along forward; layers of a layered
// pile start every rowCount × columnCount items.
TEST_F(GroundStackTest, SlotsFollowTheFlatAndTheLayeredLayouts) {
    const BoundData b = manager->GetPredefinedBounds(CollectableType::Sample);
    const glm::vec3 e = b.bounds.extents, size = 2.0f * e;
    const glm::vec3 gap(0.1f, 0.2f, 0.3f);
    Collectable* item = manager->GetCollectable(CollectableType::Sample);
    struct Case {
        int index, rows, columns;
        bool layered;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {0, 3, 3, false, e + b.offset},
        {2, 3, 3, false, e + glm::vec3(2.0f * (gap.x + size.x), 0.0f, 0.0f) + b.offset},
        {3, 3, 3, false, e + glm::vec3(0.0f, 0.0f, gap.y + size.z) + b.offset},
        {3, 2, 2, true, glm::vec3(gap.x + size.x, 0.0f, gap.z + size.z) + b.offset},
        {4, 2, 2, true, glm::vec3(0.0f, gap.y + size.y, 0.0f) + b.offset},
    };
    for (const Case& c : cases) {
        const glm::vec3 slot = StackBase::GetStackPosition(item, c.index, gap, c.rows, c.columns, c.layered);
        EXPECT_NEAR(glm::distance(slot, c.expected), 0.0f, 1e-4f)
            << "index " << c.index << " layered " << c.layered;
    }
}

// Every item flies to its slot: the fourth of a flat pile with three slots a row takes 0.575 s.
TEST_F(GroundStackTest, ItemsFlyToTheirSlotsInTheirFlightTime) {
    StackBase* pile = Pile(CollectableType::Sample);
    int added = 0;
    pile->collectableAdded.Subscribe([&] { ++added; });
    for (int i = 0; i < 4; ++i)
        pile->AddCollectable(manager->GetCollectable(CollectableType::Sample));
    EXPECT_EQ(added, 4);
    EXPECT_EQ(pile->stackCount, 4);
    Collectable* fourth = pile->Get(3);
    const glm::vec3 slot = StackBase::GetStackPosition(fourth, 3, pile->offset, 3, 3, false);
    Advance(0.55);
    EXPECT_GT(glm::distance(fourth->transform->LocalPosition(), slot), 1e-3f);
    Advance(0.05);
    EXPECT_NEAR(glm::distance(fourth->transform->LocalPosition(), slot), 0.0f, 1e-3f);
    EXPECT_EQ(fourth->transform->Parent(), pile->transform);

    // A reservation lowers only the logical count; taking the reserved item leaves it as it is.
    pile->ReserveCollectable();
    EXPECT_EQ(pile->stackCount, 3);
    EXPECT_EQ(pile->RemoveReservedCollectable(), fourth);
    EXPECT_EQ(pile->stackCount, 3);
    EXPECT_EQ(pile->GetCount(), 3);
    bool has = false;
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(pile->RemoveCollectable(has), nullptr);
    EXPECT_EQ(pile->RemoveCollectable(has), nullptr);
    EXPECT_FALSE(has);
}

// A collect pad moves one item of each accepted kind per tick, top first; a sell pad moves one item per
// tick of the first sellable kind carried; the bin takes everything but money.
TEST_F(GroundStackTest, DropPadsMoveWhatTheirPileTakesPerTick) {
    StackBase* pile = Pile(CollectableType::Sample);
    pile->AddStackType(CollectableType::Sample2);
    auto* collect = Pad<StackCollectArea>(pile);
    collect->playerStack = carried;
    Carry({CollectableType::Sample, CollectableType::Sample2, CollectableType::Mask1, CollectableType::Sample,
           CollectableType::Sample2});
    collect->CheckItem();
    EXPECT_EQ(pile->GetCount(), 2);
    EXPECT_EQ(CarriedKinds(),
              (std::vector{CollectableType::Sample, CollectableType::Sample2, CollectableType::Mask1}));
    collect->CheckItem();
    collect->CheckItem();
    EXPECT_EQ(CarriedKinds(), (std::vector{CollectableType::Mask1}));

    StackBase* counter = Pile(CollectableType::Mask1);
    auto* sell = Pad<SellCollectArea>(counter);
    sell->playerStack = carried;
    sell->sellables = {CollectableType::Mask2C1, CollectableType::Mask1};
    Carry({CollectableType::Mask1});
    sell->CheckItem();
    EXPECT_EQ(counter->GetCount(), 1);
    EXPECT_EQ(carried->GetCount(), 1);

    StackBase* binPile = Pile(CollectableType::Sample);
    auto* bin = Pad<TrashCan>(binPile);
    EXPECT_EQ(binPile->acceptableTypes.size(), AllCollectableTypes().size() - 1);
    EXPECT_EQ(
        std::count(binPile->acceptableTypes.begin(), binPile->acceptableTypes.end(), CollectableType::Money),
        0);
    bin->playerStack = carried;
    bin->CheckItem();
    EXPECT_EQ(carried->GetCount(), 0);
}

// A pick-up pad hands one item per tick while the player has space; a money pile pays 20, 10, 5 or all
// notes per tick by its size, even to a full carried pile.
TEST_F(GroundStackTest, PickUpPadsHandOverOneItemOrMoneyInBulk) {
    const std::pair<int, int> payouts[] = {{51, 20}, {31, 10}, {21, 10}, {11, 5}, {6, 6}, {1, 1}};
    for (const auto& [count, paid] : payouts)
        EXPECT_EQ(StackGetArea::BulkPayout(count), paid) << count;

    StackBase* money = Pile(CollectableType::Money);
    for (int i = 0; i < 51; ++i)
        money->AddCollectable(manager->GetMoney(1.0f));
    auto* pad = Pad<StackGetArea>(money);
    pad->activationArea->areaTriggered.Raise(playerCollider);
    carried->maxCollectableCount = 0;  // full: money still pays out
    std::vector<int> left;
    for (int tick = 0; tick < 5; ++tick) {
        pad->CheckItem();
        left.push_back(money->GetCount());
    }
    EXPECT_EQ(left, (std::vector{31, 21, 11, 6, 0}));

    carried->maxCollectableCount = 1;
    StackBase* output = Pile(CollectableType::Sample2);
    for (int i = 0; i < 3; ++i)
        output->AddCollectable(manager->GetCollectable(CollectableType::Sample2));
    auto* get = Pad<StackGetArea>(output);
    get->activationArea->areaTriggered.Raise(playerCollider);
    get->CheckItem();
    get->CheckItem();  // the carried pile is full now
    EXPECT_EQ(output->GetCount(), 2);
    EXPECT_EQ(CarriedKinds(), (std::vector{CollectableType::Sample2}));
}

}  // namespace
