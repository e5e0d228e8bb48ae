#pragma once
// Level maps: a top-down picture of every catalogue level (road, gate pairs with their labels, obstacles,
// money pickups and boxes, diamonds, the finish) and an index page with each level's id, road length, gate
// count and the autoplay bot's win rate over a few seeds.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace LevelMaps {

/// How often the bot won one level id.
struct WinRate {
    int played = 0;
    int won = 0;
};

/// Lets the bot play `levels` levels for each of `seeds` (in-process, headless, on throw-away data
/// directories) and counts its results by level id.
std::map<int, WinRate> BotWinRates(const std::vector<uint32_t>& seeds, int levels);

/// Builds every catalogue level of `world`'s assets, writes `level-<id>.png` for each and `index.html`
/// into `directory`. Returns the number of maps written; problems go to stderr.
int WriteMaps(Engine::World& world, const std::filesystem::path& directory,
              const std::map<int, WinRate>& rates, const std::vector<uint32_t>& seeds);

}  // namespace LevelMaps
