// Kills the game at every store write of one session and checks that every player action of the
// session is either wholly stored or not at all.
//
// The session (the real executable, driven through its console) claims a login reward, claims a daily
// mission, spins the wheel, wins a level and claims its reward multiplier, takes a renovation look and
// buys a runner upgrade. A reference run enumerates its store writes (MM_STORE_WRITE_LOG); then for each
// write k a fresh run is killed with SIGKILL just before write k (MM_STORE_KILL_AT_WRITE=k), its store is
// opened as the next launch opens it, and:
//   - each action is stored or not as a whole: what marks it claimed or bought, and its gold;
//   - actions are stored in the order they were taken (no later action without the earlier ones);
//   - the gold stored is exactly the start gold plus the gold of the actions stored (nothing lost,
//     nothing paid twice): gold spent ⇔ level bought, claim stored ⇔ amount paid, level counter
//     advanced ⇔ base reward paid, renovation index ⇔ the item's look ⇔ its price.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/CurrencyLedger.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each run starts from a saved game at level counter 2: the upgrades show, and the level won takes the
// counter to 3, a renovation level (every third one by default), so one session reaches the renovation.
constexpr int kStartLevel = 2;

constexpr const char* kSession =
    "step 25\n"
    "click UICanvas/MenuPanel/MainMenu/FeatureColumn/LoginRewardsButton\nstep 1\n"
    "click UICanvas/MenuPanel/LoginRewardsPanel/Card/ClaimButton\nstep 3\n"
    "click UICanvas/MenuPanel/LoginRewardsPanel/Card/CloseButton\nstep 1\n"
    "missions progress CompleteLevels 3\n"
    "click UICanvas/MenuPanel/MainMenu/FeatureColumn/DailyMissionsButton\nstep 1\n"
    "click UICanvas/MenuPanel/DailyMissionsPanel/Card/List/Content/Mission0/ClaimButton\nstep 3\n"
    "click UICanvas/MenuPanel/DailyMissionsPanel/Card/CloseButton\nstep 1\n"
    "click UICanvas/MenuPanel/MainMenu/FeatureColumn/SpinWheelButton\nstep 1\n"
    "click UICanvas/MenuPanel/SpinWheelPanel/Card/SpinButton\nstep 8\n"
    "click UICanvas/MenuPanel/SpinWheelPanel/Card/CloseButton\nstep 1\n"
    "click UICanvas/MenuPanel/MainMenu/StartButton\nstep 40\n"
    "click UICanvas/FinishPanel/AcceptButton\nstep 7\n"
    "click UICanvas/FinishSuccessPanel/RewardMultiplier/ClaimButton\nstep 3\n"
    "click UICanvas/ShopRenovationPanel/Content/Option0/GetButton\nstep 12\n"
    "click UICanvas/MenuPanel/MainMenu/UpgradeArea/UpgradeButton0\nstep 1\n"
    "state\n"
    "quit\n";

// The session's actions in the order taken, each with what marks it stored.
struct Action {
    const char* name;
    std::function<bool(const Engine::PreferenceStore&)> stored;
};

const std::vector<Action>& Actions() {
    static const std::vector<Action> actions = {
        {"login reward", [](const auto& p) { return p.GetInt("LoginRewardsDay", 0) == 1; }},
        {"daily mission", [](const auto& p) { return p.GetInt("CompleteLevels3Completed", 0) == 1; }},
        {"wheel spin", [](const auto& p) { return p.HasKey("LastWheelRewardDate"); }},
        {"won level", [](const auto& p) { return p.GetInt("Level", 1) == kStartLevel + 1; }},
        {"reward multiplier", [](const auto& p) { return p.GetInt("DidClaimRewardMultiplier", 0) == 1; }},
        {"renovation", [](const auto& p) { return p.GetInt("ShopRenovationIndex", 0) == 1; }},
        {"runner upgrade", [](const auto& p) { return p.GetInt("GateValue", 0) == 1; }},
    };
    return actions;
}

// The sweep's folder, removed with everything in it when the test program ends.
const fs::path& SweepRoot() {
    static const TestSupport::TempDir root("killsweep");
    return root.Root();
}

fs::path FreshDir(const std::string& name) {
    fs::path dir = SweepRoot() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        Engine::Store seed((dir / "store.db").string());
        seed.Preferences().SetInt("Level", kStartLevel);
    }
    std::ofstream(dir / "session.txt") << kSession;
    return dir;
}

std::string GameCommand(const fs::path& dir, const std::string& env) {
    return env + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(MM_BINARY_DIR) +
           "/mask-market --headless --console --seed 7 --data-dir '" + dir.string() + "' < '" +
           (dir / "session.txt").string() + "' 2>'" + (dir / "stderr.log").string() + "'";
}

struct GameRun {
    fs::path dir;
    FILE* pipe = nullptr;
    std::vector<nlohmann::json> answers;
    int status = 0;
};

void Start(GameRun& run, const std::string& env) {
    run.pipe = popen(GameCommand(run.dir, env).c_str(), "r");
}

