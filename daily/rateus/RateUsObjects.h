#pragma once
// Builds the rating request and the local notifications.
//
// Objects:
//   UICanvas/RateUsPanel                 Daily::RateUsPanel, hidden until the request is made (it then
//                                        shows itself over the menu on the return from a won run)
//     Background                         the dim cover that takes every touch behind the card
//     Card                               "Title", "TapOnStars", "Stars/Star1".."Star5" (each with a
//                                        "Star" glyph), "RateButton", "ThankYou", "BackButton" (its
//                                        "Label" is the back button's text); BackButton closes the panel
//   UICanvas/PlatformToast               Daily::PlatformToast: "Card" with "Title" and "Text"
//   RateUsHandler                        Daily::RateUsHandler
//   GameSettingsHandler/NotificationManager
//                                        Daily::NotificationManager, under the settings handler's object
//                                        so that it wakes only after the feature switches were applied
//
// Tunables come from assets/Data/RateUs.json (Daily::RateUsData); texts from the "RateUs" terms.

#include "engine/core/World.h"

namespace Game {
class GameSettingsHandler;
}
namespace UI {
struct UiObjects;
}

namespace Daily {

class NotificationManager;
class PlatformToast;
class RateUsHandler;
class RateUsPanel;

/// The scene values of the rating request and the notifications.
struct RateUsData {
    /// The resource the values are read from.
    static constexpr const char* ResourcePath = "Data/RateUs";

    /// Show the rate-us panel before the store review (else the review starts at once).
    bool isActive = true;
    /// The lowest level counter at which a finished run arms the request.
    int reviewLevel = 3;
    /// Hours from start to the general reminder.
    int hours = 24;

    /// The values of `world`'s asset folder; a missing or broken file, or a value below 1 for
    /// reviewLevel or hours, is logged in one line and that value keeps its default.
    static RateUsData Load(Engine::World& world);
};

/// What BuildRateUsObjects made.
struct RateUsObjects {
    RateUsPanel* panel = nullptr;
    RateUsHandler* handler = nullptr;
    NotificationManager* notificationManager = nullptr;
    PlatformToast* toast = nullptr;
};

/// Creates the objects above and hands the panel and the notification manager to `settingsHandler`
/// (rateUsPanel, notificationManager). Call it before the handler's object is activated and before the
/// first frame. Without a canvas for the panel only the handler and the notifications are built (logged).
RateUsObjects BuildRateUsObjects(Engine::World& world, UI::UiObjects& ui,
                                 Game::GameSettingsHandler& settingsHandler);

}  // namespace Daily
