// Records sessions of the mask-market executable and plays them back headless.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

// Plays the game as a child process and compares what separate runs print. Game runs one command
// line through the shell and gathers the output into a GameRun; the tests use one run to make a
// recording and later runs to replay it. ReadBytes and WriteBytes make altered copies of a
// recording, which show how a replay that diverges or cannot be read ends. Each test works in its
// own temporary folder, and its runs follow one another because they share the input and error
// files there.
struct GameRun {
    std::vector<nlohmann::json> lines;  ///< standard output, one JSON value per line
    std::string errors;                 ///< standard error
    int exitCode = -1;
};

// Input and standard error go through files, so the pipe carries standard output alone and no
// second stream has to be drained. The arguments reach the shell as they are, so callers put
// single quotes around paths themselves. Each call overwrites stdin.txt and stderr.txt in the
// folder.
GameRun Game(const std::filesystem::path& dir, const std::string& arguments, const std::string& input = "") {
    const std::filesystem::path in = dir / "stdin.txt", err = dir / "stderr.txt";
    // The temporary stream closes at the end of the statement, so the input is on disk before the
    // shell opens it. With the default input the game meets the end of file at once.
    std::ofstream(in) << input;
    const std::string cmd = std::string(MM_BINARY_DIR) + "/mask-market " + arguments + " < '" + in.string() +
                            "' 2> '" + err.string() + "'";
    GameRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    // The exit code is still -1 here, so a shell that never started fails the caller's exit code
    // check.
    if (!pipe) return run;
    char buffer[1 << 16];
    std::string line;
    while (fgets(buffer, sizeof buffer, pipe)) {
        // fgets hands over at most 65535 characters at a time, so a longer line arrives in pieces
        // and is joined until its newline comes. Text after the last newline is not kept.
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            // With exceptions off, text that is not JSON becomes a discarded value and still
            // counts as a line, so stray output upsets the line counts the tests check.
            run.lines.push_back(nlohmann::json::parse(line, nullptr, false));
            line.clear();
        }
    }
    // pclose waits for the process to end, so the error file is complete when it is read below.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ostringstream text;
    text << std::ifstream(err).rdbuf();
    run.errors = text.str();
    return run;
}

// Binary mode keeps every byte as stored. A missing or empty file gives an empty string, which the
// callers' checks on position or size then catch.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(Replay, BotSessionReplaysHeadlessToTheSameLevelEndsAndEndState) {
    const TestSupport::TempDir temp("replay-bot");
    const std::filesystem::path& dir = temp.Root();
    const auto file = dir / "bot.rec";
    const GameRun bot = Game(dir, "--autoplay 2 --seed 11 --window 420x760 --data-dir '" +
                                      (dir / "data").string() + "' --record '" + file.string() + "'");
    ASSERT_EQ(bot.exitCode, 0) << bot.errors;
    ASSERT_EQ(bot.lines.size(), 2u);

    // The replay gets only the file: no seed, window size or data folder is passed, although the
    // recorded run had all three.
    const GameRun replay = Game(dir, "--headless --replay '" + file.string() + "'");
    ASSERT_EQ(replay.exitCode, 0) << replay.errors;
    ASSERT_EQ(replay.lines.size(), 3u) << "one line per level end, then the verdict";
    // The bound of 2 leaves out the third line, the verdict, which has no counterpart in the bot's
    // output.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(replay.lines[i]["mask"].get<double>(), bot.lines[i]["mask"].get<double>());
        EXPECT_EQ(replay.lines[i]["result"], bot.lines[i]["result"]);
    }
    const nlohmann::json& verdict = replay.lines.back();
    EXPECT_EQ(verdict["replay"], "match") << verdict.dump();
    EXPECT_EQ(verdict["frames"], verdict["recordedFrames"]);
    EXPECT_DOUBLE_EQ(verdict["gold"].get<double>(), bot.lines.back()["gold"].get<double>());
    // If the bot's last line says level 2, the verdict must say 3. A lost level does not move the
    // counter, so this also relies on seed 11 winning the last level.
    EXPECT_EQ(verdict["level"].get<int>(), bot.lines.back()["level"].get<int>() + 1)
        << "the counter has moved on to the next level";
}

