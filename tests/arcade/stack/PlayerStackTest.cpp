// Items and the carried pile: capacity and bonuses, the column the items stack into, handing items
// over, money notes flying in and paying out, note denominations and the pools.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arcade/ArcadeSceneObjects.h"
#include "arcade/BonusItemDataContainer.h"
#include "arcade/Collectable.h"
#include "arcade/CollectableManager.h"
#include "arcade/CollectablePool.h"
#include "arcade/MoneyCollectable.h"
#include "arcade/PlayerStack.h"
#include "arcade/TutorialEventManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/EventManager.h"
#include "meta/CurrencySaveController.h"

namespace {

using ArcadeIdle::Scripts::Stack::Collectable;
using ArcadeIdle::Scripts::Stack::CollectableManager;
using ArcadeIdle::Scripts::Stack::MoneyType;
using ArcadeIdle::Scripts::Stack::PlayerStack;
using Game::CollectableType;

class PlayerStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<Engine::World>();
        manager = ArcadeIdle::BuildCollectableCatalogue(*world, nullptr);
        Engine::GameObject* carrier = world->CreateGameObject("Carrier");
        carrier->SetActive(false);
        Engine::GameObject* point = world->CreateGameObject("StackPoint", carrier->transform);
        point->transform->SetLocalPosition({0.0f, 1.0f, 0.6f});
        stack = carrier->AddComponent<PlayerStack>();
        stack->stackPoint = Engine::Ref<Engine::Transform>(point->transform);
        carrier->SetActive(true);
        stack->stackCountChanged.Subscribe([this](int count) { counts.push_back(count); }, stack);
        stack->moneyCollected.Subscribe([this](int amount) { collected.push_back(amount); }, stack);
    }

    void Advance(double seconds) { world->Advance(seconds, 1.0f / 60.0f); }

    /// A free item of `type` lying at `position`.
    Collectable* Free(CollectableType type, glm::vec3 position = {3.0f, 0.0f, 0.0f}) {
        Collectable* item = manager->GetCollectable(type);
        item->transform->SetPosition(position);
        return item;
    }

    float Height(CollectableType type) const {
        return 2.0f * manager->GetPredefinedBounds(type).bounds.extents.y;
    }

    std::unique_ptr<Engine::World> world;
    CollectableManager* manager = nullptr;
    PlayerStack* stack = nullptr;
    std::vector<int> counts;
    std::vector<int> collected;
};

// Six items fit with the default settings; the seventh stays where it lies with its trigger on. The
// items stack into one column: each sits on the one below plus the gap, and land there after their
// flights.
TEST_F(PlayerStackTest, HoldsSixItemsInOneColumnAndRefusesTheSeventh) {
    const CollectableType kinds[] = {CollectableType::Sample,  CollectableType::Mask1,
                                     CollectableType::Sample2, CollectableType::Mask4C1,
                                     CollectableType::Sample4, CollectableType::Sample};
    std::vector<CollectableType> tutorialKinds;
    ArcadeIdle::Scripts::Managers::TutorialEventManager::CollectableCollected.Subscribe(
        [&](CollectableType type) { tutorialKinds.push_back(type); });
    EXPECT_EQ(stack->Capacity(), 6);
    for (CollectableType kind : kinds)
        ASSERT_TRUE(stack->AddCollectable(Free(kind)));
    Collectable* seventh = Free(CollectableType::Mask1);
    Engine::Transform* floor = seventh->transform->Parent();
    EXPECT_FALSE(stack->AddCollectable(seventh));
    EXPECT_FALSE(stack->HasSpace());
    EXPECT_EQ(seventh->transform->Parent(), floor);
    EXPECT_TRUE(seventh->collider->Enabled());
    EXPECT_EQ(seventh->Holder(), nullptr);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(tutorialKinds.size(), 6u);

    Advance(1.0);  // the longest flight (the fifth item) takes 0.8 s
    float y = 0.0f;
    for (int i = 0; i < 6; ++i) {
        Collectable* item = stack->Get(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->collectableType, kinds[i]);
        EXPECT_EQ(item->transform->Parent(), stack->stackPoint.Get());
        EXPECT_FALSE(item->collider->Enabled());
        EXPECT_NEAR(item->localPosition.y, y, 1e-4f) << "item " << i;
        EXPECT_NEAR(glm::length(item->transform->LocalPosition() - item->localPosition), 0.0f, 1e-3f) << i;
        y += Height(kinds[i]) + stack->collectableOffset;
    }
    EXPECT_GT(stack->MaxSize(), 0.0f);
}

