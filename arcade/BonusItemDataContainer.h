#pragma once
// The payload of the bus event ActivateBonus: what an arcade bonus gives and for how long.

#include <memory>

#include "game/GameTypes.h"

namespace Engine {
class Texture;
}

namespace Game {

struct BonusItemDataContainer {
    /// The bonus's icon (may be empty).
    std::shared_ptr<Engine::Texture> icon;
    /// What the bonus gives: extra pile capacity (glove), a speed factor (skate), an amount of money.
    float amount = 0.0f;
    /// Seconds the bonus lasts; 0 = no end.
    float duration = 0.0f;
};

}  // namespace Game
