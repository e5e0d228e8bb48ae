#pragma once
// Pays what a chest claimed in the shop holds: a silver chest `silverChestGold` gold, a gold chest
// `goldChestGems` gems, with icons flying from the chest's item when it is known.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Daily {

class ShopChestRewards : public Engine::Component {
public:
    /// Icons that fly for a chest.
    static constexpr int FlyingIcons = 10;

    /// Gold in a silver chest.
    int silverChestGold = 250;
    /// Gems in a gold chest.
    int goldChestGems = 10;
    /// Where the icons start (the chest's item); the screen centre when empty.
    Engine::Ref<Engine::GameObject> origin;

    /// Listens to the shop's chest claims.
    void Awake() override;
    /// Pays the chest's content.
    void PayChest(bool isGoldChest);
};

}  // namespace Daily
