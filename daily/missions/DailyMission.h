#pragma once
// One daily mission as the designer lists it, and its stored state.
//
// A mission keeps nothing in memory: its progress (0..1) and its claim flag live in the preference
// store under its id (the name of its type followed by its goal, e.g. "CompleteLevels3"), so two
// missions of the same type and goal share one state, and any copy of a mission reads the same state.
// Every change of the stored progress or claim raises OnMissionDataUpdated with the id.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/GameTypes.h"

namespace Daily {

struct DailyMission {
    /// What a mission counts.
    enum class MissionType : int32_t {
        CompleteLevels = 0,  ///< runner levels won
        EarnGold = 1,        ///< gold added to the player's purse
    };

    /// What claiming a mission (or the main reward) pays.
    struct MissionReward {
        /// The currency paid; maps by name onto Game::CurrencyType.
        enum class RewardType : int32_t { Gem = 0, Gold = 1 };

        /// How much is paid.
        int amount = 0;
        RewardType type = RewardType::Gold;
        /// The icon shown beside the amount, by name ("Coin", "Gem", "Chest"; see RewardIcon.h); empty
        /// shows the icon of the reward's currency.
        std::string sprite;

        /// The currency `type` pays, or nothing for a value outside the enumeration.
        std::optional<Game::CurrencyType> Currency() const;
        /// Raises GameCurrencyEarned from the screen centre with amount / 3 icons (clamped to 5..30); a
        /// type outside the enumeration pays nothing.
        void Pay() const;
        /// The number of icons that fly for `amount`: amount / 3 clamped to 5..30.
        static int IconCount(int amount);
    };

    /// Progress closer than this to the stored value counts as unchanged.
    static constexpr float ProgressTolerance = 0.0001f;

    MissionType missionType = MissionType::CompleteLevels;
    /// Localisation term of the title.
    std::string title;
    /// Localisation term of the text before the goal number.
    std::string preDescription;
    /// The goal: levels to complete or gold to earn (0 for a mission that is only ever set by percent).
    int amount = 0;
    /// Localisation term of the text after the goal number.
    std::string postDescription;
    MissionReward reward;

    /// Raised with a mission's id whenever its stored progress or claim changes. Reset when the World ends.
    static Engine::Event<const std::string&> OnMissionDataUpdated;
    /// Raised after a mission's reward was claimed. Reset when the World ends.
    static Engine::Event<> OnMissionCompleted;

    /// The key of the stored state: the type's name followed by the goal ("EarnGold500").
    std::string id() const;
    /// The stored progress, 0..1.
    float completionPercent() const;
    /// The goal is met: progress of at least 1.
    bool isComplete() const;
    /// The reward has been claimed.
    bool missionCompleted() const;

    /// Stores progress `percent` (cut to 0..1) and raises OnMissionDataUpdated, unless it is within
    /// ProgressTolerance of the stored value. Accepted whatever the mission's state.
    void SetCompletionPercent(float percent) const;
    /// Adds `units` of progress towards the goal (capped at 1, floored at 0). A goal of 0 or less has
    /// no units: any positive amount completes it and a negative one clears it.
    void AddProgress(int units) const;
    /// Pays the reward, stores the claim and raises OnMissionDataUpdated, then OnMissionCompleted.
    void CompleteMission() const;
    /// Clears progress and claim (the period's reset) and raises OnMissionDataUpdated.
    void ClearMission() const;
};

/// The name of a mission type ("CompleteLevels"); "" outside the enumeration.
std::string_view ToString(DailyMission::MissionType type);
/// The name of a reward type ("Gem"); "" outside the enumeration.
std::string_view ToString(DailyMission::MissionReward::RewardType type);

}  // namespace Daily
