/*
 * Keeps the player's league index, stores it and shows it on the leaderboard header. Awake
 * subscribes to the leaderboard panel, then loads and clamps the index. When the panel reports a
 * first place, OnReachFirstPlace raises the index, saves it and passes the old and new leagues to
 * the league-up panel, whose hiding closes the leaderboard showing.
 */
#include "meta/leaderboard/LeagueSystem.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/services/Localization.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteField.h"
#include "engine/ui/Text.h"
#include "game/PlayerPrefKeys.h"
#include "meta/leaderboard/LeaderboardPanel.h"
#include "meta/leaderboard/LeagueUpPanel.h"

namespace UI::Leaderboard {
MM_JSON_VIA_REFLECTION(LeagueData)
}

MM_REFLECT(UI::Leaderboard::LeagueData, "LeagueData") {
    using T = UI::Leaderboard::LeagueData;
    // The icon is a texture pointer, so it is registered through SpriteField instead of the plain
    // Field call used for the name.
    type.Info().fields.push_back(Engine::UI::Detail::SpriteField<T>("leagueIcon", &T::leagueIcon));
    type.Field("leagueName", &T::leagueName);
}

MM_REFLECT(UI::Leaderboard::LeagueSystem, "LeagueSystem") {
    using T = UI::Leaderboard::LeagueSystem;
    type.Base<Engine::Component>()
        .Field("leaderboard", &T::leaderboard)
        .Field("leagueData", &T::leagueData)
        .Field("leagueUpPanel", &T::leagueUpPanel)
        .Field("leagueNameText", &T::leagueNameText)
        .Field("leagueIcon", &T::leagueIcon)
        .Field("currentLeague", &T::currentLeague, Engine::FieldNotSaved);
}

namespace UI::Leaderboard {

using Game::PlayerPrefKeys;

// With no current world there is no localisation to ask, so the term itself is returned.
std::string LeagueSystem::LeagueName(const LeagueData& league) {
    if (Engine::World* world = Engine::World::Current())
        return world->Get<Engine::Localization>().Text(league.leagueName);
    return league.leagueName;
}

void LeagueSystem::Awake() {
    if (LeaderboardPanel* panel = leaderboard.Get()) {
        panel->OnReachFirstPlace.Subscribe(this, &LeagueSystem::OnReachFirstPlace);
        // Refreshing on each showing looks the name up again, so a language change since the last
        // one is picked up.
        panel->OnPanelShown.Subscribe(this, &LeagueSystem::Refresh);
    }
    currentLeague = PlayerPrefKeys::Store().GetInt(PlayerPrefKeys::Keys::League, 0);
    const int last = static_cast<int>(leagueData.size()) - 1;
    // With 5 leagues a stored 7 becomes 4 and a stored -1 becomes 0. An empty list gives last = -1
    // and skips the check, and Refresh then returns early.
    if (last >= 0 && (currentLeague < 0 || currentLeague > last)) {
        // The stored value is kept: a later build with more leagues reads it again.
        Engine::Log::Error("LeagueSystem: stored league ", currentLeague, " is not 0..", last, "; league ",
                           std::clamp(currentLeague, 0, last), " is shown");
        currentLeague = std::clamp(currentLeague, 0, last);
    }
    Refresh();
}

void LeagueSystem::Refresh() {
    if (leagueData.empty()) return;
    const LeagueData& league = leagueData[static_cast<size_t>(
        std::clamp(currentLeague, 0, static_cast<int>(leagueData.size()) - 1))];
    if (Engine::UI::Text* text = leagueNameText.Get()) text->text = LeagueName(league);
    if (Engine::UI::Image* image = leagueIcon.Get()) image->sprite = league.leagueIcon;
}

void LeagueSystem::OnReachFirstPlace() {
    LeagueUpPanel* panel = leagueUpPanel.Get();
    // With 5 leagues, index 4 stops here and nothing is stored; an empty list also ends here.
    if (currentLeague + 1 >= static_cast<int>(leagueData.size())) {
        // The last league: nothing to show, and hiding the league-up panel closes the showing.
        if (panel) panel->HidePanel(false);
        return;
    }
    // Taken before the index moves on, so that ShowChange gets both leagues; the reference stays
    // valid because leagueData is not changed here.
    const LeagueData& old = leagueData[static_cast<size_t>(currentLeague)];
    ++currentLeague;
    PlayerPrefKeys::Store().SetInt(PlayerPrefKeys::Keys::League, currentLeague);
    Refresh();
    if (panel) panel->ShowChange(old, leagueData[static_cast<size_t>(currentLeague)]);
}

}  // namespace UI::Leaderboard
