#pragma once
// A fixed text of the daily missions screens in the current language: the text on the same object
// shows the translation of `term` (the term itself when there is none) from its creation on, and again
// whenever the language changes.

#include <string>

#include "engine/core/Component.h"

namespace Daily {

class DailyMissionsLabel : public Engine::Component {
public:
    /// The localisation term shown.
    std::string term;

    /// Shows the current translation of `term`.
    void Refresh();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Daily
