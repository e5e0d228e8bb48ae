#pragma once
// The login reward table: one reward per day, claimed in order, and the wait between two claims. A
// designer tunes it in assets/Data/LoginRewardsData.json; Load checks it and falls back to the built-in
// table (with one error line per fault) so a broken file never leaves the panel empty.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class World;
}

namespace Daily {

/// One day's reward.
struct LoginReward {
    /// What the reward pays: gold, ad-skip tickets or gems.
    enum class RewardType : int32_t { Gold = 0, AdSkip = 1, Gem = 2 };

    RewardType rewardType = RewardType::Gold;
    /// The icon's name (see LoginRewardIcons.h); empty shows the reward type's own icon.
    std::string rewardSprite;
    /// How much the reward pays (gold, tickets or gems).
    int rewardAmount = 0;
};

/// The whole table; entry i is day i + 1.
struct LoginRewardsData {
    /// Where the table is read from.
    static constexpr std::string_view ResourcePath = "Data/LoginRewardsData";
    /// The wait used when the file gives none that is usable.
    static constexpr float DefaultHoursBetweenLoginRewards = 20.0f;

    /// Hours from one claim until the next day can be claimed.
    float hoursBetweenLoginRewards = DefaultHoursBetweenLoginRewards;
    /// The days in order.
    std::vector<LoginReward> loginRewards;

    /// The built-in seven-day table.
    static LoginRewardsData Default();
    /// Reads ResourcePath through `world`'s assets and checks it; an unreadable file or an empty list
    /// gives Default(), other faults are repaired field by field.
    static LoginRewardsData Load(Engine::World& world);
    /// Repairs `data` in place: a wait that is not a positive number becomes the default, an unknown
    /// reward type pays gold, a negative amount pays 0, an empty list becomes the built-in one. Each
    /// fault is logged once with `source` and the day it was found in. Returns the number of faults.
    static int Validate(LoginRewardsData& data, std::string_view source);
};

/// The reward type's name ("Gold", "AdSkip", "Gem"); "?" outside the enumeration.
std::string_view ToString(LoginReward::RewardType type);

}  // namespace Daily