TEST(Replay, ConsoleRecordingRestartsTheGameAndADivergingReplayNamesTheFrame) {
    const TestSupport::TempDir temp("replay-console");
    const std::filesystem::path& dir = temp.Root();
    const auto file = dir / "console.rec";
    // Ten commands give ten answers, so an answer's index is its command's place in the script: 1
    // is the record start, 4 the click, 5 the step after it, and 7 and 8 the two stops.
    const GameRun session =
        Game(dir, "--headless --console --seed 3 --data-dir '" + (dir / "data").string() + "'",
             "step 1\nrecord start " + file.string() +
                 "\nstate\nstep 25\nclick UICanvas/MenuPanel/MainMenu/StartButton\nstep 4\n"
                 "record\nrecord stop\nrecord stop\nquit\n");
    ASSERT_EQ(session.exitCode, 0) << session.errors;
    ASSERT_EQ(session.lines.size(), 10u);
    EXPECT_TRUE(session.lines[1]["ok"]);
    // The first step has already moved the clock, so a time of zero here can only come from a
    // restart.
    EXPECT_NEAR(session.lines[2]["realTime"].get<double>(), 0.0, 1e-6) << "recording starts a fresh game";
    EXPECT_TRUE(session.lines[4]["ok"]) << session.lines[4].dump();
    EXPECT_EQ(session.lines[5]["state"], "Gameplay");
    EXPECT_EQ(session.lines[6]["recording"], true);
    EXPECT_TRUE(session.lines[7]["ok"]);
    EXPECT_FALSE(session.lines[8]["ok"]) << "a second stop has nothing to stop";

    const GameRun replay = Game(dir, "--headless --replay '" + file.string() + "'");
    ASSERT_EQ(replay.exitCode, 0) << replay.errors;
    EXPECT_EQ(replay.lines.back()["replay"], "match");
    EXPECT_EQ(replay.lines.back()["state"], "Gameplay");

    // The same recording with the tap aimed elsewhere: the replay stops where the tap fails.
    std::string bytes = ReadBytes(file);
    const size_t at = bytes.find("MainMenu/StartButton");
    ASSERT_NE(at, std::string::npos);
    // Both names have 8 characters, so the file keeps its size and everything after the name stays
    // in place; only the tap's target changes.
    bytes.replace(at, 8, "MainMenX");
    WriteBytes(dir / "changed.rec", bytes);
    const GameRun changed = Game(dir, "--headless --replay '" + (dir / "changed.rec").string() + "'");
    EXPECT_EQ(changed.exitCode, 1);
    const nlohmann::json& verdict = changed.lines.back();
    EXPECT_EQ(verdict["replay"], "diverged");
    EXPECT_NE(verdict["error"].get<std::string>().find("frame "), std::string::npos) << verdict.dump();
    EXPECT_NE(verdict["error"].get<std::string>().find("MainMenX"), std::string::npos) << verdict.dump();
}

TEST(Replay, RecordingsOfOtherContentOrDamagedFilesAreRefused) {
    const TestSupport::TempDir temp("replay-refused");
    const std::filesystem::path& dir = temp.Root();
    const auto file = dir / "short.rec";
    ASSERT_EQ(Game(dir,
                   "--headless --console --data-dir '" + (dir / "data").string() + "' --record '" +
                       file.string() + "'",
                   "step 1\nquit\n")
                  .exitCode,
              0);
    std::string bytes = ReadBytes(file);
    // The edit below covers bytes 8 to 23, so the file has to be longer than 24 bytes for it to
    // stay inside.
    ASSERT_GT(bytes.size(), 24u);
    // The header: "MMREC", format, 'H', then the content version's length and its 16 hex digits.
    ASSERT_EQ(bytes[7], 16);
    std::string other = bytes;
    other.replace(8, 16, "0123456789abcdef");
    WriteBytes(dir / "other.rec", other);
    const GameRun refused = Game(dir, "--headless --replay '" + (dir / "other.rec").string() + "'");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errors.find("made with content version 0123456789abcdef"), std::string::npos)
        << refused.errors;

    WriteBytes(dir / "junk.rec", "not a recording");
    const GameRun junk = Game(dir, "--headless --replay '" + (dir / "junk.rec").string() + "'");
    EXPECT_EQ(junk.exitCode, 1);
    EXPECT_NE(junk.errors.find("is not a session recording"), std::string::npos) << junk.errors;

    // Cut off mid-way (a killed session): what is there still replays, with a note on the log.
    WriteBytes(dir / "cut.rec", bytes.substr(0, bytes.size() - 5));
    const GameRun cut = Game(dir, "--headless --replay '" + (dir / "cut.rec").string() + "'");
    // A recording that ends early is not a divergence, so the exit code stays 0, unlike the
    // refused files above.
    EXPECT_EQ(cut.exitCode, 0) << cut.errors;
    EXPECT_NE(cut.errors.find("recording"), std::string::npos);
}

}  // namespace
