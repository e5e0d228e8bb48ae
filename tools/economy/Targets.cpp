/*
 * Tallies the levels of bot runs into win rates, causes of loss, sale sums and the longest stretch
 * of unspent gold, then turns those figures into rows of text with a verdict each. Measure makes a
 * single pass over the runs and fills a Difficulty; Targets reads only that, so a figure a new
 * target needs has to be gathered in Measure first. Rates stay as counts of wins and attempts
 * until a row is written.
 */
#include "tools/economy/Targets.h"

#include <algorithm>
#include <cstdio>

namespace Economy {
namespace {

/// Gold held above this many times the cheapest upgrade left counts as "rich": upgrades stop being a
/// choice when it lasts.
constexpr double kRichFactor = 5.0;
/// The economy target covers the level counters up to this one.
constexpr int kRichThroughLevel = 60;

// Rounds for display only: the targets compare the raw share, so 0.896 reads "90 %" and still
// misses a bound of 0.9.
std::string Percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", share * 100.0);
    return text;
}

// Both ends are included. Adding counts instead of averaging shares weighs each attempt alike: 1
// of 1 and 1 of 3 give 2 of 4, 50 %.
WinRate Sum(const Difficulty& d, int firstLevel, int lastLevel) {
    WinRate r;
    for (const auto& [level, rate] : d.levels)
        if (level >= firstLevel && level <= lastLevel) {
            r.wins += rate.wins;
            r.attempts += rate.attempts;
        }
    return r;
}

}  // namespace

Difficulty Measure(const std::vector<SeedRun>& runs) {
    Difficulty d;
    for (const SeedRun& run : runs) {
        int rich = 0;
        for (const App::LevelReport& r : run.levels) {
            // A stuck level is neither a win nor an attempt, and it leaves the current rich streak
            // as it was.
            if (r.result == "stuck") continue;
            const bool won = r.result == "win";
            // Level 10 falls in block 0 (9 / 10) and level 11 in block 1.
            for (WinRate* rate : {&d.levels[r.level], &d.blocks[(r.level - 1) / 10], &d.overall}) {
                rate->wins += won;
                ++rate->attempts;
            }
            if (!won) ++d.causes[r.cause.empty() ? std::string("unknown") : r.cause];
            if (won && r.bestOffer > 0.0) {
                d.maskSum += r.mask;
                d.bestOfferSum += r.bestOffer;
                ++d.soldLevels;
            }
            if (r.level > kRichThroughLevel) continue;
            // With the cheapest upgrade at 20, gold of 101 extends the streak and 100 resets it;
            // so does a cheapestUpgrade of 0. Lost attempts count as well.
            rich = r.cheapestUpgrade > 0.0 && r.gold > kRichFactor * r.cheapestUpgrade ? rich + 1 : 0;
            // The strict comparison keeps the first of equally long streaks.
            if (rich > d.longestRichRun) {
                d.longestRichRun = rich;
                d.richSeed = run.seed;
                d.richLevel = r.level;
            }
        }
    }
    return d;
}

std::vector<TargetRow> Targets(const Difficulty& d, const std::string& profile) {
    std::vector<TargetRow> rows;
    if (profile == "casual") {
        const WinRate first = Sum(d, 1, 10), middle = Sum(d, 11, 40);
        rows.push_back({"levels 1-10 won", "90-100 %", Percent(first.Share()),
                        first.attempts > 0 && first.Share() >= 0.9});
        rows.push_back({"levels 11-40 won", "70-90 %", Percent(middle.Share()),
                        middle.attempts > 0 && middle.Share() >= 0.7 && middle.Share() <= 0.9});
        double lowest = 1.0;
        int lowestLevel = 0;
        // The map runs in ascending order, so the lower level wins a tie.
        for (const auto& [level, rate] : d.levels)
            if (rate.attempts > 0 && rate.Share() < lowest) {
                lowest = rate.Share();
                lowestLevel = level;
            }
        rows.push_back({"hardest level won", ">= 50 %",
                        Percent(lowest) + (lowestLevel ? " (level " + std::to_string(lowestLevel) + ")" : ""),
                        lowest >= 0.5});
    } else {
        rows.push_back({"levels won", ">= 95 %", Percent(d.overall.Share()),
                        d.overall.attempts > 0 && d.overall.Share() >= 0.95});
    }
    // The expert buys one upgrade a visit by design, so its gold says nothing about the prices.
    if (profile != "casual") return rows;
    std::string where;
    if (d.longestRichRun > 0)
        where = " (seed " + std::to_string(d.richSeed) + ", to level " + std::to_string(d.richLevel) + ")";
    rows.push_back({"levels in a row with gold > 5x cheapest upgrade", "<= 3",
                    std::to_string(d.longestRichRun) + where, d.longestRichRun <= 3});
    return rows;
}

}  // namespace Economy
