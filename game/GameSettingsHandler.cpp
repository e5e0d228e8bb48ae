/*
 * Takes switched-off features out of the scene in a single pass when the handler awakes. Most
 * switches simply deactivate objects, whereas localisation, sound and the bottom menu are also
 * told through their contract classes. The pass works in one direction: it never activates an
 * object, so one that was authored inactive stays that way even with its switch on.
 */
#include "game/GameSettingsHandler.h"

#include "engine/core/ReflectionBuilder.h"

namespace Game {

// GameSettings is a plain struct, so no base is named. A new switch needs an entry here as well as
// a branch in GameSettingsHandler::Awake.
MM_REFLECT(GameSettings, "GameSettings") {
    type.Field("isLeaderboardActive", &GameSettings::isLeaderboardActive)
        .Field("isNotificationActive", &GameSettings::isNotificationActive)
        .Field("isWheelOfFortuneActive", &GameSettings::isWheelOfFortuneActive)
        .Field("isBottomMenuActive", &GameSettings::isBottomMenuActive)
        .Field("isDailyRewardActive", &GameSettings::isDailyRewardActive)
        .Field("isRatingActive", &GameSettings::isRatingActive)
        .Field("isLoginRewardActive", &GameSettings::isLoginRewardActive)
        .Field("isGemActive", &GameSettings::isGemActive)
        .Field("isLocalizationActive", &GameSettings::isLocalizationActive)
        .Field("isAudioServiceActive", &GameSettings::isAudioServiceActive);
}

MM_REFLECT(GameSettingsHandler, "GameSettingsHandler") {
    type.Base<Engine::Component>()
        .Field("leaderboard", &GameSettingsHandler::leaderboard)
        .Field("leaderboardButton", &GameSettingsHandler::leaderboardButton)
        .Field("notificationManager", &GameSettingsHandler::notificationManager)
        .Field("wheelOfFortune", &GameSettingsHandler::wheelOfFortune)
        .Field("wheelOfFortuneButton", &GameSettingsHandler::wheelOfFortuneButton)
        .Field("dailyReward", &GameSettingsHandler::dailyReward)
        .Field("dailyRewardButton", &GameSettingsHandler::dailyRewardButton)
        .Field("loginReward", &GameSettingsHandler::loginReward)
        .Field("loginRewardButton", &GameSettingsHandler::loginRewardButton)
        .Field("gemPanel", &GameSettingsHandler::gemPanel)
        .Field("rateUsPanel", &GameSettingsHandler::rateUsPanel)
        .Field("localization", &GameSettingsHandler::localization)
        .Field("audioController", &GameSettingsHandler::audioController)
        .Field("bottomMenu", &GameSettingsHandler::bottomMenu);
}

namespace {
// Accepts an empty reference, so a scene may lack a feature's panel or button without the caller
// having to check.
void Deactivate(const Engine::Ref<Engine::GameObject>& object) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(false);
}
}  // namespace

void GameSettingsHandler::Awake() {
    // The switches are read only here, so the asset must be assigned before Awake runs; later
    // changes to it have no effect on the scene.
    if (!gameSettings) return;
    const GameSettings& s = *gameSettings;
    if (!s.isLeaderboardActive) {
        Deactivate(leaderboard);
        Deactivate(leaderboardButton);
    }
    if (!s.isNotificationActive) Deactivate(notificationManager);
    if (!s.isWheelOfFortuneActive) {
        Deactivate(wheelOfFortuneButton);
        Deactivate(wheelOfFortune);
    }
    if (!s.isDailyRewardActive) {
        Deactivate(dailyReward);
        Deactivate(dailyRewardButton);
    }
    if (!s.isLoginRewardActive) {
        Deactivate(loginReward);
        Deactivate(loginRewardButton);
    }
    if (!s.isGemActive) Deactivate(gemPanel);
    if (!s.isRatingActive) Deactivate(rateUsPanel);
    if (LocalizationBase* l = localization.Get()) {
        // Called for both values of the switch, unlike the other features, which are touched only
        // when off. Detection is turned off before English is set, so the device's culture no
        // longer decides the language.
        l->SetLanguageDetection(s.isLocalizationActive);
        if (!s.isLocalizationActive) l->SetCurrentLanguage("English");
    }
    if (!s.isAudioServiceActive)
        if (AudioControllerBase* audio = audioController.Get()) audio->Disable();
    if (!s.isBottomMenuActive) {
        if (Engine::GameObject* menu = bottomMenu.Get()) {
            // Found before deactivating, since inactive children are not searched by default.
            BottomMenuControllerBase* controller =
                menu->GetComponentInChildren<BottomMenuControllerBase>(true);
            menu->SetActive(false);
            // The pointer found above stays usable because SetActive(false) deactivates the object
            // without destroying it. DisablePanel therefore runs on an inactive menu.
            if (controller) controller->DisablePanel();
        }
    }
}

}  // namespace Game
