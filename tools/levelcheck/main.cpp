// levelcheck: validates the runner level content (stage table, stage templates, finish, catalogue, order
// lists) and builds every catalogue level. Prints one line per problem on standard output; exit code 0
// when the content is sound, 1 on any problem, 2 on a bad command line.
//
//   levelcheck [--assets DIR] [--no-build]

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "runner/levels/LevelCheck.h"

int main(int argc, char** argv) {
    Runner::LevelCheckOptions options;
    std::string assetDir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
            assetDir = argv[++i];
        } else if (std::strcmp(argv[i], "--no-build") == 0) {
            options.buildLevels = false;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "usage: levelcheck [--assets DIR] [--no-build]\n"
                "  --assets DIR  check the content of DIR instead of the game's assets/\n"
                "  --no-build    only look the layouts up; do not build the levels\n");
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
    return problems.empty() ? 0 : 1;
}
