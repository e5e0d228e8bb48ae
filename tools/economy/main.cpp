// economy: lets the autoplay bot play N levels headless for several seeds and writes the economy of each
// run: economy.csv (one row per level and seed) and economy.png (three stacked charts over the level
// counter: the mask's price at the finish, the gold held, the sum of the runner upgrade levels; one line
// per seed).
//
// Usage: economy [--levels N] [--seeds 1,2,3] [--out DIR]

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Runtime.h"
#include "engine/render/Image.h"

namespace {

struct Row {
    uint32_t seed = 0;
    App::LevelReport report;
};

bool ParseInt(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

const char* const kUpgradeNames[6] = {"GateValue", "StartValue", "BetterCustomer", "Speed", "Power", "Range"};

// Draws a straight line of one-pixel width (with a second pixel below for visibility).
void Line(Engine::Image& img, int x0, int y0, int x1, int y1, const glm::vec4& c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        img.SetPixel(x0, y0, c);
        img.SetPixel(x0, y0 + 1, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

glm::vec4 SeedColor(size_t i) {
    static const glm::vec4 colors[] = {{0.9f, 0.3f, 0.2f, 1}, {0.2f, 0.6f, 0.9f, 1}, {0.3f, 0.8f, 0.3f, 1},
                                       {0.9f, 0.7f, 0.1f, 1}, {0.7f, 0.3f, 0.9f, 1}, {0.2f, 0.8f, 0.8f, 1}};
    return colors[i % 6];
}

// One chart panel: `series[i]` are (level counter, value) points of seed i, scaled to the panel.
void Panel(Engine::Image& img, int top, int height,
           const std::vector<std::vector<std::pair<double, double>>>& series) {
    const int left = 40, right = img.width - 20, bottom = top + height;
    const glm::vec4 axis{0.2f, 0.2f, 0.2f, 1.0f}, grid{0.85f, 0.85f, 0.85f, 1.0f};
    double minX = 1e300, maxX = -1e300, maxY = 0.0;
    for (const auto& s : series)
        for (auto [x, y] : s) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    for (int g = 1; g < 4; ++g)
        Line(img, left, top + height * g / 4, right, top + height * g / 4, grid);
    Line(img, left, top, left, bottom, axis);
    Line(img, left, bottom, right, bottom, axis);
    if (maxX < minX) return;
    if (maxX == minX) maxX = minX + 1.0;
    if (maxY <= 0.0) maxY = 1.0;
    auto px = [&](double x) { return left + static_cast<int>((x - minX) / (maxX - minX) * (right - left)); };
    auto py = [&](double y) { return bottom - static_cast<int>(y / maxY * (height - 4)); };
    for (size_t i = 0; i < series.size(); ++i)
        for (size_t k = 1; k < series[i].size(); ++k)
            Line(img, px(series[i][k - 1].first), py(series[i][k - 1].second), px(series[i][k].first),
                 py(series[i][k].second), SeedColor(i));
}

}  // namespace

int main(int argc, char** argv) {
    long levels = 20;
    std::vector<uint32_t> seeds{1, 2, 3};
    std::filesystem::path out = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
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
            std::cerr << "economy: bad argument '" << a
                      << "'\nusage: economy [--levels N] [--seeds 1,2,3] [--out DIR]\n";
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    std::vector<Row> rows;
    std::vector<std::vector<std::pair<double, double>>> mask, gold, upgrades;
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
        mask.emplace_back();
        gold.emplace_back();
        upgrades.emplace_back();
        {
            App::Runtime runtime(options);
            if (!runtime.Boot()) return 1;
            App::Autoplay bot(runtime, App::AutoplayOptions{static_cast<int>(levels)});
            bot.onLevel = [&](const App::LevelReport& r) {
                rows.push_back({seed, r});
                int total = 0;
                for (int u : r.upgrades)
                    total += u;
                mask.back().emplace_back(r.level, r.mask);
                gold.back().emplace_back(r.level, r.gold);
                upgrades.back().emplace_back(r.level, total);
            };
            std::ostringstream lines;
            if (bot.Run(lines) != 0) {
                std::cerr << "economy: seed " << seed << " ended early (see the log)\n";
                ++failures;
            }
        }
        std::filesystem::remove_all(dataDir, ec);
        std::cerr << "economy: seed " << seed << " done\n";
    }

    std::ofstream csv(out / "economy.csv");
    csv << "seed,level,levelId,result,mask,offer,gold,time";
    for (const char* name : kUpgradeNames)
        csv << ",upgrade" << name;
    csv << '\n';
    for (const Row& row : rows) {
        const App::LevelReport& r = row.report;
        csv << row.seed << ',' << r.level << ',' << (r.levelId ? std::to_string(*r.levelId) : std::string())
            << ',' << r.result << ',' << r.mask << ',' << r.offer << ',' << r.gold << ',' << r.time;
        for (int u : r.upgrades)
            csv << ',' << u;
        csv << '\n';
    }
    if (!csv) {
        std::cerr << "economy: cannot write " << (out / "economy.csv").string() << '\n';
        return 1;
    }

    Engine::Image chart = Engine::Image::Filled(900, 720, {1.0f, 1.0f, 1.0f, 1.0f});
    Panel(chart, 20, 200, mask);
    Panel(chart, 260, 200, gold);
    Panel(chart, 500, 200, upgrades);
    if (!chart.WritePng((out / "economy.png").string())) return 1;
    std::cout
        << "economy: " << rows.size() << " levels over " << seeds.size() << " seeds -> "
        << (out / "economy.csv").string() << ", " << (out / "economy.png").string()
        << " (charts top to bottom: mask at the finish, gold held, upgrade levels; one colour per seed)\n";
    return failures ? 1 : 0;
}
