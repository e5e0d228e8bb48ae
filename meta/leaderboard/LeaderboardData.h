#pragma once
// The leaderboard's tables: the pictures and names rival rows draw from, the slots of the list, and the
// records a rank-progress turn is described by.
//
// The content comes from four data files a designer tunes:
//   Data/Leaderboard           row backgrounds, rank medals, portraits (`playerIcons` for rivals only,
//                              `playerFakeIcons` for rivals and the player's choice) and the rank
//                              system's tunables ("rankSystem")
//   Data/LeaderboardNames      "names": the rivals' display names
//   Data/LeaderboardCountries  "countries": code, name and flag of every country
//   Data/Leagues               "leagues", lowest first: the name term and badge of every league
// A missing or broken file is logged in one line and replaced by a small built-in table, so the panel
// always has at least one name, flag, portrait and league to show.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "meta/leaderboard/LeaderboardArt.h"

namespace Engine {
class Texture;
}

namespace UI::Leaderboard {

/// A minimum and a maximum (both inclusive unless the user says otherwise).
struct IntRange {
    int min = 0;
    int max = 0;
};
/// An IntRange reads and writes as {"min": …, "max": …}, so it can be a reflected field.
void to_json(nlohmann::json& json, const IntRange& range);
void from_json(const nlohmann::json& json, IntRange& range);

/// One slot of the list: its index from the top and the local position of a row standing in it.
struct LeaderboardItemData {
    int index = 0;
    glm::vec3 position{0.0f};
};
/// A slot reads and writes as {"index": …, "position": [x, y, z]}.
void to_json(nlohmann::json& json, const LeaderboardItemData& slot);
void from_json(const nlohmann::json& json, LeaderboardItemData& slot);

/// One rank-progress turn as the panel plays it.
struct PlayerRankData {
    int startRank = 0;
    int endRank = 0;
    int startPoint = 0;
    int scoreIncrease = 0;
};

/// What rows draw: pictures (textures registered in the World's material library under
/// "Leaderboard/..."), names and row colours. Every list holds at least one entry.
struct LeaderboardData {
    std::vector<std::shared_ptr<Engine::Texture>> countryFlags;
    /// The countries' codes and English names, parallel to countryFlags (the name's term is
    /// "Country" + code).
    std::vector<std::string> countryCodes;
    std::vector<std::string> countryNames;
    /// Portraits only rivals wear.
    std::vector<std::shared_ptr<Engine::Texture>> playerIcons;
    /// Portraits rivals wear and the player may choose.
    std::vector<std::shared_ptr<Engine::Texture>> playerFakeIcons;
    /// Medals of the top ranks, index 0 for rank 1.
    std::vector<std::shared_ptr<Engine::Texture>> rankIcons;
    std::vector<std::string> names;
    /// Row backgrounds: rivals, and the player's row.
    glm::vec4 defaultBG{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 highightBG{0.96f, 0.72f, 0.18f, 1.0f};
};

/// The rank system's tunables ("rankSystem" of Data/Leaderboard).
struct RankSystemSettings {
    int playerStartRank = 500;
    IntRange rankIncrease{20, 50};
    IntRange scoreIncrease{50, 150};
};

/// A league as the data file gives it: its name term and its badge.
struct LeagueRecord {
    std::string leagueName;
    BadgeData icon;
};

/// The contents of Data/Leaderboard as read (before painting).
struct LeaderboardArtFile {
    glm::vec4 defaultBG{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 highightBG{0.96f, 0.72f, 0.18f, 1.0f};
    std::vector<MedalData> rankIcons;
    std::vector<PortraitData> playerIcons;
    std::vector<PortraitData> playerFakeIcons;
    RankSystemSettings rankSystem;
};

/// The contents of Data/LeaderboardNames.
struct LeaderboardNamesFile {
    std::vector<std::string> names;
};

inline constexpr const char* LeaderboardResource = "Data/Leaderboard";
inline constexpr const char* NamesResource = "Data/LeaderboardNames";
inline constexpr const char* CountriesResource = "Data/LeaderboardCountries";
inline constexpr const char* LeaguesResource = "Data/Leagues";

/// Reads the leaderboard files (with the built-in tables for what is missing), paints the pictures and
/// registers them in `world`'s material library. `settings`, when given, receives the rank tunables.
std::shared_ptr<LeaderboardData> LoadLeaderboardData(Engine::World& world,
                                                     RankSystemSettings* settings = nullptr);
/// The leagues of Data/Leagues, lowest first (one built-in league when the file has none).
std::vector<LeagueRecord> LoadLeagueRecords(Engine::World& world);
/// Paints a league's badge and registers it as "Leaderboard/League/<index>".
std::shared_ptr<Engine::Texture> PaintLeagueIcon(Engine::World& world, const LeagueRecord& league, int index);

}  // namespace UI::Leaderboard
