// The module table in CMake (written to mm_modules.json at configure time) is the only allowed set of
// include edges: a file may include its own module and what its module builds on, directly or through
// another module. Only the window-system backends (engine files named Gl* or Sdl*) and the benchmarks'
// own GL programs (bench/Gl*) include SDL or GL.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct ModuleTable {
    std::map<std::string, std::string> folder;               ///< library -> source folder
    std::map<std::string, std::set<std::string>> reachable;  ///< library -> what it may use
};

// Declared edges name libraries; "mm_engine" stands for every engine module.
ModuleTable ReadTable(const nlohmann::json& doc) {
    ModuleTable table;
    std::map<std::string, std::vector<std::string>> direct;
    for (const auto& [lib, entry] : doc.items())
        table.folder[lib] = entry.at("folder").get<std::string>();
    for (const auto& [lib, entry] : doc.items()) {
        for (const auto& d : entry.at("deps")) {
            const std::string dep = d.get<std::string>();
            if (dep == "mm_engine") {
                for (const auto& [other, folder] : table.folder)
                    if (folder.rfind("engine/", 0) == 0) direct[lib].push_back(other);
            } else {
                direct[lib].push_back(dep);
            }
        }
    }
    for (const auto& [lib, folder] : table.folder) {
        std::set<std::string>& seen = table.reachable[lib];
        std::vector<std::string> todo = direct[lib];
        while (!todo.empty()) {
            const std::string cur = todo.back();
            todo.pop_back();
            if (!seen.insert(cur).second) continue;
            for (const auto& next : direct[cur])
                todo.push_back(next);
        }
    }
    return table;
}

// The library whose folder is the longest prefix of `path` (relative to the source root), or "".
std::string Owner(const ModuleTable& table, const std::string& path) {
    std::string best, bestFolder;
    for (const auto& [lib, folder] : table.folder) {
        if (path.rfind(folder + "/", 0) == 0 && folder.size() > bestFolder.size()) {
            best = lib;
            bestFolder = folder;
        }
    }
    return best;
}

bool IsPlatformFile(const std::string& path) {
    // The renderer's and the mixer's backends, the window loop of the executable, and the benchmarks'
    // own GL programs (the floor a rendered frame is measured against).
    static const std::regex platform(
        R"(^(engine/(render|audio)/(Gl|Sdl)[A-Za-z0-9_]*|app/platform/[A-Za-z0-9_]+|bench/Gl[A-Za-z0-9_]*)\.(cpp|h)$)");
    return std::regex_match(path, platform);
}

bool IsWindowSystemHeader(const std::string& header) {
    static const std::regex windowSystem(R"(^(SDL|SDL2/|GL/|GLES|EGL/|glad|KHR/).*)");
    return std::regex_match(header, windowSystem);
}

// Every include edge of the files under `root`'s module folders (and tests/, bench/, tools/ for window
// system headers) that the table does not allow, one line each.
std::vector<std::string> Violations(const ModuleTable& table, const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::set<std::string> folders;
    for (const auto& [lib, folder] : table.folder)
        folders.insert(folder);
    for (const char* extra : {"tests", "bench", "tools", "fuzz"})
        folders.insert(extra);
    std::vector<std::string> out;
    std::set<std::string> scanned;
    for (const auto& folder : folders) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string path = fs::relative(entry.path(), root).generic_string();
            if (!scanned.insert(path).second) continue;
            const std::string owner = Owner(table, path);
            const bool platform = IsPlatformFile(path);
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string header = m[2];
                const std::string where = path + ":" + std::to_string(number) + " includes " + header;
                if (IsWindowSystemHeader(header)) {
                    if (!platform) out.push_back(where + ": SDL or GL outside the platform files");
                    continue;
                }
                if (owner.empty() || m[1] != "\"") continue;
                const std::string target = Owner(table, header);
                if (target.empty() || target == owner) continue;
                // The platform backends implement engine interfaces and may see every engine module.
                if (platform && table.folder.at(target).rfind("engine/", 0) == 0) continue;
                if (!table.reachable.at(owner).count(target))
                    out.push_back(where + ": " + owner + " does not build on " + target);
            }
        }
    }
    return out;
}

TEST(Layering, CatchesUndeclaredEdgesCyclesThroughIncludesAndWindowSystemHeaders) {
    TestSupport::TempDir dir("layering");
    const auto Write = TestSupport::WriteText;
    const ModuleTable table = ReadTable(nlohmann::json::parse(R"({
        "mm_engine_core": {"folder": "engine/core", "deps": []},
        "mm_engine_camera": {"folder": "engine/camera", "deps": ["mm_engine_core"]},
        "mm_engine_render": {"folder": "engine/render", "deps": ["mm_engine_camera"]},
        "mm_game": {"folder": "game", "deps": ["mm_engine"]}
    })"));
    Write(dir.Root() / "engine/render/Frame.cpp",
          "#include \"engine/core/Log.h\"\n#include \"engine/camera/Brain.h\"\n");
    Write(dir.Root() / "engine/camera/Brain.h", "#pragma once\n#include \"engine/render/Frame.h\"\n");
    Write(dir.Root() / "engine/core/Log.cpp", "#include <SDL.h>\n#include \"game/Flow.h\"\n");
    Write(dir.Root() / "engine/render/GlDevice.cpp", "#include <GL/gl.h>\n#include \"engine/core/Log.h\"\n");
    Write(dir.Root() / "game/Flow.cpp", "#include \"engine/render/Frame.h\"\n#include <vector>\n");
    Write(dir.Root() / "tests/x/XTest.cpp", "#include <SDL2/SDL.h>\n");

    const std::vector<std::string> found = Violations(table, dir.Root());
    const std::vector<std::string> expected = {
        "engine/camera/Brain.h:2 includes engine/render/Frame.h: mm_engine_camera does not build on "
        "mm_engine_render",
        "engine/core/Log.cpp:1 includes SDL.h: SDL or GL outside the platform files",
        "engine/core/Log.cpp:2 includes game/Flow.h: mm_engine_core does not build on mm_game",
        "tests/x/XTest.cpp:1 includes SDL2/SDL.h: SDL or GL outside the platform files",
    };
    std::vector<std::string> sorted = found;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, expected);
}

TEST(Layering, TheSourceTreeKeepsToTheModuleTable) {
    std::ifstream in(fs::path(MM_BINARY_DIR) / "mm_modules.json");
    ASSERT_TRUE(in) << "mm_modules.json is written when CMake configures the build tree";
    const ModuleTable table = ReadTable(nlohmann::json::parse(in));
    ASSERT_TRUE(table.folder.count("mm_engine_core"));
    ASSERT_TRUE(table.folder.count("mm_app"));

    for (const auto& [lib, reach] : table.reachable)
        EXPECT_FALSE(reach.count(lib)) << lib << " builds on itself through the table";

    const std::vector<std::string> found = Violations(table, MM_SOURCE_DIR);
    std::string report;
    for (const auto& line : found)
        report += "\n  " + line;
    EXPECT_TRUE(found.empty()) << found.size() << " include edges break the module table:" << report;
}

}  // namespace
