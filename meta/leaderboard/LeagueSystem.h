#pragma once
// The player's league ("League", an index into leagueData, lowest league first). Reaching first place
// on the leaderboard moves the player one league up and shows the change on the league-up panel; in
// the last league the player stays there and the showing simply closes. The leaderboard's header
// shows the current league's badge and localised name (the name term itself when it has no text).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Engine {
class Texture;
}
namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace UI::Leaderboard {

class LeaderboardPanel;
class LeagueUpPanel;

/// One league: its badge and the localisation term of its name.
struct LeagueData {
    std::shared_ptr<Engine::Texture> leagueIcon;
    std::string leagueName;
};

class LeagueSystem : public Engine::Component {
public:
    Engine::Ref<LeaderboardPanel> leaderboard;
    /// The leagues, lowest first.
    std::vector<LeagueData> leagueData;
    Engine::Ref<LeagueUpPanel> leagueUpPanel;
    Engine::Ref<Engine::UI::Text> leagueNameText;
    Engine::Ref<Engine::UI::Image> leagueIcon;
    int currentLeague = 0;

    /// The localised name of `league` (its term when there is no text).
    static std::string LeagueName(const LeagueData& league);
    /// Shows the current league on the header.
    void Refresh();

    void Awake() override;

private:
    void OnReachFirstPlace();
};

}  // namespace UI::Leaderboard
