// economy: lets the autoplay bot play N levels headless for several seeds and writes the economy of each
// run: economy.csv (one row per level and seed) and economy.png (a summary row per seed, then three
// titled charts over the level counter: the mask's price at the finish, the gold held, the sum of the
// runner upgrade levels, the factory's arcade money and its unlock index; one line per seed, named in
// each chart's legend).
//
// Usage: economy [--levels N] [--seeds 1,2,3] [--out DIR] [--help]

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Runtime.h"
#include "engine/render/Image.h"
#include "engine/render/TextRasterizer.h"
#include "tools/economy/Report.h"

namespace {

bool ParseInt(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

const char* const kUpgradeNames[6] = {"GateValue", "StartValue", "BetterCustomer", "Speed", "Power", "Range"};

constexpr const char* kUsage =
    "usage: economy [--levels N] [--seeds 1,2,3] [--out DIR] [--help]\n"
    "  --levels N      runner levels the bot plays per seed (default 20)\n"
    "  --seeds LIST    comma-separated game seeds, one run each (default 1,2,3)\n"
    "  --out DIR       folder for economy.csv and economy.png (default: the current folder)\n"
    "  --help          print this and exit\n";

}  // namespace

int main(int argc, char** argv) {
    long levels = 20;
    std::vector<uint32_t> seeds{1, 2, 3};
    std::filesystem::path out = ".";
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
        const std::filesystem::path dataDir =
            std::filesystem::temp_directory_path() /
            ("mm-economy-" + std::to_string(seed) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir, ec);
        std::filesystem::create_directories(dataDir, ec);
        App::Options options;
        options.headless = true;
        options.seed = seed;
        options.dataDir = dataDir.string();
        runs.push_back({seed, {}, false});
        {
            App::Runtime runtime(options);
            if (!runtime.Boot()) return 1;
            App::Autoplay bot(runtime, App::AutoplayOptions{static_cast<int>(levels)});
            bot.onLevel = [&](const App::LevelReport& r) { runs.back().levels.push_back(r); };
            std::ostringstream lines;
            if (bot.Run(lines) != 0) {
                std::cerr << "economy: seed " << seed << " ended early (see the log)\n";
                ++failures;
                runs.back().endedEarly = true;
            }
        }
        std::filesystem::remove_all(dataDir, ec);
        std::cerr << "economy: seed " << seed << " done\n";
    }

    std::ofstream csv(out / "economy.csv");
    csv << "seed,level,levelId,result,mask,offer,gold,time";
    for (const char* name : kUpgradeNames)
        csv << ",upgrade" << name;
    csv << ",arcadeMoney,unlockIndex\n";
    size_t rowCount = 0;
    for (const Economy::SeedRun& run : runs)
        for (const App::LevelReport& r : run.levels) {
            ++rowCount;
            csv << run.seed << ',' << r.level << ','
                << (r.levelId ? std::to_string(*r.levelId) : std::string()) << ',' << r.result << ','
                << r.mask << ',' << r.offer << ',' << r.gold << ',' << r.time;
            for (int u : r.upgrades)
                csv << ',' << u;
            csv << ',' << r.arcadeMoney << ',' << r.unlockIndex << '\n';
        }
    if (!csv) {
        std::cerr << "economy: cannot write " << (out / "economy.csv").string() << '\n';
        return 1;
    }

    const Engine::Image chart = Economy::DrawReport(runs, static_cast<int>(levels),
                                                    {Engine::kDefaultFontPath, Engine::kDefaultBoldFontPath});
    if (!chart.WritePng((out / "economy.png").string())) return 1;
    std::cout
        << "economy: " << rowCount << " levels over " << seeds.size() << " seeds -> "
        << (out / "economy.csv").string() << ", " << (out / "economy.png").string()
        << " (charts top to bottom: mask at the finish, gold held, upgrade levels, arcade money, unlock "
           "index; one colour per seed)\n";
    return failures ? 1 : 0;
}
