#pragma once
// The bonus items' parts outside the factory file: the offer panels (one per kind) and the
// remaining-time indicator in the arcade HUD, the checks of the factory's spawner, the status the
// console's `arcade` command shows, and the console command `bonus`:
//   bonus spawn KIND   spawns an item of KIND (Glove, Skate, Money, Carrier) at its spot now, within the
//                      spawner's limits
//   bonus              the live items and the running bonuses

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {
class GameObject;
class Transform;
class World;
}  // namespace Engine

namespace ArcadeIdle::Scripts::BonusItems {

class BonusItemPanel;
class BonusItemRemainingTimePanelController;

/// What BuildBonusHud made.
struct BonusHudObjects {
    std::vector<BonusItemPanel*> panels;
    BonusItemRemainingTimePanelController* remainingTime = nullptr;
};

/// Builds the offer panels and the remaining-time indicator under the arcade HUD `hud`, with the offers
/// of OffersSource (problems logged).
BonusHudObjects BuildBonusHud(Engine::World& world, Engine::Transform* hud);
/// Registers the console command `bonus`.
void RegisterBonusCommand(Engine::World& world);

/// {"items": [{"kind", "position", "secondsLeft"}], "active": [{"kind", "secondsLeft"}],
///  "nextAttempt"}: the live items (positions local to the factory), the running timed bonuses and the
/// seconds to the spawner's next attempt.
nlohmann::json BonusStatus(const Engine::GameObject& factory);

/// The problems of the factory's bonus spawner: a bad interval, a kind without a loadable template or
/// a spot. One line each, "<file>: object '<path>': <what>".
std::vector<std::string> CheckBonusSpawner(const Engine::GameObject& factory, std::string_view file,
                                           std::string_view prefix);

}  // namespace ArcadeIdle::Scripts::BonusItems
