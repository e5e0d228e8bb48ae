#pragma once
// What the factory is doing, as JSON: the console's `arcade` command and the autoplay bot's visit lines
// read it. Positions are local to the factory; objects are named by their path in the factory.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Engine {
class GameObject;
}

namespace ArcadeIdle {

/// The factory under the arcade scene controller of the running World, or null.
Engine::GameObject* FindFactory();

/// {"Press/InputPile": {"count": 2, "kinds": {"Sample": 2}}, ...} for every pile.
nlohmann::json PileStatus(const Engine::GameObject& factory);

/// {"unlockIndex", "unlockCount", "openUnlock", "openPrice", "sold", "earned", "spent", "arcadeMoney"}:
/// the unlock order's progress, the open unlock and its remaining price ("" and 0 once all are open),
/// items sold, arcade money collected and paid into unlocks since the scene was created, and the
/// balance.
nlohmann::json EarningStatus(const Engine::GameObject& factory);

/// {"open", "queue", "customers", "salesman", "salesmanSold", "counters"}: whether the shop stands,
/// customers waiting in the queues and walking about, the salesman's state and sales, and each
/// counter's stock and price.
nlohmann::json ShopStatus(const Engine::GameObject& factory);

/// {"visit", "piles", "machines", "carriers", "player", "earning", "shop"}: the whole status.
nlohmann::json FactoryStatus(const Engine::GameObject& factory);

/// Products made by every machine of the factory since the scene was created.
int ProducedTotal(const Engine::GameObject& factory);

}  // namespace ArcadeIdle