// A glove bonus of 4 adds 4 places; when it ends capacity falls back but nothing carried is dropped.
TEST_F(PlayerStackTest, GloveBonusRaisesCapacityAndItsEndDropsNothing) {
    Game::BonusItemDataContainer glove{nullptr, 4.0f, 30.0f};
    Game::EventManager::OnActivateBonus(Game::BonusItemType::Skate, glove);
    EXPECT_EQ(stack->Capacity(), 6);
    Game::EventManager::OnActivateBonus(Game::BonusItemType::Glove, glove);
    EXPECT_EQ(stack->Capacity(), 10);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(stack->AddCollectable(Free(CollectableType::Sample)));
    Game::EventManager::OnDeactivateBonus(Game::BonusItemType::Glove);
    EXPECT_EQ(stack->Capacity(), 6);
    EXPECT_EQ(stack->GetCount(), 10);
    EXPECT_FALSE(stack->AddCollectable(Free(CollectableType::Sample)));
    stack->SetExtraStack(2);
    stack->SetSkinStackSize(1);
    EXPECT_EQ(stack->Capacity(), 9);
}

// Handing over from the middle returns the topmost item of the kind and closes the gap at once for
// every item above it; a kind not carried answers null with isNull set; RemoveLast takes the top.
TEST_F(PlayerStackTest, HandOverFromTheMiddleClosesTheGapAtOnce) {
    const CollectableType kinds[] = {CollectableType::Sample, CollectableType::Mask1, CollectableType::Sample,
                                     CollectableType::Mask2C1};
    for (CollectableType kind : kinds)
        stack->AddCollectable(Free(kind));
    Advance(1.0);
    Collectable* lowerSample = stack->Get(0);
    Collectable* upperSample = stack->Get(2);
    Collectable* top = stack->Get(3);

    bool isNull = true;
    Collectable* given = stack->RemoveCollectable(CollectableType::Sample, isNull);
    EXPECT_FALSE(isNull);
    EXPECT_EQ(given, upperSample);
    EXPECT_EQ(given->Holder(), nullptr);
    EXPECT_EQ(stack->GetCount(), 3);
    EXPECT_EQ(counts.back(), 3);
    // Same frame: the top item already sits on the mask below it.
    const float expected =
        stack->Get(1)->localPosition.y + Height(CollectableType::Mask1) + stack->collectableOffset;
    EXPECT_EQ(stack->Get(2), top);
    EXPECT_NEAR(top->localPosition.y, expected, 1e-4f);
    EXPECT_NEAR(top->transform->LocalPosition().y, expected, 1e-4f);
    EXPECT_EQ(stack->Get(0), lowerSample);

    Collectable* none = stack->RemoveCollectable(CollectableType::Mask4C3, isNull);
    EXPECT_TRUE(isNull);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(stack->GetCount(), 3);

    EXPECT_EQ(stack->RemoveLast(), top);
    EXPECT_EQ(stack->GetCount(), 2);
    EXPECT_EQ(counts.back(), 2);
    EXPECT_EQ(stack->GetFirstCollectable(), lowerSample);
}

// Money is taken with a full pile, never counted, flies into the carrier and pays its value once, and
// returns to its pool. A note too far to arrive is paid when its 1.8 s flight ends.
TEST_F(PlayerStackTest, MoneyIsCollectedWithAFullPileAndPaysOnArrival) {
    for (int i = 0; i < 6; ++i)
        stack->AddCollectable(Free(CollectableType::Sample));
    Collectable* note = manager->GetMoney(100.0f);
    note->transform->SetPosition({1.5f, 0.0f, 0.0f});
    ASSERT_TRUE(stack->AddCollectable(note));
    EXPECT_EQ(stack->GetCount(), 6);
    EXPECT_FALSE(note->collider->Enabled());
    Advance(1.0);
    EXPECT_EQ(collected, (std::vector<int>{100}));
    EXPECT_FALSE(note->gameObject->ActiveSelf());  // back in its pool

    Collectable* far = manager->GetMoney(7.9f);
    far->transform->SetPosition({500.0f, 0.0f, 0.0f});
    stack->AddCollectable(far);
    Advance(1.7);
    EXPECT_EQ(collected.size(), 1u);
    Advance(0.2);
    EXPECT_EQ(collected, (std::vector<int>{100, 7}));
    EXPECT_FALSE(far->gameObject->ActiveSelf());
}

