#pragma once
// The feature switches of a build: a feature whose switch is off is taken out of the scene at start
// (GameSettingsHandler). Every switch is on unless the settings asset says otherwise.

namespace Game {

struct GameSettings {
    bool isLeaderboardActive = true;
    bool isNotificationActive = true;
    bool isWheelOfFortuneActive = true;
    bool isBottomMenuActive = true;
    bool isDailyRewardActive = true;
    bool isRatingActive = true;
    bool isLoginRewardActive = true;
    bool isGemActive = true;
    bool isLocalizationActive = true;
    bool isAudioServiceActive = true;
};

}  // namespace Game
