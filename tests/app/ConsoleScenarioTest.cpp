// Drives the mask-market executable through its console, as a player's tools and the bot do.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/TempDir.h"

namespace {

// Runs the game headless with `commands` on standard input and returns the answer lines.
std::vector<nlohmann::json> RunConsole(const std::filesystem::path& dataDir, const std::string& commands) {
    const std::filesystem::path input = dataDir / "commands.txt";
    std::ofstream(input) << commands;
    const std::string cmd = std::string(MM_BINARY_DIR) +
                            "/mask-market --headless --console --seed 7 --data-dir '" + dataDir.string() +
                            "' < '" + input.string() + "' 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::vector<nlohmann::json> answers;
    if (!pipe) return answers;
    char buffer[1 << 16];
    std::string line;
    while (fgets(buffer, sizeof buffer, pipe)) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            answers.push_back(nlohmann::json::parse(line, nullptr, false));
            line.clear();
        }
    }
    EXPECT_EQ(pclose(pipe), 0);
    return answers;
}

TEST(ConsoleScenario, EveryCommandAnswersOneJsonLine) {
    const TestSupport::TempDir temp("scenario");
    const std::filesystem::path& dir = temp.Root();
    const auto answers =
        RunConsole(dir, "help\nstep 0.5\nstate\nnosuch\nstep -1\nget nowhere Component x\nquit\nstep 1\n");
    ASSERT_EQ(answers.size(), 7u) << "quit ends the session; nothing after it runs";
    for (const auto& a : answers)
        ASSERT_FALSE(a.is_discarded());
    EXPECT_TRUE(answers[0]["ok"]);
    EXPECT_TRUE(answers[1]["ok"]);
    EXPECT_NEAR(answers[1]["realTime"].get<double>(), 0.5, 1e-3);
    EXPECT_NEAR(answers[2]["realTime"].get<double>(), 0.5, 1e-3) << "state does not advance time";
    for (size_t i : {3u, 4u, 5u}) {
        EXPECT_FALSE(answers[i]["ok"]);
        EXPECT_TRUE(answers[i]["error"].is_string());
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "store.db"));
}

TEST(ConsoleScenario, BadCommandLineIsRefusedWithOneLine) {
    const std::string cmd = std::string(MM_BINARY_DIR) + "/mask-market --seed banana 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512] = {};
    std::string out;
    while (fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    EXPECT_NE(pclose(pipe), 0);
    EXPECT_NE(out.find("--seed"), std::string::npos);
}

}  // namespace
