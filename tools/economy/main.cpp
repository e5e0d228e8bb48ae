// economy: lets the autoplay bot play N levels headless for several seeds and writes the economy of each
// run: economy.csv (one row per level and seed) and economy.png (a summary row per seed, the difficulty
// and targets, then titled charts over the level counter: the mask's price at the finish, the best
// offer, the gold held, the sum of the runner upgrade levels, the factory's arcade money and its unlock
// index; one line per seed, named in each chart's legend).
//
// It also prints the difficulty the chosen bot profile met: win rate per block of ten levels, why levels
// were lost, the mask's price at the finish against the best offer, and each target with whether it holds.
//
// Usage: economy [--levels N] [--seeds 1,2,3] [--bot expert|casual] [--out DIR] [--help]

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "engine/render/Image.h"
#include "engine/render/TextRasterizer.h"
#include "tools/economy/Report.h"
#include "tools/economy/Targets.h"

namespace {

// The whole text has to be a number: from_chars must succeed and also stop at the end, so "12"
// passes while "12x", " 12" and an empty string fail. "12x" still stores 12 in `out` before the
// function returns false, so callers must not use `out` after a failure.
bool ParseInt(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

// Column names for the CSV header. The row loop below writes the upgrade values by position only,
// so this order has to match the order of LevelReport::upgrades.
const char* const kUpgradeNames[6] = {"GateValue", "StartValue", "BetterCustomer", "Speed", "Power", "Range"};

constexpr const char* kUsage =
    "usage: economy [--levels N] [--seeds 1,2,3] [--bot expert|casual] [--out DIR] [--help]\n"
    "  --levels N      runner levels the bot plays per seed (default 20)\n"
    "  --seeds LIST    comma-separated game seeds, one run each (default 1,2,3)\n"
    "  --bot PROFILE   the bot profile that plays: expert (default) or casual\n"
    "  --out DIR       folder for economy.csv and economy.png (default: the current folder)\n"
    "  --help          print this and exit\n";

}  // namespace

int main(int argc, char** argv) {
    long levels = 20;
    std::vector<uint32_t> seeds{1, 2, 3};
    std::filesystem::path out = ".";
    std::string profile = "expert";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--levels" && hasValue && ParseInt(argv[i + 1], levels) && levels > 0) {
            ++i;
        } else if (a == "--seeds" && hasValue) {
            seeds.clear();
            std::stringstream list(argv[++i]);
            std::string item;
            long n = 0;
            while (std::getline(list, item, ','))
                if (ParseInt(item, n) && n >= 0) seeds.push_back(static_cast<uint32_t>(n));
            if (seeds.empty()) {
                std::cerr << "economy: --seeds needs a list like 1,2,3\n";
                return 2;
            }
        } else if (a == "--bot" && hasValue) {
            profile = argv[++i];
            if (profile != "expert" && profile != "casual") {
                std::cerr << "economy: --bot needs expert or casual, got '" << profile << "'\n";
                return 2;
            }
        } else if (a == "--out" && hasValue) {
            out = argv[++i];
        } else {
            std::cerr << "economy: bad argument '" << a << "'\n" << kUsage;
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    std::vector<Economy::SeedRun> runs;
    int failures = 0;
    for (uint32_t seed : seeds) {
        App::AutoplayOptions autoplay;
        autoplay.levels = static_cast<int>(levels);
        autoplay.profile = profile;
        runs.push_back({seed, {}, false});
        const App::ScratchRunResult result = App::PlayScratchGame(
            seed, autoplay, "economy", [&](const App::LevelReport& r) { runs.back().levels.push_back(r); });
        if (result == App::ScratchRunResult::NotBooted) return 1;
        if (result == App::ScratchRunResult::EndedEarly) {
            std::cerr << "economy: seed " << seed << " ended early (see the log)\n";
            ++failures;
            runs.back().endedEarly = true;
        }
        std::cerr << "economy: seed " << seed << " done\n";
    }

    std::ofstream csv(out / "economy.csv");
    csv << "seed,level,levelId,result,cause,mask,offer,bestOffer,gold,cheapestUpgrade,time";
    for (const char* name : kUpgradeNames)
        csv << ",upgrade" << name;
    csv << ",arcadeMoney,unlockIndex\n";
    size_t rowCount = 0;
    for (const Economy::SeedRun& run : runs)
        for (const App::LevelReport& r : run.levels) {
            ++rowCount;
            csv << run.seed << ',' << r.level << ','
                << (r.levelId ? std::to_string(*r.levelId) : std::string()) << ',' << r.result << ','
                << r.cause << ',' << r.mask << ',' << r.offer << ',' << r.bestOffer << ',' << r.gold << ','
                << r.cheapestUpgrade << ',' << r.time;
            for (int u : r.upgrades)
                csv << ',' << u;
            csv << ',' << r.arcadeMoney << ',' << r.unlockIndex << '\n';
        }
    if (!csv) {
        std::cerr << "economy: cannot write " << (out / "economy.csv").string() << '\n';
        return 1;
    }

    const Economy::Difficulty difficulty = Economy::Measure(runs);
    const std::vector<Economy::TargetRow> targets = Economy::Targets(difficulty, profile);
    std::cout << "economy: bot " << profile << "\n";
    for (const auto& [block, rate] : difficulty.blocks)
        std::cout << "  levels " << block * 10 + 1 << "-" << block * 10 + 10 << ": won " << rate.wins
                  << " of " << rate.attempts << " (" << static_cast<int>(rate.Share() * 100.0 + 0.5)
                  << " %)\n";
    for (const auto& [cause, count] : difficulty.causes)
        std::cout << "  lost to " << cause << ": " << count << "\n";
    if (difficulty.soldLevels > 0)
        std::cout << "  mask at the finish " << difficulty.maskSum / difficulty.soldLevels
                  << " against the best offer " << difficulty.bestOfferSum / difficulty.soldLevels
                  << " (means over " << difficulty.soldLevels << " won levels)\n";
    bool allMet = true;
    for (const Economy::TargetRow& t : targets) {
        std::cout << "  " << (t.met ? "met    " : "NOT MET") << "  " << t.name << ": " << t.figure
                  << " (target " << t.target << ")\n";
        allMet = allMet && t.met;
    }
    std::cout << "  " << (allMet ? "every target met" : "some targets not met") << "\n";
    const Engine::Image chart =
        Economy::DrawReport(runs, static_cast<int>(levels), profile, difficulty, targets,
                            {Engine::kDefaultFontPath, Engine::kDefaultBoldFontPath});
    if (!chart.WritePng((out / "economy.png").string())) return 1;
    std::cout
        << "economy: " << rowCount << " levels over " << seeds.size() << " seeds -> "
        << (out / "economy.csv").string() << ", " << (out / "economy.png").string()
        << " (difficulty and targets, then charts top to bottom: mask at the finish, best offer, gold held, "
           "upgrade levels, arcade money, unlock index; one colour per seed)\n";
    return failures ? 1 : 0;
}
