// A player with a keyboard and no mouse: the menus, the settings and a whole level, through the console's
// key events only (plus `step` to let time pass and `ui`/`state`/`prefs` to look).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/TempDir.h"

namespace {

/// The game headless with its console on a pair of pipes, one command answered at a time.
class Session {
public:
    explicit Session(const std::filesystem::path& dataDir) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            std::freopen("/dev/null", "w", stderr);
            const std::string exe = std::string(MM_BINARY_DIR) + "/mask-market";
            execl(exe.c_str(), exe.c_str(), "--headless", "--console", "--seed", "3", "--data-dir",
                  dataDir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        _to = fdopen(in[1], "w");
        _from = fdopen(out[0], "r");
    }
    ~Session() {
        if (_to) {
            std::fputs("quit\n", _to);
            std::fclose(_to);
        }
        if (_from) std::fclose(_from);
        if (_pid > 0) waitpid(_pid, nullptr, 0);
    }

    nlohmann::json Run(const std::string& command) {
        if (!_to || !_from) return nlohmann::json();
        std::fputs((command + "\n").c_str(), _to);
        std::fflush(_to);
        std::string line;
        char buffer[1 << 16];
        while (std::fgets(buffer, sizeof buffer, _from)) {
            line += buffer;
            if (!line.empty() && line.back() == '\n') break;
        }
        return nlohmann::json::parse(line, nullptr, false);
    }
    std::string Focused() {
        const nlohmann::json ui = Run("ui");
        return ui.contains("focused") && ui["focused"].is_string() ? ui["focused"].get<std::string>() : "";
    }
    /// Presses Tab until the focus is on a path ending in `name`; false after a full round of tries.
    bool TabTo(const std::string& name) {
        for (int i = 0; i < 30; ++i) {
            Run("key tab");
            Run("step 0.05");
            const std::string f = Focused();
            if (f.size() >= name.size() && f.compare(f.size() - name.size(), name.size(), name) == 0)
                return true;
        }
        return false;
    }
    /// A finish panel's buttons are on screen.
    bool FinishShown() {
        const nlohmann::json ui = Run("ui");
        for (const auto& b : ui["buttons"])
            if (b["path"].get<std::string>().rfind("UICanvas/Finish", 0) == 0) return true;
        return false;
    }
    int PrefValue(const std::string& key) {
        const nlohmann::json prefs = Run("prefs");
        for (const auto& p : prefs["prefs"])
            if (p["key"] == key) return p["value"].get<int>();
        return -1;
    }

private:
    pid_t _pid = -1;
    FILE* _to = nullptr;
    FILE* _from = nullptr;
};

TEST(KeyboardPlay, SettingsAreReachedAndSwitchedWithTabAndEnter) {
    const TestSupport::TempDir temp("keys-settings");
    Session game(temp.Path("data"));
    ASSERT_EQ(game.Run("step 25")["state"], "Menu");
    EXPECT_EQ(game.Focused(), "") << "no focus ring until Tab is pressed";
    ASSERT_TRUE(game.TabTo("TopLayer/SettingsButton"));
    game.Run("key return");
    game.Run("step 1");
    ASSERT_TRUE(game.TabTo("LargeTextButton")) << "the settings panel's switches take the focus";
    game.Run("key space");
    game.Run("step 0.2");
    EXPECT_EQ(game.PrefValue("IsLargeTextEnabled"), 1);
    ASSERT_TRUE(game.TabTo("ReducedShakeButton"));
    game.Run("key return");
    game.Run("step 0.2");
    EXPECT_EQ(game.PrefValue("IsReducedShakeEnabled"), 1);
    ASSERT_TRUE(game.TabTo("SettingsPanel/Card/BackButton"));
    game.Run("key return");
    game.Run("step 1");
    EXPECT_FALSE(game.TabTo("LargeTextButton")) << "the closed panel's controls are out of the Tab order";
}

TEST(KeyboardPlay, ALevelIsPlayedAndFinishedWithKeysAlone) {
    const TestSupport::TempDir temp("keys-level");
    Session game(temp.Path("data"));
    ASSERT_EQ(game.Run("step 25")["state"], "Menu");
    game.Run("key space");  // no focus: the tap on the open road starts the level
    ASSERT_EQ(game.Run("step 1")["state"], "Gameplay");
    // Steer with the arrows on the way.
    game.Run("key right down");
    game.Run("step 1");
    game.Run("key right up");
    game.Run("key left down");
    game.Run("step 0.5");
    game.Run("key left up");
    // The finish: Tab to a control and Enter, until the game is back in the menu at the next level.
    nlohmann::json state;
    int presses = 0;
    for (int i = 0; i < 120; ++i) {
        state = game.Run("step 1");
        if (state["state"] == "Menu" && state["level"] == 2) break;
        if (state["state"] == "Gameplay" && !game.FinishShown()) continue;  // still on the road
        game.Run("key tab");
        game.Run("step 0.05");
        if (!game.Focused().empty()) ++presses;
        game.Run("key return");
    }
    EXPECT_EQ(state["state"], "Menu") << state.dump();
    EXPECT_EQ(state["level"], 2) << "the level was finished";
    EXPECT_GT(presses, 0) << "the finish was answered through the focus";
}

}  // namespace