// A thrown note flies off the pile, sinks into its target and returns to its pool; spending reports
// only what the saved arcade money covers.
TEST_F(PlayerStackTest, ThrownNotesSinkIntoTheTargetAndSpendingNeedsTheBalance) {
    Engine::GameObject* target = world->CreateGameObject("Counter");
    target->transform->SetPosition({0.0f, 0.5f, 4.0f});
    stack->SendMoney(target->transform, 100.0f);
    auto* pool = manager->collectableDataDictionary.at(CollectableType::Money).pool.Get();
    ASSERT_EQ(target->transform->ChildCount(), 1);
    auto* note = target->transform->GetChild(0)->gameObject->GetComponent<Collectable>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->amount, 100.0f);
    EXPECT_FALSE(note->collider->Enabled());
    Advance(0.6);  // free flight over
    EXPECT_EQ(note->transform->Parent(), target->transform);
    Advance(0.6);  // sunk in
    EXPECT_FALSE(note->gameObject->ActiveSelf());
    EXPECT_EQ(note->transform->Parent(), pool->transform);

    std::vector<int> spent;
    stack->moneySpent.Subscribe([&](int amount) { spent.push_back(amount); }, stack);
    Casual::Scripts::CurrencySaveController::SetCurrencyAmount(Game::CurrencyType::ArcadeMoney, 50.0f);
    stack->RemoveMoney(60);
    stack->RemoveMoney(50);
    EXPECT_EQ(spent, (std::vector<int>{50}));
    EXPECT_EQ(Casual::Scripts::CurrencySaveController::GetCurrentAmount(Game::CurrencyType::ArcadeMoney),
              50.0f);
}

// Notes add up to the integer part of the amount, largest first; only 10, 100, 1000 and 1000000 have
// their own look.
TEST_F(PlayerStackTest, NotesSplitAnAmountAndShowTheirDenomination) {
    struct Case {
        float amount;
        std::vector<float> notes;
    };
    const Case cases[] = {
        {2345.0f, {1000, 1000, 100, 100, 100, 10, 10, 10, 10, 1, 1, 1, 1, 1}},
        {1000001.0f, {1000000, 1}},
        {9.7f, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {0.5f, {}},
    };
    for (const Case& c : cases) {
        std::vector<float> values;
        for (Collectable* note : manager->GetAllMoneys(c.amount)) {
            values.push_back(note->amount);
            note->Deactivate();
        }
        EXPECT_EQ(values, c.notes) << c.amount;
    }
    const std::pair<float, MoneyType> looks[] = {{10.0f, MoneyType::Ten},     {100.0f, MoneyType::Hundered},
                                                 {1000.0f, MoneyType::K},     {1000000.0f, MoneyType::M},
                                                 {50.0f, MoneyType::Default}, {1.0f, MoneyType::Default}};
    for (const auto& [amount, type] : looks) {
        auto* note = dynamic_cast<ArcadeIdle::Scripts::Stack::MoneyCollectable*>(manager->GetMoney(amount));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->renderer->SharedMaterialPtr(), manager->MoneyMaterial(type)) << amount;
        note->Deactivate();
    }
}

// A pool hands out the last instance returned, with its scale restored and its trigger on, and makes a
// new one when empty.
TEST_F(PlayerStackTest, PoolsReuseTheLastReturnedInstance) {
    auto* pool = manager->collectableDataDictionary.at(CollectableType::Mask1).pool.Get();
    ASSERT_NE(pool, nullptr);
    const int pooled = pool->PooledCount();
    std::vector<Collectable*> taken;
    for (int i = 0; i < pooled + 1; ++i)
        taken.push_back(pool->GetObjectFromPool());
    EXPECT_EQ(pool->PooledCount(), 0);
    EXPECT_NE(taken.back(), nullptr);  // made new
    Collectable* item = taken.front();
    item->transform->SetLocalScale(glm::vec3(0.1f));
    item->DisableCollider();
    item->Deactivate();
    EXPECT_EQ(pool->PooledCount(), 1);
    Collectable* again = manager->GetCollectable(CollectableType::Mask1);
    EXPECT_EQ(again, item);
    EXPECT_TRUE(again->gameObject->ActiveSelf());
    EXPECT_TRUE(again->collider->Enabled());
    EXPECT_EQ(again->transform->LocalScale(), pool->Scale());
}

}  // namespace
