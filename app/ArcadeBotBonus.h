#pragma once
// The autoplay bot's part with the factory's bonus items. When a rewarded ad is ready and an item is in
// the world, the bot walks to the nearest one and stops on it; the offer that opens is accepted through
// its panel's accept button when an ad is ready, or refused through its refuse button when none is. While
// an offer is open or its ad plays the bot stands still. Bonuses whose reward arrived are counted per
// kind for the visit line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/GameTypes.h"

namespace Engine {
class Console;
class World;
}  // namespace Engine

namespace ArcadeIdle::Scripts::BonusItems {
class BonusItemBase;
class BonusItemPanel;
class BonusSpawner;
}  // namespace ArcadeIdle::Scripts::BonusItems

namespace App {

class ArcadeBotBonus {
public:
    /// What the bot does this frame for the bonus items.
    struct Decision {
        /// True: stand still (an offer is open or its ad plays).
        bool wait = false;
        /// Where to walk (an item's pad), when set.
        std::optional<glm::vec3> goal;
    };

    ArcadeBotBonus(Engine::World& world, Engine::Console& console);
    ~ArcadeBotBonus();
    ArcadeBotBonus(const ArcadeBotBonus&) = delete;
    ArcadeBotBonus& operator=(const ArcadeBotBonus&) = delete;

    /// A visit begins: the counts start from zero.
    void Begin();
    /// This frame's decision; nothing to do when neither field is set.
    Decision Decide();
    /// {"Glove": n, ...}: the bonuses granted during the visit, by kind.
    nlohmann::json Taken() const { return _taken; }

private:
    void Count(Game::BonusItemType type);
    /// Finds the offer panels and the spawner once (scene scans), then keeps them while they exist.
    void FindParts();

    Engine::World& _world;
    Engine::Console& _console;
    uint64_t _token = 0;  // the ActivateBonus subscription
    Engine::Ref<ArcadeIdle::Scripts::BonusItems::BonusItemBase> _target;
    std::vector<Engine::Ref<ArcadeIdle::Scripts::BonusItems::BonusItemPanel>> _panels;
    Engine::Ref<ArcadeIdle::Scripts::BonusItems::BonusSpawner> _spawner;
    nlohmann::json _taken = nlohmann::json::object();
};

}  // namespace App
