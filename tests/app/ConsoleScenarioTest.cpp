// Drives the mask-market executable through its console, as a player's tools and the bot do.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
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
    // popen opens a pipe in one direction, here for reading the answers, so the commands reach the
    // game through a file.
    const std::filesystem::path input = dataDir / "commands.txt";
    // The temporary stream is closed at the end of this statement, which puts the whole text on
    // disk before the shell opens the file.
    std::ofstream(input) << commands;
    // The fixed seed makes runs repeatable, and dropping the error stream leaves only the
    // console's answers to parse.
    const std::string cmd = std::string(MM_BINARY_DIR) +
                            "/mask-market --headless --console --seed 7 --data-dir '" + dataDir.string() +
                            "' < '" + input.string() + "' 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::vector<nlohmann::json> answers;
    // The ASSERT macros cannot be used in a function that returns a value, so a failed start is
    // recorded above and ends here with no answers.
    if (!pipe) return answers;
    char buffer[1 << 16];
    std::string line;
    // One read holds at most 65535 characters, so a longer answer arrives in pieces, which are
    // joined until the newline shows that the line is complete.
    while (fgets(buffer, sizeof buffer, pipe)) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            // Parsing without exceptions turns a malformed line into a discarded value, which
            // keeps its place in the list so that the answers still match the commands by index.
            answers.push_back(nlohmann::json::parse(line, nullptr, false));
            line.clear();
        }
    }
    // The status covers the game's own exit, so a crash after the last answer fails the test too.
    EXPECT_EQ(pclose(pipe), 0);
    return answers;
}

TEST(ConsoleScenario, EveryCommandAnswersOneJsonLine) {
    const TestSupport::TempDir temp("scenario");
    const std::filesystem::path& dir = temp.Root();
    const auto answers =
        RunConsole(dir, "help\nstep 0.5\nstate\nnosuch\nstep -1\nget nowhere Component x\nquit\nstep 1\n");
    // The size is asserted, not just expected, because the checks below index into the list. Eight
    // commands go in and quit is the seventh, with an answer of its own.
    ASSERT_EQ(answers.size(), 7u) << "quit ends the session; nothing after it runs";
    for (const auto& a : answers)
        ASSERT_FALSE(a.is_discarded());
    EXPECT_TRUE(answers[0]["ok"]);
    EXPECT_TRUE(answers[1]["ok"]);
    EXPECT_NEAR(answers[1]["realTime"].get<double>(), 0.5, 1e-3);
    EXPECT_NEAR(answers[2]["realTime"].get<double>(), 0.5, 1e-3) << "state does not advance time";
    // These are the unknown command, the negative step and the lookup of a missing object. Each is
    // refused with an error text, and the session goes on.
    for (size_t i : {3u, 4u, 5u}) {
        EXPECT_FALSE(answers[i]["ok"]);
        EXPECT_TRUE(answers[i]["error"].is_string());
    }
    // The save store is created in the directory given on the command line.
    EXPECT_TRUE(std::filesystem::exists(dir / "store.db"));
}

// Every line gets its answer: a blank one says it holds no command; a screenshot that cannot be written
// (a full device) fails instead of answering ok; a value nested too deep is refused.
TEST(ConsoleScenario, BlankLinesFailedWritesAndDeepValuesAreAnswered) {
    const TestSupport::TempDir dirTemp("scenario-faults");
    const std::filesystem::path& dir = dirTemp.Root();
    // Five thousand arrays, one inside the other: short as text, but very deep for a parser that
    // recurses once per level.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    const auto answers = RunConsole(
        dir, "step 0.1\n\n   \nscreenshot /dev/full\nremote levelOrder " + deep + "\nstate\nquit\n");
    ASSERT_EQ(answers.size(), 7u);
    // Answer 1 belongs to the line with no characters and answer 2 to the one holding just spaces.
    for (int i : {1, 2}) {
        EXPECT_FALSE(answers[i]["ok"]);
        EXPECT_NE(answers[i]["error"].get<std::string>().find("empty line"), std::string::npos);
    }
    // On Linux /dev/full can be opened but refuses writes with a "no space" error, so the failure
    // appears only once data is written.
    EXPECT_FALSE(answers[3]["ok"]) << answers[3].dump();
    EXPECT_FALSE(answers[4]["ok"]) << answers[4].dump();
    // The session is still usable after four refused lines in a row.
    EXPECT_TRUE(answers[5]["ok"]);
}

