#pragma once
// The designer's amounts of the free-money features, read from assets/Data/FreeGold.json.

#include "engine/core/World.h"

namespace Daily {

struct FreeGoldData {
    /// The resource the amounts are read from.
    static constexpr const char* ResourcePath = "Data/FreeGold";

    /// Arcade money the free-money offer pays up to the level where it pays its high-level amount.
    int reward = 500;
    /// Arcade money one ad of the rewarded gold button pays.
    int goldReward = 200;
    /// Gold the shop's free item pays.
    int rewardAmount = 50;
    /// Gold a silver chest from the shop pays.
    int silverChestGold = 250;
    /// Gems a gold chest from the shop pays.
    int goldChestGems = 10;

    /// The amounts of `world`'s asset folder. A missing or broken file, or a negative amount, is
    /// logged in one line and that amount keeps its default.
    static FreeGoldData Load(Engine::World& world);
};

}  // namespace Daily
