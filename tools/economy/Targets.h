#pragma once
// The difficulty and economy figures of a set of bot runs, set against the targets a profile is tuned to:
// win rate per block of ten level counters, fail causes, and how long gold stays far above the price of
// the cheapest upgrade not yet bought.

#include <map>
#include <string>
#include <vector>

#include "tools/economy/Report.h"

namespace Economy {

/// Wins and attempts over some levels (a retried level counts every attempt).
struct WinRate {
    int wins = 0;
    int attempts = 0;
    double Share() const { return attempts ? static_cast<double>(wins) / attempts : 0.0; }
};

/// One figure against its target.
struct TargetRow {
    std::string name;    ///< what is measured ("levels 1-10 won")
    std::string target;  ///< the target as text ("90-100 %")
    std::string figure;  ///< what the runs show ("94 %")
    bool met = false;
};

struct Difficulty {
    /// Win rate per block of ten level counters: key 0 holds levels 1-10, key 1 levels 11-20, ...
    std::map<int, WinRate> blocks;
    /// Win rate per level counter.
    std::map<int, WinRate> levels;
    /// Lost levels by cause.
    std::map<std::string, int> causes;
    WinRate overall;
    /// The longest run of consecutive levels (through level counter 60) whose gold exceeded five times
    /// the cheapest upgrade not yet bought, over every seed, and the seed and level where it ended.
    int longestRichRun = 0;
    uint32_t richSeed = 0;
    int richLevel = 0;
    /// Summed over the won levels: the mask's price at the finish and the best offer made for it.
    double maskSum = 0.0, bestOfferSum = 0.0;
    int soldLevels = 0;
};

Difficulty Measure(const std::vector<SeedRun>& runs);

/// The targets of `profile` ("casual" or "expert") and whether `d` meets them.
std::vector<TargetRow> Targets(const Difficulty& d, const std::string& profile);

}  // namespace Economy