// SIGTERM and SIGINT end the game through its normal exit, whether it waits for a console line or runs
// a long step.
TEST(ConsoleScenario, StopSignalsEndTheGameCleanly) {
    // Two signals in two situations make four separate runs of the game.
    for (int sig : {SIGTERM, SIGINT}) {
        for (const char* first : {"", "step 86400\n"}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + (*first ? " during a step" : " at the prompt"));
            const TestSupport::TempDir dirTemp("scenario-signal");
            const std::filesystem::path& dir = dirTemp.Root();
            // The pipe stays open and silent, so the game waits for input instead of reaching the
            // end of it.
            int input[2];
            ASSERT_EQ(pipe(input), 0);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                dup2(input[0], 0);
                // The child gives up its copy of the write end; while it held one, its own input
                // could not reach an end.
                close(input[1]);
                const int null = open("/dev/null", O_WRONLY);
                dup2(null, 1);
                dup2(null, 2);
                const std::string exe = std::string(MM_BINARY_DIR) + "/mask-market";
                const std::string data = dir.string();
                // The argument list has to end with a null pointer, and the cast gives it the
                // pointer type a variadic call needs.
                execl(exe.c_str(), exe.c_str(), "--headless", "--console", "--data-dir", data.c_str(),
                      static_cast<char*>(nullptr));
                // Reached only if the game could not be started. _exit leaves without running the
                // test program's own exit handlers in the forked copy, and 127 then fails the
                // status check below.
                _exit(127);
            }
            close(input[0]);
            // The step asks for a full day of game time, so that the signal arrives while it is
            // still running.
            if (*first) ASSERT_GT(write(input[1], first, std::strlen(first)), 0);
            // Gives the game 0.7 s to start and reach the prompt or the long step before the
            // signal is sent.
            usleep(700 * 1000);
            kill(child, sig);
            int status = 0;
            pid_t done = 0;
            // Polls up to 50 times, 0.1 s apart, which makes the 5 s limit. waitpid returns 0
            // while the child is still running.
            for (int i = 0; i < 50 && done == 0; ++i) {
                usleep(100 * 1000);
                done = waitpid(child, &status, WNOHANG);
            }
            // Closed only after the wait: an earlier close would end the game's input, and its
            // exit could then no longer be credited to the signal.
            close(input[1]);
            if (done == 0) {
                // A game that hangs is killed and collected, so no process outlives the test and
                // its temporary directory.
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                FAIL() << "the game did not end within 5 s";
            }
            // This is false for a process ended by the signal's default action, so the game must
            // have handled the signal and exited by itself.
            EXPECT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
    }
}

TEST(ConsoleScenario, ProjectAnswersWhereAnObjectIsOnScreen) {
    const TestSupport::TempDir temp("scenario");
    const std::filesystem::path& dir = temp.Root();
    // The first step passes the start-up and the last one lets the run get going before the
    // positions are asked. Answer 3 is the valid request; 4 to 6 have an extra word, an unknown
    // object and no object.
    const auto answers = RunConsole(dir,
                                    "step 25\ndebug start\nstep 3\nproject Runner/Player\n"
                                    "project Runner/Player extra\nproject nowhere\nproject\nquit\n");
    ASSERT_EQ(answers.size(), 8u);
    const nlohmann::json& runner = answers[3];
    ASSERT_EQ(runner["ok"], true) << runner;
    // Positions are fractions of the screen, so 0.5 is the middle and the tolerance allows 0.3 to
    // 0.7.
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
    // The error stream is joined to the output, so the message is caught whichever one it is
    // written to.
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
    // Searches the answer's text for the path in quotes. The quotes keep a path from matching as
    // part of a longer one, such as a panel's path inside that of its button.
    return ui.dump().find("\"" + path + "\"") != std::string::npos;
}

TEST(ConsoleScenario, EscapeClosesTheTopPanelPausesTheRunAndAsksBeforeQuitting) {
    const TestSupport::TempDir temp("scenario");
    const std::filesystem::path& dir = temp.Root();
    const std::string quitButton = "UICanvas/QuitConfirmPanel/Card/Buttons/QuitButton";
    const std::string settingsBack = "UICanvas/SettingsPanel/Card/BackButton";
    // The number after each line is the index of its answer in the list. A key press is followed
    // by a short step before the result is looked at.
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
    // The click on the quit button is answer 26, the last one; the two commands after it get none.
    ASSERT_EQ(a.size(), 27u) << "the quit button ends the session";
    ASSERT_EQ(a[0]["state"], "Menu");
    EXPECT_TRUE(Lists(a[3], quitButton)) << "Esc in the menu asks before quitting";
    EXPECT_FALSE(Lists(a[6], quitButton)) << "Esc closes the question";
    EXPECT_TRUE(Lists(a[9], settingsBack));
    EXPECT_FALSE(Lists(a[12], settingsBack)) << "Esc closes the top panel";
    EXPECT_EQ(a[12]["ok"], true);

    ASSERT_EQ(a[14]["state"], "Gameplay");
    EXPECT_EQ(a[16]["timeScale"], 0.0) << "Esc pauses the run";
    // Answer 16 comes just after the pause and 17 a second later. Equal game times with a growing
    // real time show that the step ran but the run stood still.
    EXPECT_EQ(a[17]["time"], a[16]["time"]) << "no game time passes while paused";
    EXPECT_GT(a[17]["realTime"].get<double>(), a[16]["realTime"].get<double>());
    EXPECT_EQ(a[19]["timeScale"], 1.0) << "Esc on the pause panel resumes";
    EXPECT_GT(a[19]["time"].get<double>(), a[17]["time"].get<double>());
    EXPECT_EQ(a[21]["timeScale"], 0.0);
    EXPECT_TRUE(a[22]["ok"]);
    EXPECT_EQ(a[23]["state"], "Menu") << "the pause panel's menu button leaves the run";
    EXPECT_EQ(a[23]["timeScale"], 1.0);
    // Leaving through the pause panel brings back normal speed as well, so the menu is not left
    // frozen.
    EXPECT_EQ(a[23]["level"], 1) << "an unfinished run does not move the counter";
    EXPECT_TRUE(a[26]["ok"]);
}

