#pragma once
// Runs the game's executable with --autoplay as players run it and collects its output lines.

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace TestSupport {

/// The lines an autoplay run printed and its exit code.
struct BotRun {
    std::vector<std::string> lines;
    int exitCode = -1;
};

/// `mask-market --autoplay LEVELS --seed SEED EXTRA` on a fresh data directory.
inline BotRun RunBot(const std::string& levels, uint32_t seed, const std::string& extra = {}) {
    const TempDir temp("autoplay");
    const std::filesystem::path& dir = temp.Root();
    const std::string cmd = std::string(MM_BINARY_DIR) + "/mask-market --autoplay " + levels + " --seed " +
                            std::to_string(seed) + " --data-dir '" + dir.string() + "' " + extra +
                            " 2>/dev/null";
    BotRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (!pipe) return run;
    char buffer[1 << 14];
    std::string line;
    while (fgets(buffer, sizeof buffer, pipe)) {
        line += buffer;
        if (line.back() == '\n') {
            line.pop_back();
            run.lines.push_back(line);
            line.clear();
        }
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace TestSupport
