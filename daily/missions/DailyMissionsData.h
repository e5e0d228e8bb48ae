#pragma once
// The designer's table of the daily missions (assets/Data/DailyMissionsData.json): the period between
// resets, the main reward for claiming every mission, the missions in list order and the colours of
// the rows and the main reward.
//
// Load never fails: a missing or unreadable file is logged and the built-in table (the shipped set)
// is used; bad entries are logged by index and repaired (a negative goal or reward becomes 0, a
// period that is not positive becomes the default) so the panel always has something sound to show.

#include <glm/vec4.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "daily/missions/DailyMission.h"

namespace Engine {
class World;
}

namespace Daily {

struct DailyMissionsData {
    /// The period between two resets when the table gives none.
    static constexpr float DefaultHoursBetweenResets = 20.0f;
    /// The resource the game loads.
    static constexpr std::string_view ResourcePath = "Data/DailyMissionsData";

    /// Hours from one reset of every mission to the next.
    float hoursBetweenDailyMissionsResets = DefaultHoursBetweenResets;
    /// Paid once every mission of the period has been claimed.
    DailyMission::MissionReward mainReward;
    /// The missions, in the order the panel lists them.
    std::vector<DailyMission> missions;
    /// Background of a row whose reward is still to be claimed.
    glm::vec4 activeColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Background of a claimed row.
    glm::vec4 deactiveColor{0.80f, 0.84f, 0.85f, 1.0f};
    /// Background of the main reward while it is not claimed.
    glm::vec4 mainRewardActiveColor{0.96f, 0.72f, 0.18f, 1.0f};
    /// Background of the claimed main reward.
    glm::vec4 mainRewardDeactiveColor{0.62f, 0.66f, 0.67f, 1.0f};

    /// The shipped table, used when the file cannot be read.
    static DailyMissionsData BuiltIn();
    /// Reads `resourcePath` through the World's assets; see the header comment for bad data.
    static std::shared_ptr<const DailyMissionsData> Load(Engine::World& world,
                                                         std::string_view resourcePath = ResourcePath);
    /// Repairs bad values in place, logging one line per repair with `source` and the entry's index.
    void Validate(std::string_view source);
};

}  // namespace Daily
