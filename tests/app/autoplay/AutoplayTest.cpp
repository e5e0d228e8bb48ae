// The autoplay bot run as players run it: the executable with --autoplay, one JSON line per level and
// one per arcade visit.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "tests/support/BotRun.h"

namespace {

using TestSupport::BotRun;
using TestSupport::RunBot;

TEST(Autoplay, PlaysThreeLevelsWithOneParsableLineEach) {
    const BotRun run = RunBot("3", 11);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 3u) << "one line per level and nothing else on standard output";
    int previousLevel = 0;
    double previousTime = -1.0;
    std::string previousResult = "win";
    for (const std::string& text : run.lines) {
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(j.is_object()) << text;
        for (const char* key : {"level", "levelId", "result", "mask", "offer", "bestOffer", "gold", "time"})
            ASSERT_TRUE(j.contains(key)) << key << " missing in " << text;
        EXPECT_EQ(j.size(), j.contains("cause") ? 9u : 8u) << text;
        ASSERT_TRUE(j["level"].is_number_integer()) << text;
        EXPECT_TRUE(j["levelId"].is_number_integer()) << "a played level was built: " << text;
        const std::string result = j["result"];
        EXPECT_TRUE(result == "win" || result == "fail") << text;
        for (const char* key : {"mask", "offer", "bestOffer", "gold", "time"}) {
            ASSERT_TRUE(j[key].is_number()) << key << " in " << text;
            EXPECT_GE(j[key].get<double>(), 0.0) << key << " in " << text;
        }
        const int level = j["level"];
        if (previousResult == "win") {
            EXPECT_EQ(level, previousLevel + 1) << "a won level moves the counter on: " << text;
        } else {
            EXPECT_EQ(level, previousLevel) << "a lost level is played again: " << text;
        }
        EXPECT_GT(j["time"].get<double>(), previousTime) << text;
        if (result == "win") {
            EXPECT_GT(j["offer"].get<double>(), 0.0) << "a won level sold the mask: " << text;
            EXPECT_FALSE(j.contains("cause")) << text;
        } else {
            EXPECT_TRUE(j.contains("cause")) << "a lost level says why: " << text;
        }
        previousLevel = level;
        previousTime = j["time"];
        previousResult = result;
    }
}

// The arcade level opens the factory: the bot plays the visit through the joystick (material carried,
// machines run, the tutorial followed) and reports it on its own line between the level lines.
TEST(Autoplay, PlaysTheArcadeVisitAndReportsItsProduction) {
    const BotRun run = RunBot("5", 11);
    ASSERT_EQ(run.exitCode, 0);
    std::vector<nlohmann::json> visits;
    int levelLines = 0;
    for (const std::string& text : run.lines) {
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(j.is_object()) << text;
        if (j.contains("arcade"))
            visits.push_back(j);
        else
            ++levelLines;
    }
    EXPECT_EQ(levelLines, 5);
    ASSERT_EQ(visits.size(), 1u);
    const nlohmann::json& v = visits[0];
    for (const char* key : {"arcade", "level", "time", "carried", "produced", "piles", "sold", "earned",
                            "spent", "unlockIndex", "arcadeMoney", "upgrades", "tutorial", "bonuses"})
        ASSERT_TRUE(v.contains(key)) << key << " missing in " << v.dump();
    EXPECT_EQ(v.size(), 14u);
    // A new player's first visit follows the tutorial well past its first steps.
    EXPECT_GE(v["tutorial"].get<int>(), 6);
    EXPECT_TRUE(v["bonuses"].is_object());
    EXPECT_GT(v["sold"].get<int>(), 0);
    EXPECT_GT(v["earned"].get<int>(), 0);
    EXPECT_EQ(v["arcade"], 1);
    EXPECT_GT(v["carried"].get<int>(), 0);
    EXPECT_GT(v["produced"].get<int>(), 0);
    ASSERT_TRUE(v["piles"].is_object());
    EXPECT_TRUE(v["piles"].contains("Press/OutputPile"));
}

