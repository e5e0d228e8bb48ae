// sfxgen: synthesises the game's sound effects and music loops and writes them as 16-bit mono WAV
// files under the assets folder (Sounds/ and Music/). The output is deterministic.
//
//   sfxgen [--out ASSETS_DIR] [--list] [NAME...]
//
// With names, only those files are written. --out defaults to the source tree's assets folder.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Wav.h"
#include "tools/sfxgen/Recipes.h"

namespace {

// With MM_SOURCE_DIR defined at compile time the folder is built from it, so the result doesn't
// depend on where the tool is started if that path is absolute. Otherwise the relative "assets" is
// resolved against the current working directory.
std::filesystem::path DefaultOut() {
#ifdef MM_SOURCE_DIR
    return std::filesystem::path(MM_SOURCE_DIR) / "assets";
#else
    return "assets";
#endif
}

// Returns the exit code that belongs to the stream, and main returns it directly: 2 on stderr
// after an unknown option, 0 on stdout after --help.
int Usage(FILE* to) {
    std::fprintf(to, "usage: sfxgen [--out ASSETS_DIR] [--list] [NAME...]\n");
    return to == stderr ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = DefaultOut();
    bool list = false;
    std::set<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        // Without a following argument --out fails this test, reaches the '-' branch below and is
        // reported as an unknown option.
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--list") == 0) {
            list = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            return Usage(stdout);
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "sfxgen: unknown option '%s'\n", argv[i]);
            return Usage(stderr);
        } else {
            wanted.insert(argv[i]);
        }
    }

    std::vector<SfxGen::Recipe> recipes = SfxGen::SoundRecipes();
    for (SfxGen::Recipe& r : SfxGen::MusicRecipes())
        recipes.push_back(std::move(r));

    if (list) {
        for (const SfxGen::Recipe& r : recipes)
            std::printf("%s/%s.wav  %s\n", r.folder.c_str(), r.name.c_str(), r.description.c_str());
        return 0;
    }
    // Names are checked before the first render, so one misspelt name ends the run with code 1 and
    // nothing written.
    for (const std::string& name : wanted) {
        bool known = false;
        for (const SfxGen::Recipe& r : recipes)
            known = known || r.name == name;
        if (!known) {
            std::fprintf(stderr, "sfxgen: no sound named '%s' (see --list)\n", name.c_str());
            return 1;
        }
    }

    int failures = 0;
    for (const SfxGen::Recipe& r : recipes) {
        if (!wanted.empty() && !wanted.count(r.name)) continue;
        SfxGen::Buffer buffer = r.render();
        std::vector<int16_t> pcm = buffer.ToPcm16();
        std::vector<uint8_t> bytes = Engine::Wav::Encode16(pcm, 1, buffer.rate);
        std::filesystem::path dir = out / r.folder;
        // A failure lands in ec instead of being thrown. It isn't read, because a missing folder
        // makes the open below fail and is reported there.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        std::filesystem::path file = dir / (r.name + ".wav");
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes buffered bytes, so the test that follows covers a failed open, write and
        // flush together. A failed file is counted, the remaining recipes still run, and the exit
        // code becomes 1.
        stream.close();
        if (!stream) {
            std::fprintf(stderr, "sfxgen: cannot write '%s'\n", file.string().c_str());
            ++failures;
            continue;
        }
        std::printf("%-28s %6.3f s %7zu bytes\n", (r.folder + "/" + r.name + ".wav").c_str(),
                    buffer.Seconds(), bytes.size());
    }
    return failures == 0 ? 0 : 1;
}
