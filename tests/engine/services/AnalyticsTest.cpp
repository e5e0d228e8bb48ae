/*
 * Checks that analytics and attribution calls become JSON records, held in memory by
 * ServiceRecords and written as lines to one file per service, and that haptics respect their
 * switch. ServiceLogTest gives each test a World whose store writes under a temporary directory;
 * calls go in through the services and come back from the files, the record list or the console.
 * The last two tests use a plain World without that directory.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/Haptics.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/ServiceRecords.h"
#include "engine/store/StoreService.h"
#include "tests/engine/services/ServicesTestUtil.h"

namespace {

using nlohmann::json;

class ServiceLogTest : public ::testing::Test {
protected:
    ServiceLogTest() {
        // Installed in the constructor, so the store is in place before a test body fetches its
        // first service.
        world.Install(std::make_unique<Engine::StoreService>(Engine::DataDirectory(dir.Root())));
    }
    // Declared before world and so destroyed after it: the directory object outlives the store
    // that uses its path.
    ServicesTest::TempDir dir;
    Engine::World world;
};

TEST_F(ServiceLogTest, ReportsAreWrittenAsJsonLinesAndReadBack) {
    auto& analytics = world.Get<Engine::Analytics>();
    auto& attribution = world.Get<Engine::Attribution>();
    // Moves the clock off its start. Nothing advances it again in this test, so unscaledTime can
    // still be compared with the time in the first record.
    world.Advance(0.5);

    analytics.DesignEvent("Rewarded:SpinWheel");
    analytics.DesignEvent("ArcadeSessionTime", 83.25);
    analytics.ProgressionEvent(Engine::ProgressionStatus::Complete, "7");
    // These keys are not in alphabetical order, and nlohmann::json sorts keys when parsing, so the
    // check on order searches the raw line instead.
    analytics.LogEvent(
        "ad_impression",
        {{"ad_source", std::string("Kestrel")}, {"value", 0.0012}, {"currency", std::string("USD")}});
    attribution.TrackEvent("abc123", {{"value", "7"}});
    attribution.TrackAdRevenue({"local_mediation_sdk", 0.0012, "USD", "Kestrel", "unit-1", "Gate"});
    attribution.SetPushToken("token-1");

    const auto analyticsLines = ServicesTest::ReadLines(dir.Path(Engine::AnalyticsFileName));
    ASSERT_EQ(analyticsLines.size(), 4u);
    // Comparing whole objects also rejects extra keys: an event sent without a number must have no
    // value key.
    EXPECT_EQ(json::parse(analyticsLines[0]), json::parse(R"({"service":"analytics","type":"design",
        "name":"Rewarded:SpinWheel","time":)" + json(world.time.unscaledTime).dump() +
                                                          "}"));
    EXPECT_EQ(json::parse(analyticsLines[1])["value"], 83.25);
    EXPECT_EQ(json::parse(analyticsLines[2])["name"], "Complete");
    EXPECT_EQ(json::parse(analyticsLines[2])["progression"], "7");
    // Parameters keep the order they were given in.
    EXPECT_NE(
        analyticsLines[3].find(R"("parameters":{"ad_source":"Kestrel","value":0.0012,"currency":"USD"})"),
        std::string::npos)
        << analyticsLines[3];

    const auto attributionLines = ServicesTest::ReadLines(dir.Path(Engine::AttributionFileName));
    ASSERT_EQ(attributionLines.size(), 3u);
    EXPECT_EQ(json::parse(attributionLines[0])["callbackParameters"], json({{"value", "7"}}));
    const json revenue = json::parse(attributionLines[1]);
    EXPECT_EQ(revenue["name"], "local_mediation_sdk");
    EXPECT_EQ(revenue["revenue"], 0.0012);
    EXPECT_EQ(revenue["placement"], "Gate");
    EXPECT_EQ(json::parse(attributionLines[2])["name"], "token-1");

    // Memory holds the same lines, in the order they were made.
    const auto& all = world.Get<Engine::ServiceRecords>().All();
    // Four analytics records and three attribution records share this one list, so index 4 is the
    // first attribution record.
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all[0].json, analyticsLines[0]);
    EXPECT_EQ(all[4].json, attributionLines[0]);
}

// One command answers for both services, and each call moves the starting point on: first A and
// tok001, then nothing, then only B.
TEST_F(ServiceLogTest, ConsoleAnswersRecordsSinceItsLastCall) {
    auto& analytics = world.Get<Engine::Analytics>();
    auto& console = world.Get<Engine::Console>();
    analytics.DesignEvent("A");
    world.Get<Engine::Attribution>().TrackEvent("tok001");

    json answer = console.ExecuteJson("analytics");
    ASSERT_EQ(answer["ok"], true);
    ASSERT_EQ(answer["records"].size(), 2u);
    EXPECT_EQ(answer["records"][0]["name"], "A");
    EXPECT_EQ(answer["records"][1]["service"], "attribution");

    EXPECT_TRUE(console.ExecuteJson("analytics")["records"].empty());
    analytics.DesignEvent("B");
    answer = console.ExecuteJson("analytics");
    ASSERT_EQ(answer["records"].size(), 1u);
    EXPECT_EQ(answer["records"][0]["name"], "B");
}

// Works without the fixture's StoreService: the record must still be found by its service and
// type.
TEST(ServiceLog, InMemoryStoreKeepsRecordsWithoutFiles) {
    Engine::World world;
    world.Get<Engine::Analytics>().DesignEvent("X");
    EXPECT_EQ(world.Get<Engine::ServiceRecords>().Find("analytics", "design").size(), 1u);
}

TEST(Haptics, DisabledPlaysNothing) {
    Engine::World world;
    auto& haptics = world.Get<Engine::Haptics>();
    int raised = 0;
    // Counts the notifications, so the test can show that the event and the Played list agree: of
    // three calls, the one made while disabled reaches neither, leaving 2 in both.
    haptics.played.Subscribe([&](Engine::HapticType) { ++raised; });
    haptics.Play(Engine::HapticType::LightImpact);
    haptics.SetEnabled(false);
    haptics.Play(Engine::HapticType::Failure);
    haptics.SetEnabled(true);
    haptics.Play(Engine::HapticType::Success);
    ASSERT_EQ(haptics.Played().size(), 2u);
    EXPECT_EQ(haptics.Played()[0].type, Engine::HapticType::LightImpact);
    EXPECT_EQ(haptics.Played()[1].type, Engine::HapticType::Success);
    EXPECT_EQ(raised, 2);
}

}  // namespace
