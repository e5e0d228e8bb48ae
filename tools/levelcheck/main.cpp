// levelcheck: validates the runner level content (stage table, stage templates, finish, catalogue, order
// lists) and builds every catalogue level. Prints one line per problem on standard output; exit code 0
// when the content is sound, 1 on any problem, 2 on a bad command line.
//
//   levelcheck [--assets DIR] [--no-build] [--maps DIR [--seeds N] [--bot-levels N]]
//
// --maps also draws a top-down map of every catalogue level into DIR with an index.html beside them.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "runner/levels/LevelCheck.h"
#include "tools/levelcheck/Maps.h"

int main(int argc, char** argv) {
    Runner::LevelCheckOptions options;
    std::string assetDir, mapDir;
    int seeds = 3, botLevels = 80;
    auto count = [&](int& i, int& out) {
        if (i + 1 >= argc) return false;
        out = std::atoi(argv[++i]);
        return out >= 0;
    };
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
            assetDir = argv[++i];
        } else if (std::strcmp(argv[i], "--maps") == 0 && i + 1 < argc) {
            mapDir = argv[++i];
        } else if (std::strcmp(argv[i], "--seeds") == 0 || std::strcmp(argv[i], "--bot-levels") == 0) {
            if (!count(i, argv[i][2] == 's' ? seeds : botLevels)) {
                std::fprintf(stderr, "levelcheck: %s needs a number\n", argv[i - 1]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--no-build") == 0) {
            options.buildLevels = false;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "usage: levelcheck [--assets DIR] [--no-build] [--maps DIR [--seeds N] [--bot-levels N]]\n"
                "  --assets DIR      check the content of DIR instead of the game's assets/\n"
                "  --no-build        only look the layouts up; do not build the levels\n"
                "  --maps DIR        also draw a map of every level (level-ID.png) and DIR/index.html\n"
                "  --seeds N         the bot plays N seeds for the maps' win rates (default 3; 0: none)\n"
                "  --bot-levels N    levels the bot plays per seed (default 80)\n");
            return 0;
        } else {
            std::fprintf(stderr, "levelcheck: unknown argument '%s' (try --help)\n", argv[i]);
            return 2;
        }
    }
    if (!assetDir.empty() && !std::filesystem::is_directory(assetDir)) {
        std::fprintf(stderr, "levelcheck: '%s' is not a folder\n", assetDir.c_str());
        return 2;
    }

    Engine::World world;
    if (!assetDir.empty()) world.Get<Engine::Assets>().SetRoot(std::filesystem::absolute(assetDir));
    const std::vector<std::string> problems = Runner::CheckLevelContent(world, options);
    for (const std::string& line : problems)
        std::printf("%s\n", line.c_str());
    if (problems.empty())
        std::fprintf(stderr, "levelcheck: the level content in %s is sound\n",
                     world.Get<Engine::Assets>().Root().string().c_str());
    if (!mapDir.empty()) {
        std::vector<uint32_t> seedList;
        for (int s = 1; s <= seeds; ++s)
            seedList.push_back(static_cast<uint32_t>(s));
        const auto rates = LevelMaps::BotWinRates(seedList, botLevels);
        const int maps = LevelMaps::WriteMaps(world, mapDir, rates, seedList);
        std::fprintf(stderr, "levelcheck: %d level maps and index.html written to %s\n", maps,
                     mapDir.c_str());
        if (maps == 0) return 1;
    }
    return problems.empty() ? 0 : 1;
}
