/*
 * Schedules local reminders, at most one pending for each notification type. Awake subscribes to
 * the two events, clears what was pending, registers the channel and schedules the default
 * reminder; each event then goes through Send, which replaces the earlier reminder of its type.
 */
#include "daily/rateus/NotificationManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/services/Notifications.h"
#include "game/EventManager.h"

MM_REFLECT(Daily::NotificationManager, "NotificationManager") {
    type.Base<Engine::Component>()
        .Field("notificationTitle", &Daily::NotificationManager::notificationTitle)
        .Field("notificationText", &Daily::NotificationManager::notificationText)
        .Field("hours", &Daily::NotificationManager::hours)
        .Field("channelId", &Daily::NotificationManager::channelId);
}

namespace Daily {
namespace {

// Ten years: a longer wait is read as this (the clock's range is far wider, but no reminder needs it).
constexpr double kLongestWait = 10.0 * 365.0 * 86400.0;

// Seconds from now of an announcement's (hours, minutes, seconds).
double SecondsOf(glm::vec3 time) {
    // The vector holds hours, minutes and seconds in x, y and z: (1, 30, 15) gives 15 + 1800 +
    // 3600 = 5415.
    return static_cast<double>(time.z) + static_cast<double>(time.y) * 60.0 +
           static_cast<double>(time.x) * 3600.0;
}

}  // namespace

void NotificationManager::Awake() {
    Game::EventManager::FreeSpinReadyWhen.Subscribe(this, &NotificationManager::OnFreeSpinReadyWhen);
    Game::EventManager::LoginRewardWhen.Subscribe(this, &NotificationManager::OnLoginRewardWhen);
    Engine::Notifications& notifications = GetWorld().Get<Engine::Notifications>();
    // Must come before the Send below, or it would remove the new default reminder too. The wheel
    // and login reminders return when their events are raised again.
    notifications.CancelAll();
    notifications.RegisterChannel(
        {channelId, ChannelName, Engine::NotificationImportance::Default, ChannelDescription});
    Send(NotificationType::Default, notificationTitle, notificationText, static_cast<double>(hours) * 3600.0);
}

void NotificationManager::OnFreeSpinReadyWhen(glm::vec3 time) {
    Send(NotificationType::FreeWheel, FreeWheelTitle, ReminderText, SecondsOf(time));
}

void NotificationManager::OnLoginRewardWhen(glm::vec3 time) {
    Send(NotificationType::Login, LoginTitle, ReminderText, SecondsOf(time));
}

void NotificationManager::Send(NotificationType type, const std::string& title, const std::string& text,
                               double secondsFromNow) {
    Engine::Notifications& notifications = GetWorld().Get<Engine::Notifications>();
    const int id = static_cast<int>(type);
    // Has to be tested before the clamp, which lets NaN through; converting NaN to the clock's
    // whole units has no defined result.
    if (!std::isfinite(secondsFromNow)) {
        Engine::Log::Error("NotificationManager: '", title, "' (id ", id, ") announced for ", secondsFromNow,
                           " seconds from now; it is sent for now");
        secondsFromNow = 0.0;
    }
    // Bounds the value so the conversion below cannot overflow; a negative one remains and gives a
    // time in the past.
    secondsFromNow = std::clamp(secondsFromNow, -kLongestWait, kLongestWait);
    notifications.Cancel(id);
    Engine::LocalNotification notification;
    notification.title = title;
    notification.text = text;
    notification.fireTime = notifications.Now() + std::chrono::duration_cast<Engine::WallClock::duration>(
                                                      std::chrono::duration<double>(secondsFromNow));
    notification.smallIcon = SmallIcon;
    notification.largeIcon = LargeIcon;
    notifications.Send(notification, channelId, id);
}

}  // namespace Daily
