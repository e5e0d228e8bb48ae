/*
 * Takes a snapshot of a factory as JSON by walking its components and reading their counters at
 * the moment of the call; nothing here is cached. FactoryStatus assembles the whole report: it
 * builds the visit, machine, carrier and player sections itself and calls the smaller status
 * functions for the rest, which can also be used alone. Most values come from below the given
 * factory, but the player comes from a static handler, the money balance from the currency save,
 * and the visit from a controller found through the factory's parents.
 */
#include "arcade/production/FactoryStatus.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "arcade/ArcadeGameManager.h"
#include "arcade/ArcadeSceneController.h"
#include "arcade/ArcadeSceneObjects.h"
#include "arcade/Collectable.h"
#include "arcade/PlayerController.h"
#include "arcade/PlayerReferenceHandler.h"
#include "arcade/PlayerStack.h"
#include "arcade/production/Carrier.h"
#include "arcade/production/ProductionLineBase.h"
#include "arcade/sales/SellArea.h"
#include "arcade/sales/Shop.h"
#include "arcade/stacks/StackBase.h"
#include "arcade/unlocks/ArcadeMoney.h"
#include "arcade/unlocks/UnlockItem.h"
#include "arcade/unlocks/UnlockManager.h"
#include "arcade/upgrades/UpgradeStatus.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "meta/CurrencySaveController.h"