// The first level as a player meets it from a fresh start: PLAY on the very first menu frame, a finger
// held on the road, the runner in the middle of the view along the road, a SELL control in reach at
// the desk, and the sale's reward on the gold counter by the time the success screen is left.
TEST(ConsoleScenario, AFreshPlayerWinsTheFirstLevelFromTheFirstMenuFrame) {
    const TestSupport::TempDir dirTemp("scenario-first-level");
    const std::filesystem::path& dir = dirTemp.Root();
    constexpr int kLooks = 40;  // 10 s of road, looked at every quarter second
    // Three answers come before the loop: the step to the menu, the click on PLAY and the finger
    // going down.
    std::string commands = "step 21.5\nclick UICanvas/MenuPanel/MainMenu/StartButton\ntouch down 0.5 0.25\n";
    // Each round adds two answers, the step and then the position, so round i has its position at
    // index 4 + 2 * i.
    for (int i = 0; i < kLooks; ++i)
        commands += "step 0.25\nproject Runner/Player\n";
    commands +=
        "touch up\nstep 8\nui\nclick UICanvas/FinishPanel/AcceptButton\nstep 6\n"
        "click UICanvas/FinishSuccessPanel/RewardMultiplier/ClaimButton\nstep 5\nquit\n";
    const auto a = RunConsole(dir, commands);
    // 3 + 80 + 8 = 91 answers; the eight run from lifting the finger to quit.
    ASSERT_EQ(a.size(), 3u + 2u * kLooks + 8u);
    ASSERT_EQ(a[0]["state"], "Menu") << "the menu opens on this frame: " << a[0];
    ASSERT_TRUE(a[1]["ok"]) << a[1];
    for (int i = 0; i < kLooks; ++i) {
        const nlohmann::json& look = a[4 + 2 * i];
        ASSERT_TRUE(look["ok"]) << look;
        const double x = look["x"], y = look["y"];
        EXPECT_TRUE(x >= 0.3 && x <= 0.7 && y >= 0.15 && y <= 0.6)
            << "the runner left the middle of the view " << 0.25 * (i + 1) << " s into the run: " << look;
    }
    // 3 + 80 + 2 = 85, since lifting the finger and the 8 s step come before the list of controls.
    // The later answers are counted from here.
    const size_t ui = 3 + 2 * kLooks + 2;
    const nlohmann::json* sell = nullptr;
    // The loop variable has to be a reference: the address kept here must point into the answer
    // list, not at a copy that ends with the round.
    for (const nlohmann::json& b : a[ui]["buttons"])
        if (b["path"] == "UICanvas/FinishPanel/AcceptButton") sell = &b;
    ASSERT_NE(sell, nullptr) << "the runner reached the desk and SELL shows: " << a[ui];
    // Nothing lies over the button, so a player's touch would reach it too.
    EXPECT_TRUE((*sell)["coveredBy"].is_null()) << *sell;
    EXPECT_TRUE(a[ui + 1]["ok"]) << a[ui + 1];
    EXPECT_EQ(a[ui + 2]["state"], "FinishSuccess") << a[ui + 2];
    EXPECT_TRUE(a[ui + 3]["ok"]) << a[ui + 3];
    EXPECT_EQ(a[ui + 4]["state"], "Menu") << a[ui + 4];
    // The finished level moves the counter from 1 to 2, unlike a run left through the pause panel.
    EXPECT_EQ(a[ui + 4]["level"], 2);
    EXPECT_GT(a[ui + 4]["gold"].get<double>(), 0.0) << "the sale reached the gold counter";
    // Compares the menu's gold with the gold shown on the success screen, before the reward was
    // claimed.
    EXPECT_GE(a[ui + 4]["gold"].get<double>(), a[ui + 2]["gold"].get<double>()) << "nothing was taken back";
}

}  // namespace
