// The shop: counters, the customer queues and their spawner, the customers and the salesman.

#include "arcade/sales/Shop.h"

#include <algorithm>

#include "arcade/Collectable.h"
#include "arcade/CollectableManager.h"
#include "arcade/PlayerStack.h"
#include "arcade/production/CarrierAnimationController.h"
#include "arcade/production/NavmeshMover.h"
#include "arcade/production/ProductionLineBase.h"
#include "arcade/production/ProductionLineUpgrade.h"
#include "arcade/production/ProductionUpgradeable.h"
#include "arcade/sales/SellArea.h"
#include "arcade/sales/SellPriceData.h"
#include "arcade/stacks/StackBase.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/Tween.h"
#include "runner/finish/CustomerAnimationController.h"
#include "runner/play/PriceTag.h"
#include "util/GenericPoolReflection.h"

namespace AS = ArcadeIdle::Scripts;

MM_REFLECT(AS::CollectStackInputController, "CollectStackInputController") {
    using T = AS::CollectStackInputController;
    // The step index and the current price are worked out while running, so they are not saved.
    type.Base<Engine::Component>()
        .Field("priceTag", &T::priceTag)
        .Field("showcaseItem", &T::showcaseItem)
        .Field("sendStack", &T::sendStack)
        .Field("getStack", &T::getStack)
        .Field("productionLineUpgrades", &T::productionLineUpgrades)
        .Field("_index", &T::_index, Engine::FieldNotSaved)
        .Field("currentPrice", &T::currentPrice, Engine::FieldNotSaved);
}

MM_REFLECT(AS::CustomerArea, "CustomerArea") {
    type.Base<Engine::Component>().Field("sellStacks", &AS::CustomerArea::sellStacks);
}

MM_REFLECT(AS::CustomerStack, "CustomerStack") {
    using T = AS::CustomerStack;
    type.Base<Engine::Component>()
        .Field("stackPoint", &T::stackPoint)
        .Field("customersDistance", &T::customersDistance)
        .Field("stackHelper", &T::stackHelper)
        .Field("maxCount", &T::maxCount);
}

MM_REFLECT(AS::CustomerPool, "CustomerPool") {
    type.Base<Engine::Component>();
    Tools::ReflectPoolFields(type);
    type.Field("poolObjects", &AS::CustomerPool::poolObjects);
}

MM_REFLECT(AS::CustomerSpawner, "CustomerSpawner") {
    using T = AS::CustomerSpawner;
    type.Base<Engine::Component>()
        .Field("customerStacks", &T::customerStacks)
        .Field("customerPool", &T::customerPool)
        .Field("defaultSpawnPosition", &T::defaultSpawnPosition)
        .Field("earySpawnPosition", &T::earySpawnPosition)
        .Field("customerSpawnInterval", &T::customerSpawnInterval);
}

MM_REFLECT(AS::Customer, "Customer") {
    using T = AS::Customer;
    type.Base<Engine::Component>()
        .Field("customerAnimationController", &T::customerAnimationController)
        .Field("stack", &T::stack)
        .Field("stackTarget", &T::stackTarget)
        .Field("navmeshMover", &T::navmeshMover);
}

MM_REFLECT(AS::SalesmanController, "SalesmanController") {
    using T = AS::SalesmanController;
    type.Base<Engine::Component>()
        .Field("sellPoint", &T::sellPoint)
        .Field("customerArea", &T::customerArea)
        .Field("customerStack", &T::customerStack)
        .Field("navmeshMover", &T::navmeshMover)
        .Field("salesManStack", &T::salesManStack)
        .Field("sellArea", &T::sellArea);
}

MM_REFLECT(AS::SalesmanAnimationController, "SalesmanAnimationController") {
    using T = AS::SalesmanAnimationController;
    type.Base<Engine::Component>()
        .Field("animator", &T::animator)
        .Field("playerController", &T::playerController)
        .Field("playerStack", &T::playerStack);
}

