// Local notifications: the schedule and its file, delivery while the game runs, and what fell due while
// it was closed.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/services/Notifications.h"
#include "engine/store/StoreService.h"
#include "tests/engine/services/ServicesTestUtil.h"

namespace {

using namespace std::chrono_literals;
using Engine::LocalNotification;
using Engine::Notifications;
using Engine::WallClock;
using nlohmann::json;

// A fixed instant, so the scripted schedules do not depend on when the test runs.
const WallClock::time_point kStart = WallClock::time_point(1'750'000'000s);

// Holds one data directory across several worlds, so a test can close the game and start it again
// on the same files. Tests about restarts use the real clock; the others script it.
class NotificationsTest : public ::testing::Test {
protected:
    NotificationsTest() { Open(); }

    /// A new World on the same data directory, as a restart of the game.
    void Open() {
        // The old world is destroyed before the new one is made, so two services never share the
        // schedule file. References taken from the old world are dead after this.
        world.reset();
        world = std::make_unique<Engine::World>();
        world->Install(std::make_unique<Engine::StoreService>(Engine::DataDirectory(dir.Root())));
    }
    Notifications& Service() { return world->Get<Notifications>(); }
    /// The service on a clock that only moves when told.
    Notifications& ScriptedService() {
        Notifications& n = Service();
        // The lambda reads the fixture's clock on each call, so changing that member moves the
        // service's time. The clock belongs to this service instance; a service made after a
        // restart starts on its own.
        n.SetClock([this] { return now; });
        return n;
    }
    // Send refuses a channel that was never registered, so tests call this before scheduling.
    void Channel(Notifications& n) {
        n.RegisterChannel(
            {"tavlin_1", "Tavlin Channel", Engine::NotificationImportance::Default, "Generic notifications"});
    }
    static LocalNotification Note(std::string title, WallClock::time_point at) {
        return {std::move(title), "Come back and get your reward", at, "icon_0", "icon_1"};
    }
    std::vector<int> PendingIds() {
        std::vector<int> ids;
        for (const auto& s : Service().Pending())
            ids.push_back(s.id);
        return ids;
    }
    // Parsing with exceptions off turns a missing or malformed file into a discarded value, which
    // fails a test's check instead of throwing.
    json File() { return json::parse(std::ifstream(dir.Path(Notifications::FileName)), nullptr, false); }
    void Step() { world->Step(1.0f / 60.0f); }

    // Declared before the world, so the directory is still there while the services shut down.
    ServicesTest::TempDir dir;
    std::unique_ptr<Engine::World> world;
    WallClock::time_point now = kStart;
};

TEST_F(NotificationsTest, ScheduleIsKeptByIdSoonestFirstAndSurvivesARestart) {
    Notifications& n = ScriptedService();
    Channel(n);
    EXPECT_TRUE(n.Send(Note("General", now + 24h), "tavlin_1", 100));
    EXPECT_TRUE(n.Send(Note("Login", now + 2h), "tavlin_1", 101));
    EXPECT_TRUE(n.Send(Note("Wheel", now + 5h), "tavlin_1", 102));
    // Due in 2, 5 and 24 hours: the list follows the fire times, not the order of sending or the
    // ids.
    EXPECT_EQ(PendingIds(), (std::vector<int>{101, 102, 100}));

    // Sending under a pending id replaces it; cancelling removes only that id.
    EXPECT_TRUE(n.Send(Note("Login later", now + 30h), "tavlin_1", 101));
    // Id 101 moved from 2 to 30 hours, so it goes from first place to last and the list still has
    // three entries.
    EXPECT_EQ(PendingIds(), (std::vector<int>{102, 100, 101}));
    EXPECT_EQ(n.Find(101)->notification.title, "Login later");
    n.Cancel(102);
    // Cancelling an id that is not pending has no effect.
    n.Cancel(555);
    EXPECT_EQ(PendingIds(), (std::vector<int>{100, 101}));

    {
        Engine::LogCapture log;
        // A refused notification returns false, names the channel in the log and leaves nothing
        // pending under its id.
        EXPECT_FALSE(n.Send(Note("Lost", now + 1h), "no_such_channel", 103));
        EXPECT_TRUE(log.Contains("no_such_channel"));
    }
    EXPECT_EQ(n.Find(103), nullptr);

    const json file = File();
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(file["channels"][0]["name"], "Tavlin Channel");
    EXPECT_EQ(file["channels"][0]["importance"], 3);
    // Ids 100 and 101 are left; the replaced and cancelled entries are gone from the file as well.
    EXPECT_EQ(file["pending"].size(), 2u);

    // A restart reads the same schedule back (the system clock is long past kStart + 30 h, so the test
    // schedules against the real clock here).
    n.CancelAll();
    const WallClock::time_point later = WallClock::now() + 24h;
    n.Send(Note("General", later), "tavlin_1", 100);
    // This destroys the world that owns n, so only the reopened service may be used from here on.
    Open();
    Notifications& reopened = Service();
    ASSERT_EQ(reopened.Channels().size(), 1u);
    EXPECT_EQ(reopened.Channels()[0].description, "Generic notifications");
    ASSERT_EQ(reopened.Pending().size(), 1u);
    const auto& s = reopened.Pending()[0];
    EXPECT_EQ(s.id, 100);
    EXPECT_EQ(s.channelId, "tavlin_1");
    EXPECT_EQ(s.notification.largeIcon, "icon_1");
    // The file keeps fire times in whole milliseconds, so the finer part of the real clock is lost
    // on the way and exact equality would fail.
    EXPECT_LT(std::chrono::abs(s.notification.fireTime - later), 1ms);
    EXPECT_TRUE(reopened.Delivered().empty());
}

TEST_F(NotificationsTest, DueNotificationIsDeliveredOnTheNextFrameOnce) {
    Notifications& n = ScriptedService();
    Channel(n);
    std::vector<int> raised;
    n.delivered.Subscribe([&](const Engine::DeliveredNotification& d) { raised.push_back(d.scheduled.id); });
    n.Send(Note("Free Wheel is Ready", now + 10s), "tavlin_1", 102);
    n.Send(Note("Daily Login Reward is Ready", now + 20s), "tavlin_1", 101);
    // A time already past is accepted as it is and delivered on the next frame.
    n.Send(Note("Late", now - 1h), "tavlin_1", 7);
    Engine::LogCapture log;
    Step();
    EXPECT_EQ(raised, std::vector<int>{7});

    // Nine seconds after the start, one short of the first fire time. The world then runs a full
    // second of frames, which would deliver it if the service counted frame time.
    now += 9s;
    world->Advance(1.0);
    EXPECT_EQ(raised, std::vector<int>{7}) << "frames alone do not move the notification clock";
    // Now exactly at the ten-second fire time: a notification is due when the clock reaches its
    // time, not only once it has passed. The one at twenty seconds stays pending.
    now += 1s;
    Step();
    EXPECT_EQ(raised, (std::vector<int>{7, 102}));
    EXPECT_TRUE(log.Contains("Free Wheel is Ready"));
    EXPECT_EQ(PendingIds(), std::vector<int>{101});
    ASSERT_EQ(n.Delivered().size(), 2u);
    // Index 1 is the wheel notification, since the late one was delivered first.
    EXPECT_FALSE(n.Delivered()[1].whileClosed);
    EXPECT_EQ(n.Delivered()[1].deliveredAt, now);
    EXPECT_EQ(File()["pending"].size(), 1u) << "a delivered notification leaves the stored schedule";

    // Skipping the clock forward delivers the rest; later frames deliver nothing twice.
    n.Skip(3600.0);
    world->Advance(0.5);
    EXPECT_EQ(raised, (std::vector<int>{7, 102, 101}));
    EXPECT_TRUE(n.Pending().empty());
}

TEST_F(NotificationsTest, WhatFellDueWhileClosedIsReportedOnceAtStart) {
    Notifications& first = Service();
    Channel(first);
    // Already a minute overdue by the real clock, but no frame runs before the restart, so it is
    // still in the file as pending.
    first.Send(Note("Daily Login Reward is Ready", WallClock::now() - 1min), "tavlin_1", 101);
    first.Send(Note("General", WallClock::now() + 24h), "tavlin_1", 100);
    Open();  // closed before any frame delivered it

    // Opened before the service is first asked for, so messages logged while it loads are caught
    // too.
    Engine::LogCapture log;
    Notifications& second = Service();
    std::vector<bool> raised;
    // Subscribing after the service has loaded is early enough: the overdue notification is raised
    // in a later frame, which gives the game time to attach its handlers.
    second.delivered.Subscribe(
        [&](const Engine::DeliveredNotification& d) { raised.push_back(d.whileClosed); });
    // The game rebuilds its schedule before the first frame; what fell due is reported all the same.
    second.CancelAll();
    EXPECT_TRUE(second.Pending().empty());
    Step();
    Step();
    // Two frames ran but one event came, flagged as due while closed. CancelAll removed the future
    // entry and not this report.
    EXPECT_EQ(raised, std::vector<bool>{true});
    ASSERT_EQ(second.Delivered().size(), 1u);
    EXPECT_EQ(second.Delivered()[0].scheduled.id, 101);
    EXPECT_TRUE(log.Contains("while the game was closed"));

    Open();
    Step();
    EXPECT_TRUE(Service().Delivered().empty()) << "reported once, not again on the next start";
}

TEST_F(NotificationsTest, UnreadableScheduleIsSetAsideAndBadEntriesAreSkipped) {
    // Closed before the file is replaced, so the running service cannot write its own schedule
    // over the test's text.
    world.reset();
    ServicesTest::WriteText(dir.Path(Notifications::FileName), "{ not json");
    {
        Engine::LogCapture log;
        Open();
        EXPECT_TRUE(Service().Pending().empty());
        EXPECT_TRUE(log.Contains("notifications.json"));
    }
    // The unreadable text is kept under a new name, so a later save does not destroy it.
    EXPECT_TRUE(std::filesystem::exists(dir.Path("notifications.json.broken")));

    world.reset();
    // A day ahead by the real clock, so the valid entry is still pending when the service loads
    // and is not delivered instead.
    const auto future =
        std::chrono::duration_cast<std::chrono::milliseconds>((WallClock::now() + 24h).time_since_epoch())
            .count();
    // Each list starts with a bad entry followed by a good one. Importance 9 is out of range while
    // 4 reads as High, and the id "x" is a text where 5 is a number. Skipping must drop just the
    // first of each pair.
    ServicesTest::WriteText(
        dir.Path(Notifications::FileName),
        json{{"channels",
              json::array({{{"id", "tavlin_1"}, {"importance", 9}}, {{"id", "ok"}, {"importance", 4}}})},
             {"pending", json::array({{{"id", "x"}, {"fireTimeMs", future}},
                                      {{"id", 5}, {"fireTimeMs", future}, {"title", "Kept"}}})}}
            .dump());
    Engine::LogCapture log;
    Open();
    Notifications& n = Service();
    ASSERT_EQ(n.Channels().size(), 1u);
    EXPECT_EQ(n.Channels()[0].importance, Engine::NotificationImportance::High);
    EXPECT_EQ(PendingIds(), std::vector<int>{5});
    EXPECT_TRUE(log.Contains("channel 0 is skipped"));
    EXPECT_TRUE(log.Contains("notification 0 is skipped"));
}

TEST_F(NotificationsTest, ConsoleListsTheScheduleAndSkipsTheClock) {
    Notifications& n = ScriptedService();
    Channel(n);
    n.Send(Note("Daily Login Reward is Ready", now + 2h), "tavlin_1", 101);
    Engine::Console& console = world->Get<Engine::Console>();

    json answer = console.ExecuteJson("notifications");
    ASSERT_TRUE(answer["ok"]);
    ASSERT_EQ(answer["pending"].size(), 1u);
    EXPECT_EQ(answer["pending"][0]["id"], 101);
    // The remaining time is given in seconds: two hours are 7200.
    EXPECT_EQ(answer["pending"][0]["in"], 7200.0);
    EXPECT_EQ(answer["pending"][0]["fireTime"], Notifications::FormatTime(now + 2h));
    EXPECT_EQ(answer["channels"][0]["id"], "tavlin_1");

    // A missing amount, a negative one, a word in place of a number and an unknown subcommand all
    // have to fail.
    for (const char* bad :
         {"notifications skip", "notifications skip -5", "notifications skip soon", "notifications now"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(console.ExecuteJson(bad)["ok"]);
    }
    EXPECT_EQ(n.Now(), now) << "a failed command changes nothing";

    // 7200 seconds land exactly on the fire time. The answer already lists the delivery although
    // no frame was stepped, so the command itself delivers what has become due.
    answer = console.ExecuteJson("notifications skip 7200");
    ASSERT_TRUE(answer["ok"]);
    EXPECT_TRUE(answer["pending"].empty());
    ASSERT_EQ(answer["delivered"].size(), 1u);
    EXPECT_EQ(answer["delivered"][0]["title"], "Daily Login Reward is Ready");
    EXPECT_EQ(answer["delivered"][0]["whileClosed"], false);
}

}  // namespace
