/*
 * Supplies the checked table of daily login rewards. Load reads the table through the world's
 * assets and passes it to Validate, which repairs it in place, so the caller gets days with known
 * types and amounts of at least zero. Default is the fallback both for a failed read and, inside
 * Validate, for an empty list. ToString doubles as the test for a known reward type, which ties
 * the repair step to its switch.
 */
#include "daily/loginrewards/LoginRewardsData.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"

namespace Daily {
MM_JSON_VIA_REFLECTION(LoginReward)
MM_JSON_VIA_REFLECTION(LoginRewardsData)
}  // namespace Daily

MM_REFLECT(Daily::LoginReward, "LoginReward") {
    type.Field("rewardType", &Daily::LoginReward::rewardType)
        .Field("rewardSprite", &Daily::LoginReward::rewardSprite)
        .Field("rewardAmount", &Daily::LoginReward::rewardAmount);
}

MM_REFLECT(Daily::LoginRewardsData, "LoginRewardsData") {
    type.Field("hoursBetweenLoginRewards", &Daily::LoginRewardsData::hoursBetweenLoginRewards)
        .Field("loginRewards", &Daily::LoginRewardsData::loginRewards);
}

namespace Daily {

std::string_view ToString(LoginReward::RewardType type) {
    switch (type) {
        case LoginReward::RewardType::Gold:
            return "Gold";
        case LoginReward::RewardType::AdSkip:
            return "AdSkip";
        case LoginReward::RewardType::Gem:
            return "Gem";
    }
    // Reached by a number outside the enumeration. Validate compares against this exact text, so a
    // new reward type needs its own case above or it will be turned into gold.
    return "?";
}

LoginRewardsData LoginRewardsData::Default() {
    using Type = LoginReward::RewardType;
    LoginRewardsData data;
    // Only the days are set here; the wait keeps its member default of 20 hours.
    data.loginRewards = {
        {Type::Gold, "Coin", 500},    {Type::Gold, "Coin", 1500},  {Type::Gem, "Gem", 20},
        {Type::Gold, "Coin", 5000},   {Type::AdSkip, "Ticket", 3}, {Type::Gold, "Coin", 15000},
        {Type::Gold, "Chest", 50000},
    };
    return data;
}

int LoginRewardsData::Validate(LoginRewardsData& data, std::string_view source) {
    int faults = 0;
    // The finite test is needed for NaN, which compares false with everything and would pass the
    // `<= 0` test alone.
    if (!std::isfinite(data.hoursBetweenLoginRewards) || data.hoursBetweenLoginRewards <= 0.0f) {
        Engine::Log::Error(source, ": hoursBetweenLoginRewards is ", data.hoursBetweenLoginRewards,
                           ", not a positive number of hours; using ", DefaultHoursBetweenLoginRewards);
        data.hoursBetweenLoginRewards = DefaultHoursBetweenLoginRewards;
        ++faults;
    }
    if (data.loginRewards.empty()) {
        Engine::Log::Error(source, ": loginRewards is empty; using the built-in table");
        data.loginRewards = Default().loginRewards;
        // The built-in days need no repair, so the loop is skipped. An empty list with a wait of
        // -1 returns 2.
        return faults + 1;
    }
    for (size_t i = 0; i < data.loginRewards.size(); ++i) {
        LoginReward& reward = data.loginRewards[i];
        if (ToString(reward.rewardType) == "?") {
            Engine::Log::Error(source, ": day ", i + 1, " has reward type ",
                               static_cast<int>(reward.rewardType),
                               ", not Gold (0), AdSkip (1) or Gem (2); it pays gold");
            reward.rewardType = LoginReward::RewardType::Gold;
            ++faults;
        }
        // Checked separately from the type, so one day can count twice: type 7 with amount -50
        // ends as 0 gold and adds two faults.
        if (reward.rewardAmount < 0) {
            Engine::Log::Error(source, ": day ", i + 1, " pays ", reward.rewardAmount,
                               ", a negative amount; it pays 0");
            reward.rewardAmount = 0;
            ++faults;
        }
    }
    return faults;
}

LoginRewardsData LoginRewardsData::Load(Engine::World& world) {
    Engine::Assets& assets = world.Get<Engine::Assets>();
    LoginRewardsData data;
    if (!assets.LoadData(ResourcePath, data)) {
        Engine::Log::Error("LoginRewardsData: '", ResourcePath,
                           "' could not be read; using the built-in table");
        // Whatever the failed read left in `data` is dropped.
        return Default();
    }
    Validate(data, assets.DisplayName(ResourcePath));
    return data;
}

}  // namespace Daily