namespace ArcadeIdle::Scripts {

using ProductionLine::ProductionUpgradeable;

// ---------------------------------------------------------------- CollectStackInputController

void CollectStackInputController::Awake() {
    // A price table assigned beforehand is kept.
    if (!sellPriceData) sellPriceData = ::ArcadeIdle::Data::SellPriceData::Load();
    for (const auto& step : productionLineUpgrades)
        if (ProductionLine::ProductionLineUpgrade* s = step.Get())
            s->upgraded.Subscribe(this, &CollectStackInputController::UpdateMasks);
    ProductionUpgradeable::collectablePriceUpgrade.Subscribe(this, &CollectStackInputController::UpdatePrice);
}

void CollectStackInputController::OnDestroy() {
    // The price event is static and outlives this counter, so the subscription has to be removed
    // by hand.
    ProductionUpgradeable::collectablePriceUpgrade.Unsubscribe(this,
                                                               &CollectStackInputController::UpdatePrice);
}

void CollectStackInputController::Start() {
    SetStartMask();
}

// The kind follows getStack, the pile that feeds the counter. UpdateMasks changes what is sold
// simply by pointing getStack at another pile.
Game::CollectableType CollectStackInputController::SoldKind() const {
    const Stack::StackBase* from = getStack.Get();
    return from ? from->collectableType : Game::CollectableType::Mask1;
}

void CollectStackInputController::SetStartMask() {
    // Once UpdateMasks has moved the counter on to a later step, the starting kind must not
    // overwrite it.
    if (_index > 0) return;
    if (Stack::StackBase* pile = sendStack.Get()) pile->SetStackType(SoldKind());
    ReplaceShowcase();
    SetPrice(static_cast<float>(sellPriceData ? sellPriceData->Price(SoldKind()) : 0));
}

void CollectStackInputController::UpdateMasks(ProductionLine::ProductionLineUpgrade* step) {
    // The place of the step in productionLineUpgrades ranks it. With _index at 2, a step at
    // position 1 is ignored, so steps that finish out of order cannot take the counter back to an
    // earlier product. The null check is needed as well, because a null step would match an empty
    // list entry.
    int position = -1;
    for (int i = 0; i < static_cast<int>(productionLineUpgrades.size()); ++i)
        if (productionLineUpgrades[i].Get() == step) position = i;
    if (position < _index || !step) return;
    _index = position;
    // The source pile has to change first: the pile type, the showcase and the price below all
    // read SoldKind, which looks at getStack.
    if (ProductionLine::ProductionLineBase* next = step->otherProductionLineBase.Get())
        getStack = next->outputStack;
    if (Stack::StackBase* pile = sendStack.Get()) pile->AddStackType(SoldKind());
    ReplaceShowcase();
    SetPrice(static_cast<float>(sellPriceData ? sellPriceData->Price(SoldKind()) : 0));
}

void CollectStackInputController::UpdatePrice(CollectableType type, int bonus) {
    // The event goes to every counter, and those selling another kind ignore it. The bonus is the
    // new total, so it is added to the base price and not to the price shown: base 12 with bonus 3
    // gives 15, and a later bonus of 5 gives 17.
    if (type != SoldKind()) return;
    SetPrice(static_cast<float>(bonus + (sellPriceData ? sellPriceData->Price(type) : 0)));
}

void CollectStackInputController::SetPrice(float value) {
    // The salesman orders the counters by this value, so it is kept even when there is no price
    // tag.
    currentPrice = value;
    if (Game::PriceTag* tag = priceTag.Get()) tag->SetPrice(value);
}

void CollectStackInputController::ReplaceShowcase() {
    Stack::CollectableManager* manager = Stack::CollectableManager::Instance;
    Engine::GameObject* old = showcaseItem.Get();
    Stack::Collectable* item = manager ? manager->GetCollectable(SoldKind()) : nullptr;
    // When no new item can be had, the old showcase stays in place.
    if (!item) return;
    item->DisableCollider();
    if (old) {
        Engine::Transform* t = item->transform;
        // The new item takes over the old one's parent, place, size and tilt, but not its turn
        // about y. The parent comes first because the scale and angles set afterwards are relative
        // to it. The old object is destroyed only once everything has been read from it.
        t->SetParent(old->transform->Parent(), true);
        t->SetPosition(old->transform->Position());
        t->SetLocalScale(old->transform->LocalScale());
        glm::vec3 euler = old->transform->LocalEulerAngles();
        euler.y = 0.0f;
        t->SetLocalEulerAngles(euler);
        GetWorld().Destroy(old);
    }
    showcaseItem = item->gameObject;
}

// ---------------------------------------------------------------- CustomerStack

Engine::Transform* CustomerStack::GetCustomerPosition() {
    // Moves the shared helper to the first free place, counted from the head along its forward
    // direction: with three customers and a distance of 1.5, that is 4.5 from the head. The result
    // holds only until the helper is moved again, so the caller must use it at once. It must also
    // be asked for before the new customer joins, since the size of the queue sets the place.
    Engine::Transform* head = stackPoint.Get();
    Engine::Transform* helper = stackHelper.Get();
    if (!head || !helper) return helper;
    helper->SetPosition(head->Position() +
                        head->Forward() * customersDistance * static_cast<float>(customers.size()));
    return helper;
}

void CustomerStack::AddCustomerToStack(Customer* customer) {
    customers.emplace_back(customer);
}

bool CustomerStack::IsFirstCustomerReady() const {
    // A customer who is still walking in, or no longer exists, counts as not ready.
    const Customer* first = customers.empty() ? nullptr : customers.front().Get();
    return first && first->isWaitSalesman;
}

// Takes the head of the queue out and closes the queue by clearing isReady. The others move up 2 s
// later, and ReOrderCustomers opens the queue again 1 s after that, so the next customer can be
// served about 3 s after this call at the earliest.
Customer* CustomerStack::GetFirstCustomer() {
    if (customers.empty()) return nullptr;
    Customer* first = customers.front().Get();
    customers.erase(customers.begin());
    isReady = false;
    Engine::Ref<CustomerStack> self(this);
    Engine::DOVirtual::DelayedCall(
        2.0f,
        [self] {
            if (CustomerStack* queue = self.Get()) queue->ReOrderCustomers();
        },
        this, true);
    return first;
}

void CustomerStack::ReOrderCustomers() {
    Engine::Transform* head = stackPoint.Get();
    Engine::Transform* helper = stackHelper.Get();
    for (size_t i = 0; head && helper && i < customers.size(); ++i) {
        // One helper serves all places in turn. This works because Move passes its position to the
        // agent at once, before the next pass shifts it. Index 0 stands exactly at the head.
        helper->SetPosition(head->Position() + head->Forward() * customersDistance * static_cast<float>(i));
        if (Customer* c = customers[i].Get()) c->Move(helper, nullptr);
    }
    Engine::Ref<CustomerStack> self(this);
    // The queue opens after a fixed second, whether or not the walks have ended; whether the first
    // customer has arrived is a separate test, IsFirstCustomerReady.
    Engine::DOVirtual::DelayedCall(
        1.0f,
        [self] {
            if (CustomerStack* queue = self.Get()) queue->isReady = true;
        },
        this, true);
}

// ---------------------------------------------------------------- CustomerPool

Customer* CustomerPool::GetObjectFromPool(Engine::Transform* parent) {
    // A template is drawn only when no customer is idle. The random index relies on Range leaving
    // out its upper bound, as the list size itself would be past the end.
    if (IdleCount() == 0 && !poolObjects.empty()) {
        // A new customer: a copy of a random template, with that template's scale.
        poolObject = poolObjects[static_cast<size_t>(
            GetWorld().random.Range(0, static_cast<int>(poolObjects.size())))];
        if (Customer* model = poolObject.Get()) scale = model->transform->LocalScale();
    }
    Customer* customer = Take(true);
    if (customer) customer->transform->SetParent(parent, true);
    return customer;
}

// ---------------------------------------------------------------- CustomerSpawner

void CustomerSpawner::Start() {
    // The first customer comes at once, from a spawn point of its own, without waiting for the
    // interval.
    Spawn(earySpawnPosition.Get(), customerStacks.empty() ? nullptr : customerStacks.front().Get());
}

void CustomerSpawner::Update() {
    _time -= Engine::Time::DeltaTime();
    if (_time > 0.0f) return;
    // The timer restarts whether or not anyone was spawned, so a turn that falls on a full queue
    // is lost until the next interval.
    CheckStacks();
    SetTime();
}

void CustomerSpawner::SetTime() {
    _time = GetWorld().random.Range(customerSpawnInterval.x, customerSpawnInterval.y);
}

void CustomerSpawner::CheckStacks() {
    if (customerStacks.empty()) return;
    // Keeps the index valid if the list has become shorter since the last turn.
    _stackIndex %= static_cast<int>(customerStacks.size());
    CustomerStack* queue = customerStacks[static_cast<size_t>(_stackIndex)].Get();
    // The queues take turns, one per interval, and the index moves on before the queue is checked.
    // With two queues and the first one full, nobody comes this time and the second queue gets the
    // next turn.
    _stackIndex = (_stackIndex + 1) % static_cast<int>(customerStacks.size());
    if (!queue || queue->IsFull()) return;
    Spawn(defaultSpawnPosition.Get(), queue);
}

void CustomerSpawner::Spawn(Engine::Transform* at, CustomerStack* queue) {
    CustomerPool* pool = customerPool.Get();
    if (!pool || !queue) return;
    Customer* customer = pool->GetObjectFromPool(transform);
    if (!customer) return;
    const glm::vec3 position = at ? at->Position() : transform->Position();
    // The customer must be in place before StartCustomer, which records the current position as
    // the spot to leave towards. The agent is warped as well, so that it does not go on from
    // wherever the customer last stood.
    customer->transform->SetPosition(position);
    if (NavmeshMover* mover = customer->navmeshMover.Get())
        if (Engine::NavMeshAgent* agent = mover->navMeshAgent.Get()) agent->Warp(position);
    customer->customerPool = pool;
    customer->StartCustomer(queue);
}

// ---------------------------------------------------------------- Customer

void Customer::Start() {
    // Runs its setup once, however often it is called.
    if (_started) return;
    _started = true;
    if (Engine::Transform* anchor = stack.Get(); anchor && stackTarget) {
        // The item anchor is hung on stackTarget with a fixed offset and tilt, so bought items
        // follow that transform as the customer moves.
        anchor->SetParent(stackTarget.Get(), false);
        anchor->SetLocalPosition({0.0f, 0.13f, 0.2f});
        anchor->SetLocalEulerAngles({-90.0f, 0.0f, 180.0f});
    }
    startPos = transform->Position();
}

void Customer::StartCustomer(CustomerStack* queue) {
    // A customer taken from the pool again leaves towards where it appeared this time.
    startPos = transform->Position();
    // A customer from the pool must not look ready to the salesman before it has arrived.
    isWaitSalesman = false;
    customerStack = queue;
    GotoStack();
}

void Customer::GotoStack() {
    CustomerStack* queue = customerStack.Get();
    NavmeshMover* mover = navmeshMover.Get();
    if (!queue || !mover) return;
    // The place is fetched before joining; the other way round, the customer would count itself
    // and leave a gap in front. Joining at the start of the walk reserves the place, so a customer
    // spawned meanwhile lines up behind.
    Engine::Transform* place = queue->GetCustomerPosition();
    queue->AddCustomerToStack(this);
    if (Game::CustomerAnimationController* anim = customerAnimationController.Get()) {
        anim->ResetIdle();
        anim->AnimateWalk();
    }
    Engine::Ref<Customer> self(this);
    mover->StartMove(place, [self] {
        if (Customer* c = self.Get()) {
            // Set on arrival only. Until then IsFirstCustomerReady stays false, even when this
            // customer is at the head of the queue.
            c->isWaitSalesman = true;
            if (Game::CustomerAnimationController* anim = c->customerAnimationController.Get())
                anim->AnimateIdle();
        }
    });
}

// Used for moving up in the queue. It leaves isWaitSalesman alone, so a customer who was already
// waiting stays ready during the short walk.
void Customer::Move(Engine::Transform* place, std::function<void()> callback) {
    NavmeshMover* mover = navmeshMover.Get();
    if (!mover) return;
    if (Game::CustomerAnimationController* anim = customerAnimationController.Get()) anim->AnimateWalk();
    Engine::Ref<Customer> self(this);
    mover->StartMove(place, [self, callback] {
        if (callback) callback();
        if (Customer* c = self.Get())
            if (Game::CustomerAnimationController* anim = c->customerAnimationController.Get())
                anim->AnimateIdle();
    });
}

void Customer::GetItem(Stack::Collectable* item) {
    if (!item) return;
    // Remembered so that GoToBase can hand the item back at the end of the visit.
    mask = item;
    // Without an anchor the item goes to the customer's own origin.
    Engine::Transform* anchor = stack.Get() ? stack.Get() : transform;
    Engine::Transform* t = item->transform;
    t->SetParent(anchor, true);
    Engine::DOScale(t, glm::vec3(0.7f), 0.5f);
    Engine::DOLocalRotate(t, glm::vec3(0.0f), 0.5f);
    Engine::Ref<Customer> self(this);
    // The three tweens take the same 0.5 s, and only this one carries on the sequence. The
    // customer is happy for 1 s and then leaves, about 1.5 s after the handover, which is before
    // the queue moves up at 2 s.
    Engine::DOLocalMove(t, glm::vec3(0.0f), 0.5f).OnComplete([self] {
        Customer* c = self.Get();
        if (!c) return;
        if (Game::CustomerAnimationController* anim = c->customerAnimationController.Get())
            anim->AnimateHappy();
        Engine::DOVirtual::DelayedCall(
            1.0f,
            [self] {
                if (Customer* cc = self.Get()) cc->GoToBase();
            },
            c);
    });
}

void Customer::GoToBase() {
    NavmeshMover* mover = navmeshMover.Get();
    if (!mover) return;
    if (Game::CustomerAnimationController* anim = customerAnimationController.Get()) anim->AnimateWalk();
    Engine::Ref<Customer> self(this);
    // The customer leaves towards the position recorded by StartCustomer.
    mover->StartMove(startPos, [self] {
        Customer* c = self.Get();
        if (!c) return;
        // The item goes back to the manager before the customer goes back to the pool, because it
        // is still attached to the customer. The fields are cleared before SendToPool so that the
        // next visit does not begin with old values.
        if (Stack::Collectable* bought = c->mask.Get())
            if (Stack::CollectableManager* manager = Stack::CollectableManager::Instance)
                manager->SendCollectable(bought);
        c->mask = nullptr;
        c->isWaitSalesman = false;
        if (CustomerPool* pool = c->customerPool.Get()) pool->SendToPool(c, true);
    });
}

// ---------------------------------------------------------------- SalesmanController

const char* ToString(SalesmanState state) {
    // There is no default case, so a compiler can warn when a new state has no name here; a value
    // outside the enum falls through to the last return.
    switch (state) {
        case SalesmanState::None:
            return "None";
        case SalesmanState::WaitCustomer:
            return "WaitCustomer";
        case SalesmanState::ProcessReceipt:
            return "ProcessReceipt";
        case SalesmanState::WaitForProduct:
            return "WaitForProduct";
        case SalesmanState::MoveToStack:
            return "MoveToStack";
        case SalesmanState::MoveToCustomer:
            return "MoveToCustomer";
        case SalesmanState::Selling:
            return "Selling";
    }
    return "None";
}

void SalesmanController::Start() {
    // Prices change with the price upgrades; the counters are ordered again after each.
    ProductionUpgradeable::collectablePriceUpgrade.Subscribe(
        [this](Game::CollectableType, int) { SortStacks(); }, this);
    // The salesman sorts his own copy, and the list of the area keeps its order.
    if (CustomerArea* area = customerArea.Get()) sellStacks = area->sellStacks;
    SortStacks();
    GotoSellPoint();
}

void SalesmanController::OnDestroy() {
    // The subscription was made with a lambda, which cannot be named again, so it is removed by
    // its owner.
    ProductionUpgradeable::collectablePriceUpgrade.UnsubscribeAll(this);
}

void SalesmanController::SortStacks() {
    Engine::Ref<SalesmanController> self(this);
    // Waits about a frame because the counters set currentPrice in their own Start and in their
    // own handlers of the same event. Sorting at once could still read old prices.
    Engine::DOVirtual::DelayedCall(
        Engine::Time::UnscaledDeltaTime(),
        [self] {
            SalesmanController* s = self.Get();
            if (!s) return;
            // Highest price first, with empty entries counted as 0. The sort is stable, so
            // counters with equal prices keep their order: 12, 20, 12 becomes 20, 12, 12 with the
            // first 12 still ahead. GoToStack searches in this order and so sells the dearest
            // stocked product first.
            std::stable_sort(s->sellStacks.begin(), s->sellStacks.end(), [](const auto& a, const auto& b) {
                const float pa = a ? a->currentPrice : 0.0f, pb = b ? b->currentPrice : 0.0f;
                return pa > pb;
            });
        },
        this, true);
}

void SalesmanController::GotoSellPoint() {
    // This is the walk without an item, made once from Start. It ends in WaitCustomer, whereas the
    // walk begun in GetCollectable uses the same state but ends in SellItem.
    _salesmanState = SalesmanState::MoveToCustomer;
    if (NavmeshMover* mover = navmeshMover.Get()) {
        Engine::Ref<SalesmanController> self(this);
        mover->StartMove(sellPoint.Get(), [self] {
            if (SalesmanController* s = self.Get()) s->OnGotoSellPoint();
        });
    }
    OnMoveSpeedChanged.Raise(1.0f);
}

void SalesmanController::OnGotoSellPoint() {
    _salesmanState = SalesmanState::WaitCustomer;
    OnMoveSpeedChanged.Raise(0.0f);
}

void SalesmanController::Update() {
    // Only these two states are polled; the others move on through walk, tween and timer
    // callbacks. While waiting for a product, the counters are searched again every frame, and the
    // customer stays at the head of the queue.
    if (_salesmanState == SalesmanState::WaitForProduct) {
        GoToStack();
    } else if (_salesmanState == SalesmanState::WaitCustomer) {
        CustomerStack* queue = customerStack.Get();
        // isReady keeps the salesman from serving while the queue is moving up, and the last test
        // makes sure that the customer has arrived.
        if (queue && queue->HasCustomer() && queue->isReady && queue->IsFirstCustomerReady()) GetReceipt();
    }
}

void SalesmanController::GetReceipt() {
    // Leaving WaitCustomer at once keeps the next Update from starting a second receipt for the
    // same customer.
    _salesmanState = SalesmanState::ProcessReceipt;
    OnMoveSpeedChanged.Raise(0.0f);
    Engine::Ref<SalesmanController> self(this);
    // The tween changes nothing and serves as a 0.2 s timer.
    Engine::DOVirtual::Float(
        0.0f, 1.0f, 0.2f, [](float) {}, this)
        .OnComplete([self] {
            if (SalesmanController* s = self.Get()) s->GoToStack();
        });
}

void SalesmanController::GoToStack() {
    for (const auto& counter : sellStacks) {
        CollectStackInputController* c = counter.Get();
        Stack::StackBase* pile = c ? c->sendStack.Get() : nullptr;
        // Takes the first stocked counter in price order and passes over empty ones.
        if (!pile || pile->stackCount <= 0) continue;
        _salesmanState = SalesmanState::MoveToStack;
        // The item is reserved before the walk and fetched on arrival with
        // RemoveReservedCollectable. The two calls belong together, so a change that drops the
        // walk in between has to deal with the reservation.
        pile->ReserveCollectable();
        _selectedStack = pile;
        if (NavmeshMover* mover = navmeshMover.Get()) {
            Engine::Ref<SalesmanController> self(this);
            mover->StartMove(pile->GetPoint(), [self] {
                if (SalesmanController* s = self.Get()) s->GetCollectable();
            });
        }
        OnMoveSpeedChanged.Raise(1.0f);
        return;
    }
    // Nothing is in stock; Update tries again next frame.
    _salesmanState = SalesmanState::WaitForProduct;
}

void SalesmanController::GetCollectable() {
    Stack::StackBase* pile = _selectedStack.Get();
    Stack::PlayerStack* carried = salesManStack.Get();
    // When the pile has nothing to give, the salesman walks back empty-handed and SellItem sends
    // him to wait again.
    if (pile && carried)
        if (Stack::Collectable* item = pile->RemoveReservedCollectable()) carried->AddCollectable(item);
    OnMoveSpeedChanged.Raise(0.0f);
    Engine::Ref<SalesmanController> self(this);
    // The state stays MoveToStack during this pause, so Update does nothing until the way back
    // begins.
    Engine::DOVirtual::DelayedCall(
        0.2f,
        [self] {
            SalesmanController* s = self.Get();
            if (!s) return;
            s->_salesmanState = SalesmanState::MoveToCustomer;
            if (NavmeshMover* mover = s->navmeshMover.Get())
                mover->StartMove(s->sellPoint.Get(), [self] {
                    if (SalesmanController* ss = self.Get()) ss->SellItem();
                });
            s->OnMoveSpeedChanged.Raise(1.0f);
        },
        this, true);
}

void SalesmanController::SellItem() {
    _salesmanState = SalesmanState::Selling;
    Stack::PlayerStack* carried = salesManStack.Get();
    Stack::Collectable* item = carried ? carried->RemoveLast() : nullptr;
    CustomerStack* queue = customerStack.Get();
    Customer* customer = queue ? queue->GetFirstCustomer() : nullptr;
    if (!item) {
        // Nothing came from the counter (it was emptied meanwhile): wait for the next customer.
        _salesmanState = SalesmanState::WaitCustomer;
        return;
    }
    // The kind is read before the item is given away, since it is paid for 0.2 s later, when the
    // item is no longer the salesman's to use.
    const Game::CollectableType kind = item->collectableType;
    // If the customer is gone, the item returns to the manager, but the sale is still paid below.
    if (customer)
        customer->GetItem(item);
    else if (Stack::CollectableManager* manager = Stack::CollectableManager::Instance)
        manager->SendCollectable(item);
    OnMoveSpeedChanged.Raise(0.0f);
    Engine::Ref<SalesmanController> self(this);
    Engine::DOVirtual::Float(
        0.0f, 1.0f, 0.2f, [](float) {}, this)
        .OnComplete([self, kind] {
            if (SalesmanController* s = self.Get()) s->GetMoneyForItem(kind);
        });
}

void SalesmanController::GetMoneyForItem(Game::CollectableType type) {
    ++_sold;
    // Pays straight through GetMoney, because the item has gone to the customer and does not fly
    // onto the sell area. The sale is counted even when no area is set.
    if (Stack::SellArea* area = sellArea.Get()) area->GetMoney(type);
    Engine::Ref<SalesmanController> self(this);
    // The salesman is free about 0.4 s after the handover, while the queue opens again only after
    // about 3 s, so with a line of customers the queue sets the pace.
    Engine::DOVirtual::DelayedCall(
        0.2f,
        [self] {
            if (SalesmanController* s = self.Get()) s->_salesmanState = SalesmanState::WaitCustomer;
        },
        this, true);
}

// ---------------------------------------------------------------- SalesmanAnimationController

void SalesmanAnimationController::Awake() {
    // Speed and load come from different objects: the controller reports when he walks or stops,
    // and the carried stack reports its count. Either one may be missing without affecting the
    // other.
    if (SalesmanController* salesman = playerController.Get())
        salesman->OnMoveSpeedChanged.Subscribe(this, &SalesmanAnimationController::OnMoveSpeed);
    if (Stack::PlayerStack* stack = playerStack.Get())
        stack->stackCountChanged.Subscribe(this, &SalesmanAnimationController::OnCount);
}

void SalesmanAnimationController::OnMoveSpeed(float speed) {
    ShowWalkerSpeed(animator.Get(), speed);
}

void SalesmanAnimationController::OnCount(int count) {
    ShowWalkerCarrying(animator.Get(), count);
}

}  // namespace ArcadeIdle::Scripts