void Finish(GameRun& run) {
    if (!run.pipe) return;
    char buffer[1 << 16];
    std::string line;
    while (fgets(buffer, sizeof buffer, run.pipe)) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            run.answers.push_back(nlohmann::json::parse(line, nullptr, false));
            line.clear();
        }
    }
    run.status = pclose(run.pipe);
    run.pipe = nullptr;
}

int CountLines(const fs::path& file) {
    std::ifstream lines(file);
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
        ++count;
    return count;
}

// The gold stored and which actions are stored, as the next launch reads them.
struct Saved {
    double gold = 0.0;
    std::vector<bool> stored;
    std::string look;
    std::vector<Engine::LedgerEntry> ledger;
};

Saved Read(const fs::path& dir) {
    Engine::Store store((dir / "store.db").string());
    EXPECT_TRUE(store.GetDatabase().IsPersistent());
    EXPECT_TRUE(store.GetDatabase().MovedAsidePath().empty()) << "the store was damaged";
    const Engine::PreferenceStore& prefs = store.Preferences();
    Saved saved;
    saved.gold = prefs.GetDouble("GoldCurrency", 0.0);
    for (const Action& action : Actions())
        saved.stored.push_back(action.stored(prefs));
    saved.look = prefs.GetString("RenovationItemCounter", "0_0");
    for (const Engine::LedgerEntry& row : store.Ledger().Rows())
        if (row.currency == "GoldCurrency") saved.ledger.push_back(row);
    return saved;
}

TEST(KillSweep, EveryActionIsWhollyStoredOrNotAtAllAfterAKillAtAnyWrite) {
    // The reference run: every click lands, every action is stored, and its writes are listed.
    GameRun reference{FreshDir("reference")};
    const fs::path log = reference.dir / "writes.log";
    Start(reference, "MM_STORE_WRITE_LOG='" + log.string() + "'");
    Finish(reference);
    ASSERT_EQ(reference.status, 0);
    std::vector<std::string> commands;
    std::istringstream session(kSession);
    for (std::string line; std::getline(session, line);)
        commands.push_back(line);
    ASSERT_EQ(reference.answers.size(), commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i)
        ASSERT_TRUE(reference.answers[i].value("ok", false))
            << commands[i] << ": " << reference.answers[i].dump();
    ASSERT_GE(reference.answers.size(), 2u);
    ASSERT_EQ(reference.answers[reference.answers.size() - 2].value("state", ""), "Menu");
    const Saved full = Read(reference.dir);
    for (std::size_t i = 0; i < Actions().size(); ++i)
        ASSERT_TRUE(full.stored[i]) << Actions()[i].name << " was not stored by the session";
    ASSERT_EQ(full.look, "1_0");

    // Each action changes the gold once, in order: its amount is its ledger row's change.
    ASSERT_EQ(full.ledger.size(), Actions().size()) << "one gold change per action";
    std::vector<double> delta;
    for (const Engine::LedgerEntry& row : full.ledger)
        delta.push_back(row.amount - row.previous);
    for (std::size_t i = 0; i < delta.size(); ++i)
        ASSERT_NE(delta[i], 0.0) << Actions()[i].name;

    const int writes = CountLines(log);
    ASSERT_GT(writes, static_cast<int>(Actions().size()));

    // A run killed before each write.
    const int parallel = std::max(2u, std::thread::hardware_concurrency());
    int killed = 0;
    for (int first = 1; first <= writes; first += parallel) {
        std::vector<GameRun> runs;
        for (int k = first; k < first + parallel && k <= writes; ++k)
            runs.push_back({FreshDir("kill-" + std::to_string(k))});
        for (std::size_t i = 0; i < runs.size(); ++i)
            Start(runs[i], "MM_STORE_KILL_AT_WRITE=" + std::to_string(first + static_cast<int>(i)) +
                               " MM_STORE_WRITE_LOG='" + (runs[i].dir / "writes.log").string() + "'");
        for (GameRun& run : runs)
            Finish(run);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const int k = first + static_cast<int>(i);
            SCOPED_TRACE("killed before write " + std::to_string(k));
            GameRun& run = runs[i];
            // The remote document is read on a worker thread, so a run may write a little more or less
            // than the reference; a run with fewer than k writes ends by itself.
            const bool wasKilled =
                WIFSIGNALED(run.status) || (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 137);
            if (wasKilled)
                ++killed;
            else
                ASSERT_LT(CountLines(run.dir / "writes.log"), k)
                    << "not killed (status " << run.status << ")";
            const Saved saved = Read(run.dir);
            double expected = 0.0;
            bool later = false;  // an earlier action is missing
            for (std::size_t a = 0; a < Actions().size(); ++a) {
                if (!saved.stored[a]) {
                    later = true;
                    continue;
                }
                EXPECT_FALSE(later) << Actions()[a].name << " is stored without the actions before it";
                expected += delta[a];
            }
            EXPECT_EQ(saved.gold, expected) << "gold does not match the actions stored";
            const bool renovated = saved.stored[5];
            EXPECT_EQ(saved.look, renovated ? "1_0" : "0_0") << "the renovation index and look disagree";
            fs::remove_all(run.dir);
        }
    }
    EXPECT_GE(killed, writes - 10) << "most writes of the session were reached";
}

}  // namespace