// The casual profile makes a person's mistakes, the same ones for the same seed; each lost level names
// its cause, and a won level's accepted offer is never above the best offer made.
TEST(Autoplay, CasualProfileIsRepeatableForASeedAndNamesFailCauses) {
    const BotRun first = RunBot("6", 3, "--bot casual");
    const BotRun again = RunBot("6", 3, "--bot casual");
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.lines, again.lines) << "the profile's mistakes come from the game seed";
    for (const std::string& text : first.lines) {
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(j.is_object()) << text;
        if (j.contains("arcade")) continue;
        if (j["result"] == "win") {
            EXPECT_LE(j["offer"].get<double>(), j["bestOffer"].get<double>()) << text;
        } else {
            const std::string cause = j.value("cause", "");
            EXPECT_TRUE(cause == "obstacle" || cause == "value too low" || cause == "no offer accepted")
                << text;
        }
    }
    EXPECT_EQ(RunBot("1", 3, "--bot clumsy").exitCode, 2) << "an unknown profile is refused";
}

// Leaving the factory shows an interstitial over the menu. The casual player waits for it to end and
// then spends the gold it holds, as on every other menu visit; spending the visit under the ad left the
// gold unspent for a whole level.
TEST(Autoplay, CasualBuysUpgradesInTheMenuAfterAFactoryVisit) {
    App::AutoplayOptions options;
    options.levels = 5;
    options.profile = "casual";
    std::vector<App::LevelReport> levels;
    const App::ScratchRunResult result = App::PlayScratchGame(
        4, options, "autoplay-test", [&](const App::LevelReport& r) { levels.push_back(r); });
    ASSERT_EQ(result, App::ScratchRunResult::Played);
    auto bought = [](const App::LevelReport& r) {
        int sum = 0;
        for (int u : r.upgrades)
            sum += u;
        return sum;
    };
    int checked = 0;
    for (size_t i = 1; i < levels.size(); ++i) {
        const App::LevelReport &before = levels[i - 1], &after = levels[i];
        // No factory visit between the two: the factory's money and unlocks stand as they were.
        if (after.unlockIndex == before.unlockIndex && after.arcadeMoney == before.arcadeMoney) continue;
        ASSERT_GT(before.cheapestUpgrade, 0.0);
        ASSERT_GE(before.gold, before.cheapestUpgrade) << "the gold held pays for an upgrade";
        EXPECT_GT(bought(after), bought(before)) << "level " << after.level << ": nothing was bought";
        ++checked;
    }
    EXPECT_GT(checked, 0) << "the five levels take in a factory visit that opens an unlock";
}

TEST(Autoplay, ZeroLevelsEndsAtOnceAndBadCountsAreRefused) {
    // Zero is a valid count that exits with 0 and prints nothing, while a negative or non-numeric
    // count exits with 2.
    const BotRun none = RunBot("0", 12);
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_EQ(RunBot("-1", 12).exitCode, 2);
    EXPECT_EQ(RunBot("many", 12).exitCode, 2);
}

TEST(Autoplay, ReportLineHasTheDocumentedShape) {
    App::LevelReport r;
    r.level = 4;
    r.result = "fail";
    r.mask = 12.5;
    r.time = 1.23456;
    const nlohmann::json j = nlohmann::json::parse(r.ToJsonLine());
    EXPECT_EQ(r.ToJsonLine().find('\n'), std::string::npos);
    EXPECT_EQ(j["level"], 4);
    EXPECT_TRUE(j["levelId"].is_null()) << "no built level reads as null";
    EXPECT_EQ(j["result"], "fail");
    EXPECT_FALSE(j.contains("cause")) << "a line without a cause leaves the key out";
    r.cause = "obstacle";
    EXPECT_EQ(nlohmann::json::parse(r.ToJsonLine())["cause"], "obstacle");
    EXPECT_DOUBLE_EQ(j["mask"].get<double>(), 12.5);
    EXPECT_DOUBLE_EQ(j["time"].get<double>(), 1.235);
}

}  // namespace
