#pragma once
// The game's local notifications. When created it cancels every pending notification, registers the
// game's channel and schedules the general reminder `hours` hours ahead; afterwards it keeps one
// reminder each for the free wheel spin and the next login reward, replaced whenever those features
// announce a new time (FreeSpinReadyWhen, LoginRewardWhen: hours, minutes and seconds from now). A time
// already past is handed to the notification service unchanged.

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"

namespace Daily {

class NotificationManager : public Engine::Component {
public:
    /// The notifications' identifiers.
    enum class NotificationType : int { Default = 100, Login = 101, FreeWheel = 102 };

    /// The channel's name and description, and the icons every notification carries.
    static constexpr const char* ChannelName = "Tavlin Channel";
    static constexpr const char* ChannelDescription = "Generic notifications";
    static constexpr const char* SmallIcon = "icon_0";
    static constexpr const char* LargeIcon = "icon_1";
    /// The free wheel reminder's title.
    static constexpr const char* FreeWheelTitle = "Free Wheel is Ready";
    /// The login reward reminder's title.
    static constexpr const char* LoginTitle = "Daily Login Reward is Ready";
    /// The text of both feature reminders.
    static constexpr const char* ReminderText = "Come back and get your reward";

    /// The general reminder's title and text.
    std::string notificationTitle;
    std::string notificationText;
    /// Hours from start to the general reminder.
    int hours = 24;
    /// The channel every notification is sent on.
    std::string channelId = "tavlin_1";

    /// Subscribes to the two announcements, rebuilds the schedule and sends the general reminder.
    void Awake() override;
    /// Replaces the notification `type` with one firing `secondsFromNow` from now.
    void Send(NotificationType type, const std::string& title, const std::string& text,
              double secondsFromNow);

private:
    void OnFreeSpinReadyWhen(glm::vec3 time);
    void OnLoginRewardWhen(glm::vec3 time);
};

}  // namespace Daily
