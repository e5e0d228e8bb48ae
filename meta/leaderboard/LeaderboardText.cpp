/*
 * Keeps a Text component filled with the localised form of `term`, looking the text up on waking
 * and on each language change.
 */
#include "meta/leaderboard/LeaderboardText.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/services/Localization.h"
#include "engine/ui/Text.h"

MM_REFLECT(UI::Leaderboard::LeaderboardText, "LeaderboardText") {
    using T = UI::Leaderboard::LeaderboardText;
    type.Base<Engine::Component>()
        .Field("text", &T::text)
        .Field("term", &T::term)
        .Field("fallback", &T::fallback);
}

namespace UI::Leaderboard {

void LeaderboardText::Awake() {
    // A Text assigned beforehand is kept; otherwise the one on this object is used, and if there
    // is none, Refresh does nothing.
    if (!text) text = gameObject->GetComponent<Engine::UI::Text>();
    GetWorld().Get<Engine::Localization>().languageChanged.Subscribe([this] { Refresh(); }, this);
    Refresh();
}

void LeaderboardText::Refresh() {
    if (Engine::UI::Text* t = text.Get())
        t->text = GetWorld().Get<Engine::Localization>().TextOr(term, fallback.empty() ? term : fallback);
}

}  // namespace UI::Leaderboard
