#pragma once
// The shop: counters the player fills with masks, a queue of customers and the salesman who serves
// them. Customers never pay in person and never choose: the salesman takes the most valuable mask in
// stock from a counter, walks to the head of the queue, hands it to the first waiting customer, and the
// price comes out as notes at the sell area, onto the same money pile as the direct sale. Everyone
// walks on the factory's navigation mesh through a NavmeshMover.

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/GameTypes.h"
#include "util/GenericPool.h"

namespace Game {
class CustomerAnimationController;
class PriceTag;
}  // namespace Game

namespace ArcadeIdle::Data {
struct SellPriceData;
}

namespace ArcadeIdle::Scripts::Stack {
class Collectable;
class PlayerStack;
class SellArea;
class StackBase;
}  // namespace ArcadeIdle::Scripts::Stack

namespace ArcadeIdle::Scripts::ProductionLine {
class ProductionLineUpgrade;
}

namespace Engine {
class Animator;
}

namespace ArcadeIdle::Scripts {

class NavmeshMover;

/// One shop counter: its pile (`sendStack`) is filled by the player and emptied by the salesman; its
/// price and showcase follow the newest chaining step of its production chain.
class CollectStackInputController : public Engine::Component {
public:
    using CollectableType = Game::CollectableType;

    /// The counter's price sign.
    Engine::Ref<Game::PriceTag> priceTag;
    /// Base prices (loaded from "Arcade/SellPrices" when created without).
    std::shared_ptr<const ::ArcadeIdle::Data::SellPriceData> sellPriceData;
    /// The sample item displayed on the counter.
    Engine::Ref<Engine::GameObject> showcaseItem;
    /// The counter pile.
    Engine::Ref<Stack::StackBase> sendStack;
    /// The output pile of the machine whose product this counter sells.
    Engine::Ref<Stack::StackBase> getStack;
    /// The chaining steps of that production chain, in order.
    std::vector<Engine::Ref<ProductionLine::ProductionLineUpgrade>> productionLineUpgrades;
    /// Position in productionLineUpgrades of the newest chaining step seen.
    int _index = 0;
    /// The price shown; the salesman's ordering key.
    float currentPrice = 0.0f;

    void SetStartMask();
    void UpdateMasks(ProductionLine::ProductionLineUpgrade* step);
    void UpdatePrice(CollectableType type, int bonus);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ReplaceShowcase();
    void SetPrice(float value);
    CollectableType SoldKind() const;
};

/// The counters the salesman serves.
class CustomerArea : public Engine::Component {
public:
    std::vector<Engine::Ref<CollectStackInputController>> sellStacks;
};

class Customer;
class CustomerPool;

/// A customer queue: places one spacing apart from `stackPoint` along its forward axis.
class CustomerStack : public Engine::Component {
public:
    /// Head of the queue.
    Engine::Ref<Engine::Transform> stackPoint;
    /// Queue order, index 0 = first.
    std::vector<Engine::Ref<Customer>> customers;
    /// Spacing between places.
    float customersDistance = 1.0f;
    /// The one marker moved to each place in turn (its rotation is what a customer faces there).
    Engine::Ref<Engine::Transform> stackHelper;
    /// False while the queue moves up after a sale.
    bool isReady = true;
    /// Queue length limit.
    int maxCount = 5;

    bool IsFull() const { return static_cast<int>(customers.size()) >= maxCount; }
    bool HasCustomer() const { return !customers.empty(); }
    /// Moves the marker to the next free place and returns it.
    Engine::Transform* GetCustomerPosition();
    void AddCustomerToStack(Customer* customer);
    /// Removes and returns the first customer; the queue moves up 2 s later and is ready 1 s after.
    Customer* GetFirstCustomer();
    void ReOrderCustomers();
    bool IsFirstCustomerReady() const;
};

/// Sends customers to the queues in turn, one every 2 to 3 s while a queue has room.
class CustomerSpawner : public Engine::Component {
public:
    std::vector<Engine::Ref<CustomerStack>> customerStacks;
    Engine::Ref<CustomerPool> customerPool;
    Engine::Ref<Engine::Transform> defaultSpawnPosition;
    /// Where the very first customer starts.
    Engine::Ref<Engine::Transform> earySpawnPosition;
    glm::vec2 customerSpawnInterval{2.0f, 3.0f};
    float _time = 0.0f;
    int _stackIndex = 0;

