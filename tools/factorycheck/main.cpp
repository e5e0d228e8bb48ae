// factorycheck: builds a factory file and checks that it can be played: every kind a machine consumes
// is made somewhere, every stack pad has a pile, every pile and pad is reachable on the navigation mesh
// from the player's start, no pads overlap, the upgrade objects and data files (Arcade/Upgrades) are
// sound, the bonus spawner has an interval, a template and a spot per kind, and the bonus offers
// (Arcade/BonusOffers) are sound. Prints one line per problem (file and object) on standard output;
// exit code 0 when the factory is sound, 1 on any problem, 2 on a bad command line.
//
//   factorycheck [--assets DIR] [RESOURCE]      (RESOURCE defaults to Arcade/Factory)

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "arcade/ArcadeSceneObjects.h"
#include "arcade/bonus/BonusOffers.h"
#include "arcade/production/FactoryCheck.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

int main(int argc, char** argv) {
    std::string assetDir, resource = ArcadeIdle::FactorySource;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
            assetDir = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "usage: factorycheck [--assets DIR] [RESOURCE]\n"
                "  --assets DIR  read the content of DIR instead of the game's assets/\n"
                "  RESOURCE      the factory file to check (default %s)\n",
                ArcadeIdle::FactorySource);
            return 0;
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "factorycheck: unknown argument '%s' (try --help)\n", argv[i]);
            return 2;
        } else {
            resource = argv[i];
        }
    }
    if (!assetDir.empty() && !std::filesystem::is_directory(assetDir)) {
        std::fprintf(stderr, "factorycheck: '%s' is not a folder\n", assetDir.c_str());
        return 2;
    }
    Engine::World world;
    if (!assetDir.empty()) world.Get<Engine::Assets>().SetRoot(std::filesystem::absolute(assetDir));
    std::vector<std::string> problems = ArcadeIdle::CheckFactoryFile(world, resource);
    for (std::string& line :
         ArcadeIdle::Scripts::BonusItems::LoadBonusOffers(world.Get<Engine::Assets>()).problems)
        problems.push_back(std::move(line));
    for (const std::string& line : problems)
        std::printf("%s\n", line.c_str());
    if (problems.empty()) std::fprintf(stderr, "factorycheck: %s is sound\n", resource.c_str());
    const Engine::NavMesh& mesh = world.Get<Engine::NavMesh>();
    std::fprintf(stderr, "factorycheck: navigation mesh of %d polygons built in %.1f ms\n",
                 mesh.PolygonCount(), mesh.LastBuildMilliseconds());
    return problems.empty() ? 0 : 1;
}
