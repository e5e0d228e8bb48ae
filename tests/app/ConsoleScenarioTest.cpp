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

TEST(ConsoleScenario, ProjectAnswersWhereAnObjectIsOnScreen) {
    const TestSupport::TempDir temp("project");
    const std::filesystem::path& dir = temp.Root();
    const auto answers = RunConsole(dir,
                                    "step 25\ndebug start\nstep 3\nproject Runner/Player\n"
                                    "project Runner/Player extra\nproject nowhere\nproject\nquit\n");
    ASSERT_EQ(answers.size(), 8u);
    const nlohmann::json& runner = answers[3];
    ASSERT_EQ(runner["ok"], true) << runner;
    EXPECT_NEAR(runner["x"].get<double>(), 0.5, 0.2) << "the running character is in the middle: " << runner;
    EXPECT_GT(runner["y"].get<double>(), 0.0);
    EXPECT_LT(runner["y"].get<double>(), 1.0);
    EXPECT_EQ(runner["visible"], true);
    EXPECT_EQ(answers[4]["ok"], false);
    EXPECT_EQ(answers[5]["ok"], false);
    EXPECT_NE(answers[5]["error"].get<std::string>().find("nowhere"), std::string::npos);
    EXPECT_EQ(answers[6]["ok"], false);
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

// True when the `ui` answer lists a shown control at `path`.
bool Lists(const nlohmann::json& ui, const std::string& path) {
    return ui.dump().find("\"" + path + "\"") != std::string::npos;
}

TEST(ConsoleScenario, EscapeClosesTheTopPanelPausesTheRunAndAsksBeforeQuitting) {
    const TestSupport::TempDir temp("escape");
    const std::filesystem::path& dir = temp.Root();
    const std::string quitButton = "UICanvas/QuitConfirmPanel/Card/Buttons/QuitButton";
    const std::string settingsBack = "UICanvas/SettingsPanel/Card/BackButton";
    const auto a = RunConsole(dir,
                              "step 22\n"                   // 0: the menu
                              "key escape\nstep 0.1\nui\n"  // 1-3: asks
                              "key escape\nstep 0.1\nui\n"  // 4-6: closed
                              "click UICanvas/MenuPanel/TopLayer/SettingsButton\nstep 0.1\nui\n"  // 7-9
                              "key escape\nstep 0.1\nui\n"                                        // 10-12
                              "debug start\nstep 1\n"                                             // 13-14
                              "key escape\nstep 0.1\nstep 1\n"  // 15-17: paused
                              "key escape\nstep 0.1\n"          // 18-19: resumed
                              "key escape\nstep 0.1\n"          // 20-21: paused
                              "click UICanvas/PausePanel/Card/Buttons/MenuButton\nstep 0.5\n"  // 22-23
                              "key escape\nstep 0.1\n"                                         // 24-25: asks
                              "click " +
                                  quitButton + "\nstep 0.1\nstate\n");  // 26: quits
    ASSERT_EQ(a.size(), 27u) << "the quit button ends the session";
    ASSERT_EQ(a[0]["state"], "Menu");
    EXPECT_TRUE(Lists(a[3], quitButton)) << "Esc in the menu asks before quitting";
    EXPECT_FALSE(Lists(a[6], quitButton)) << "Esc closes the question";
    EXPECT_TRUE(Lists(a[9], settingsBack));
    EXPECT_FALSE(Lists(a[12], settingsBack)) << "Esc closes the top panel";
    EXPECT_EQ(a[12]["ok"], true);

    ASSERT_EQ(a[14]["state"], "Gameplay");
    EXPECT_EQ(a[16]["timeScale"], 0.0) << "Esc pauses the run";
    EXPECT_EQ(a[17]["time"], a[16]["time"]) << "no game time passes while paused";
    EXPECT_GT(a[17]["realTime"].get<double>(), a[16]["realTime"].get<double>());
    EXPECT_EQ(a[19]["timeScale"], 1.0) << "Esc on the pause panel resumes";
    EXPECT_GT(a[19]["time"].get<double>(), a[17]["time"].get<double>());
    EXPECT_EQ(a[21]["timeScale"], 0.0);
    EXPECT_TRUE(a[22]["ok"]);
    EXPECT_EQ(a[23]["state"], "Menu") << "the pause panel's menu button leaves the run";
    EXPECT_EQ(a[23]["timeScale"], 1.0);
    EXPECT_EQ(a[23]["level"], 1) << "an unfinished run does not move the counter";
    EXPECT_TRUE(a[26]["ok"]);
}

}  // namespace