    void CheckStacks();
    void AddStack(CustomerStack* stack) { customerStacks.emplace_back(stack); }
    void SetTime();

    void Start() override;
    void Update() override;

private:
    void Spawn(Engine::Transform* at, CustomerStack* stack);
};

/// One customer: walks to its queue, waits, takes its mask, is happy, and walks back to where it
/// first appeared, where it returns to its pool.
class Customer : public Engine::Component {
public:
    Engine::Ref<Game::CustomerAnimationController> customerAnimationController;
    Engine::Ref<CustomerPool> customerPool;
    Engine::Ref<CustomerStack> customerStack;
    /// The hand anchor the bought mask sits on.
    Engine::Ref<Engine::Transform> stack;
    /// The bone that holds the anchor.
    Engine::Ref<Engine::Transform> stackTarget;
    Engine::Ref<NavmeshMover> navmeshMover;
    /// Standing at its place in the queue.
    bool isWaitSalesman = false;
    /// Where it was first placed; it leaves towards this point.
    glm::vec3 startPos{0.0f};
    /// The item bought.
    Engine::Ref<Stack::Collectable> mask;

    void StartCustomer(CustomerStack* queue);
    void GotoStack();
    void GetItem(Stack::Collectable* item);
    void GoToBase();
    void Move(Engine::Transform* place, std::function<void()> callback);

    void Start() override;

private:
    bool _started = false;
};

/// The customers, pooled; a new one is a copy of a random template.
class CustomerPool : public Tools::GenericPool<Customer> {
public:
    using Tools::GenericPool<Customer>::GetObjectFromPool;
    /// The customer templates.
    std::vector<Engine::Ref<Customer>> poolObjects;

    Customer* GetObjectFromPool(Engine::Transform* parent) override;
};

enum class SalesmanState : int32_t {
    None = 0,
    WaitCustomer = 1,
    ProcessReceipt = 2,
    WaitForProduct = 3,
    MoveToStack = 4,
    MoveToCustomer = 5,
    Selling = 6
};

/// "None", "WaitCustomer", ... for the console.
const char* ToString(SalesmanState state);

class SalesmanController : public Engine::Component {
public:
    /// The salesman's place at the queue head.
    Engine::Ref<Engine::Transform> sellPoint;
    Engine::Ref<CustomerArea> customerArea;
    Engine::Ref<CustomerStack> customerStack;
    Engine::Ref<NavmeshMover> navmeshMover;
    /// What it carries.
    Engine::Ref<Stack::PlayerStack> salesManStack;
    /// Where sale money comes out.
    Engine::Ref<Stack::SellArea> sellArea;
    SalesmanState _salesmanState = SalesmanState::None;
    Engine::Ref<Stack::StackBase> _selectedStack;
    /// The counters, highest price first.
    std::vector<Engine::Ref<CollectStackInputController>> sellStacks;
    /// 1 while walking, 0 while standing.
    Engine::Event<float> OnMoveSpeedChanged;

    void SortStacks();
    void GotoSellPoint();
    void OnGotoSellPoint();
    void GetReceipt();
    void GoToStack();
    void GetCollectable();
    void SellItem();
    void GetMoneyForItem(Game::CollectableType type);
    /// Masks sold since the scene was created.
    int Sold() const { return _sold; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int _sold = 0;
};

/// The salesman's character: "MoveSpeed" from its walking, "Carry" while it holds a mask.
class SalesmanAnimationController : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<SalesmanController> playerController;
    Engine::Ref<Stack::PlayerStack> playerStack;

    void Awake() override;

private:
    void OnMoveSpeed(float speed);
    void OnCount(int count);
};

}  // namespace ArcadeIdle::Scripts
