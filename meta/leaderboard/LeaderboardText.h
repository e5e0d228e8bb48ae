#pragma once
// A text of the leaderboard screens that shows a localisation term: it is set when the object wakes and
// again whenever the language changes (the feature switches may change it after the screens are built).
// A term without a text shows `fallback`, or the term itself when there is none.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Text;
}

namespace UI::Leaderboard {

class LeaderboardText : public Engine::Component {
public:
    /// The text shown (the Text on the same object when empty).
    Engine::Ref<Engine::UI::Text> text;
    std::string term;
    std::string fallback;

    /// Shows the term's text in the current language.
    void Refresh();

    void Awake() override;
};

}  // namespace UI::Leaderboard