namespace ArcadeIdle {

namespace {

// Here the factory's own path is cut as well, so "Root/Factory/Press/InputPile" becomes
// "Press/InputPile". The factory object itself lacks the trailing slash and keeps its full path.
// The results serve as JSON keys, so objects of one section need distinct paths, or the later
// entry replaces the earlier.
std::string RelativePath(const Engine::GameObject& factory, const Engine::GameObject& go) {
    const std::string base = factory.Path() + "/", path = go.Path();
    return path.rfind(base, 0) == 0 ? path.substr(base.size()) : path;
}

nlohmann::json Local(const Engine::GameObject& factory, const glm::vec3& world) {
    const glm::vec3 p = factory.transform->InverseTransformPoint(world);
    // Widening to double before rounding keeps the printed text short: 1.234567 becomes 123.4567,
    // then 123, then 1.23, without the long tail a rounded float would show.
    auto r = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    return nlohmann::json::array({r(p.x), r(p.y), r(p.z)});
}

}  // namespace

// Each lookup depends on the one before, so a missing World, controller or factory child ends in
// null; callers must test for it.
Engine::GameObject* FindFactory() {
    Engine::World* world = Engine::World::Current();
    auto* controller = world ? world->FindObjectOfType<Scripts::ArcadeSceneController>(true) : nullptr;
    Engine::Transform* factory = controller ? controller->transform->Find(FactoryName) : nullptr;
    return factory ? factory->gameObject : nullptr;
}

nlohmann::json PileStatus(const Engine::GameObject& factory) {
    nlohmann::json piles = nlohmann::json::object();
    for (auto* pile : factory.GetComponentsInChildren<Scripts::Stack::StackBase>(true)) {
        nlohmann::json kinds = nlohmann::json::object();
        // Empty places are skipped here but still included in "count", so the kinds can add up to
        // less than the count.
        for (int i = 0; i < pile->GetCount(); ++i)
            if (const auto* item = pile->Get(i)) {
                const std::string kind(Game::ToString(item->collectableType));
                // A kind seen for the first time starts from 0: Sample, Sample2, Sample gives
                // Sample 2 and Sample2 1.
                kinds[kind] = kinds.value(kind, 0) + 1;
            }
        piles[RelativePath(factory, *pile->gameObject)] = {{"count", pile->GetCount()}, {"kinds", kinds}};
    }
    return piles;
}

// Raw-material sources are left out, since FreeCollectableProducer is not a ProductionLineBase and
// keeps its own count. An item worked on by two machines in turn adds one at each.
int ProducedTotal(const Engine::GameObject& factory) {
    int total = 0;
    for (auto* machine : factory.GetComponentsInChildren<Scripts::ProductionLine::ProductionLineBase>(true))
        total += machine->ProducedCount();
    return total;
}

nlohmann::json EarningStatus(const Engine::GameObject& factory) {
    using namespace Scripts;
    // Looked up on the factory object itself, not below it. Without a manager the unlock fields
    // fall back to 0 and an empty name, so the keys are present either way.
    const auto* order = factory.GetComponent<UnlockSystem::UnlockManager>();
    const UnlockSystem::UnlockItem* open = order ? order->OpenItem() : nullptr;
    int sold = 0;
    for (const auto* area : factory.GetComponentsInChildren<Stack::SellArea>(true))
        sold += area->SoldCount();
    // Earned and spent are the controller's own running totals, whereas the balance is read from
    // the currency save; the balance therefore need not equal earned minus spent.
    const auto* money = factory.GetComponent<Money::ArcadeMoneyController>();
    return {{"unlockIndex", order ? order->UnlockIndex() : 0},
            {"unlockCount", order ? static_cast<int>(order->unlockItems.size()) : 0},
            {"openUnlock", open ? open->gameObject->Name() : std::string()},
            {"openPrice", open ? open->unlockPrice : 0},
            {"sold", sold},
            {"earned", money ? money->Earned() : 0},
            {"spent", money ? money->Spent() : 0},
            {"arcadeMoney",
             std::round(static_cast<double>(Casual::Scripts::CurrencySaveController::GetCurrentAmount(
                 Game::CurrencyType::ArcadeMoney)))}};
}

nlohmann::json ShopStatus(const Engine::GameObject& factory) {
    using namespace Scripts;
    int queued = 0, customers = 0;
    for (const auto* queue : factory.GetComponentsInChildren<CustomerStack>())
        queued += static_cast<int>(queue->customers.size());
    customers = static_cast<int>(factory.GetComponentsInChildren<Customer>().size());
    nlohmann::json counters = nlohmann::json::object();
    for (const auto* counter : factory.GetComponentsInChildren<CollectStackInputController>()) {
        // A counter with no pile assigned still gets an entry, with a count of 0.
        const auto* pile = counter->sendStack.Get();
        counters[RelativePath(factory, *counter->gameObject)] = {{"count", pile ? pile->GetCount() : 0},
                                                                 {"price", counter->currentPrice}};
    }
    // Finding a salesman is what "open" means here; without one, his state reads "None" and his
    // sales 0.
    const auto* salesman = factory.GetComponentInChildren<SalesmanController>();
    return {{"open", salesman != nullptr},
            {"queue", queued},
            {"customers", customers},
            {"salesman", salesman ? ToString(salesman->_salesmanState) : "None"},
            {"salesmanSold", salesman ? salesman->Sold() : 0},
            {"counters", counters}};
}

nlohmann::json FactoryStatus(const Engine::GameObject& factory) {
    nlohmann::json status;
    const auto* controller = factory.GetComponentInParent<Scripts::ArcadeSceneController>();
    // StartTime is read only during an active visit; otherwise the seconds are a plain 0.0. An
    // active visit of 12.3456 s is reported as 12.35.
    const bool active = controller && controller->IsActive();
    status["visit"] = {{"active", active},
                       {"seconds", active ? std::round(static_cast<double>(Engine::Time::TimeSinceStart() -
                                                                           controller->StartTime()) *
                                                       100.0) /
                                                100.0
                                          : 0.0}};
    status["piles"] = PileStatus(factory);
    nlohmann::json machines = nlohmann::json::object();
    for (auto* m : factory.GetComponentsInChildren<Scripts::ProductionLine::ProductionLineBase>(true)) {
        // Worker and player are independent, so all four combinations get a name, including
        // "worker+player" when both are at the machine.
        const char* runBy = m->HasWorker() ? (m->HasPlayer() ? "worker+player" : "worker")
                                           : (m->HasPlayer() ? "player" : "nobody");
        machines[RelativePath(factory, *m->gameObject)] = {
            {"state", m->StateName()},
            {"runBy", runBy},
            {"percent", std::round(static_cast<double>(m->Percent()) * 100.0) / 100.0},
            {"input", std::string(Game::ToString(m->data.input))},
            {"output", std::string(Game::ToString(m->data.output))},
            {"produced", m->ProducedCount()}};
    }
    status["machines"] = machines;
    nlohmann::json carriers = nlohmann::json::object();
    for (auto* c : factory.GetComponentsInChildren<Scripts::Carrier>(true)) {
        // The pile it walks to (or waits at).
        const Scripts::Stack::StackBase* target =
            c->carrierState == Scripts::Carrier::CarrierState::GotoOutput ? c->outputStack.Get()
                                                                          : c->inputStack.Get();
        const auto* carried = c->carrierStack.Get();
        carriers[RelativePath(factory, *c->gameObject)] = {
            {"active", c->gameObject->ActiveInHierarchy()},
            {"state", c->StateName()},
            {"position", Local(factory, c->transform->Position())},
            {"target", target ? RelativePath(factory, *target->gameObject) : std::string()},
            {"carrying", carried ? carried->GetCount() : 0},
            {"deliveries", c->Deliveries()}};
    }
    status["carriers"] = carriers;
    // Starts as JSON null and becomes an object only if a handler is registered, so readers find
    // the "player" key in both cases and must accept null.
    nlohmann::json player = nullptr;
    if (auto* handler = Scripts::Managers::ArcadeGameManager::playerReferenceHandler) {
        // One entry per carried item in pile order, unlike the per-kind totals of the factory's
        // piles. Starting from an explicit array makes empty hands show as [] and not null.
        nlohmann::json kinds = nlohmann::json::array();
        const auto* stack = handler->playerStack.Get();
        // The pile is tested in the loop condition because the handler may have none assigned; the
        // list then stays empty and the capacity is 0.
        for (int i = 0; stack && i < stack->GetCount(); ++i)
            if (const auto* item = stack->Get(i))
                kinds.push_back(std::string(Game::ToString(item->collectableType)));
        player = {{"position", Local(factory, handler->transform->Position())},
                  {"carried", kinds},
                  {"capacity", stack ? stack->Capacity() : 0},
                  {"speed", handler->playerController.Get()
                                ? std::round(handler->playerController.Get()->CurrentSpeed() * 100.0) / 100.0
                                : 0.0}};
    }
    status["player"] = player;
    status["earning"] = EarningStatus(factory);
    status["shop"] = ShopStatus(factory);
    status["upgrades"] = UpgradeStatus(factory);
    return status;
}

}  // namespace ArcadeIdle
