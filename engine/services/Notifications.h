#pragma once
// Local notifications: channels, and notifications scheduled by identifier for a wall-clock fire time.
// The schedule (channels and pending notifications) is kept in notifications.json in the data directory
// when the World's store has one, rewritten after every change (to a temporary file renamed over the old
// one, so a killed process leaves either the old or the new schedule); an in-memory store keeps it in
// memory only.
//
// Delivery: while the game runs, a pending notification whose fire time has come is delivered on the
// next frame: it leaves the schedule, is recorded, logged at info level and announced by `delivered`.
// Notifications that fell due while the game was closed are taken out of the schedule when the service
// is created (before the game rebuilds its schedule) and delivered once, marked `whileClosed`, on the
// first frame. A notification whose fire time is already past when it is sent is accepted as it is and
// delivered on the next frame.
//
// The clock is the system clock plus an offset that the console (`notifications skip S`) or a test may
// move forward, so a script can reach a fire time a day away; tests may replace the clock entirely.
//
// Console:
//   notifications          {"ok":true,"now":"…","channels":[…],"pending":[{"id":101,"channel":"…",
//                          "title":"…","text":"…","fireTime":"2025-01-02T10:00:00Z","in":86400,…}],
//                          "delivered":[…]} (pending soonest first; delivered since start, oldest first)
//   notifications skip S   moves the notification clock S seconds forward; answers like `notifications`

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace Engine {

/// The clock notifications are scheduled on.
using WallClock = std::chrono::system_clock;

/// How strongly a channel's notifications interrupt the player (the platform's levels).
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

/// A category of notifications the player can tell apart.
struct NotificationChannel {
    /// What notifications name to be sent on it.
    std::string id;
    /// What the player sees in the device's settings.
    std::string name;
    NotificationImportance importance = NotificationImportance::Default;
    std::string description;
};

/// What a notification shows, and when.
struct LocalNotification {
    std::string title;
    std::string text;
    /// When it is shown.
    WallClock::time_point fireTime;
    /// Icon resource names as the platform knows them.
    std::string smallIcon;
    std::string largeIcon;
};

/// A notification in the schedule.
struct ScheduledNotification {
    /// Sending under an id replaces the pending notification with that id.
    int id = 0;
    std::string channelId;
    LocalNotification notification;
};

/// A notification that was delivered.
struct DeliveredNotification {
    ScheduledNotification scheduled;
    /// The notification clock when it was delivered.
    WallClock::time_point deliveredAt;
    /// It fell due while the game was closed and is reported at start.
    bool whileClosed = false;
};

class Notifications : public Service {
public:
    /// The schedule's file name inside the data directory.
    static constexpr const char* FileName = "notifications.json";

    /// Loads the schedule from the store's data directory (when it has one), takes out what fell due
    /// while the game was closed, registers the console command and the per-frame delivery.
    explicit Notifications(World& world);
    ~Notifications() override;

    /// Adds `channel`, or replaces the one with the same id. A channel without an id is refused (logged).
    void RegisterChannel(const NotificationChannel& channel);
    /// Every registered channel, in registration order.
    const std::vector<NotificationChannel>& Channels() const { return _channels; }
    /// The channel with `id`, or null.
    const NotificationChannel* FindChannel(std::string_view id) const;

    /// Schedules `notification` on `channelId` under `id`, replacing a pending one with that id. False
    /// (after one error line, nothing scheduled) when the channel is not registered.
    bool Send(const LocalNotification& notification, std::string_view channelId, int id);
    /// Removes the pending notification `id`; nothing when there is none.
    void Cancel(int id);
    /// Removes every pending notification (what was delivered stays delivered).
    void CancelAll();

    /// The pending notifications, soonest first (equal times by id).
    const std::vector<ScheduledNotification>& Pending() const { return _pending; }
    /// The pending notification `id`, or null.
    const ScheduledNotification* Find(int id) const;
    /// Every notification delivered since start (including those that fell due while closed), oldest first.
    const std::vector<DeliveredNotification>& Delivered() const { return _delivered; }

    /// Raised for each delivery, after it is recorded.
    Event<const DeliveredNotification&> delivered;

    /// The notification clock: the clock function (the system clock by default) plus the skipped time.
    WallClock::time_point Now() const;
    /// Replaces the clock function (tests); an empty function restores the system clock.
    void SetClock(std::function<WallClock::time_point()> clock);
    /// Moves the notification clock forward by `seconds` (negative values are refused, logged).
    void Skip(double seconds);

    /// Delivers every pending notification that is due now (the frame calls it; tests may too).
    void Deliver();

    /// Keeps the schedule in `file` from now on and writes it there; an empty path keeps it in memory.
    void SetFile(std::filesystem::path file);
    /// The schedule's file, empty when it is kept in memory.
    const std::filesystem::path& File() const { return _file; }
    /// Replaces the schedule with the one stored in `file`, keeps it there from now on, and takes out
    /// what is already due for the next Deliver to report as delivered while closed. A missing file is
    /// an empty schedule; an unreadable one is logged, moved aside to FILE.broken and read as empty.
    void Load(const std::filesystem::path& file);

    /// The schedule as stored in the file and shown by the console.
    nlohmann::json Describe() const;
    /// `time` as UTC text, "2025-01-02T10:00:00Z".
    static std::string FormatTime(WallClock::time_point time);

private:
    void Save() const;
    void Record(const ScheduledNotification& scheduled, bool whileClosed);
    void SortPending();

    World& _world;
    std::vector<NotificationChannel> _channels;
    std::vector<ScheduledNotification> _pending;
    std::vector<ScheduledNotification> _missed;  // fell due while closed, reported on the next Deliver
    std::vector<DeliveredNotification> _delivered;
    std::function<WallClock::time_point()> _clock;
    WallClock::duration _skipped{0};
    std::filesystem::path _file;
    int _systemId = 0;
};

}  // namespace Engine
