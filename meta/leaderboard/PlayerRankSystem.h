#pragma once
// The player's rank and score on the leaderboard and the rank-progress turn that improves them. Both
// values are stored ("PlayerRank", "PlayerScore") before a turn's animation starts, so a turn counts
// even when the game is closed during it. Reaching rank 1 starts the rank over at playerStartRank
// (the league moves up, see LeagueSystem).
//
// Turns follow play: once the level counter has moved past the one of the last turn (a level was won
// since), a turn is pending; the menu's leaderboard button then plays it instead of showing the board
// as it stands, and `pendingBadge` marks the button meanwhile. The counter of the last turn is stored
// ("LeaderboardTurnLevel"; a new player starts with the current counter, so nothing is pending).

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/FlowContracts.h"
#include "meta/leaderboard/LeaderboardData.h"

namespace UI::Leaderboard {

class LeaderboardPanel;

class PlayerRankSystem : public Game::PlayerRankSystemBase {
public:
    /// The start rank when the scene sets none.
    static constexpr int DefaultStartRank = 500;
    /// The success rate a turn started without one draws from (uniform).
    static constexpr float MinRandomSuccessRate = 0.2f;
    static constexpr float MaxRandomSuccessRate = 1.0f;
    /// The random factor on a turn's rank and score gains (uniform).
    static constexpr float MinGainFactor = 0.8f;
    static constexpr float MaxGainFactor = 1.1f;

    Engine::Ref<LeaderboardPanel> leaderboardPanel;
    /// The rank of a new player, and the rank after each first place (at least 2).
    int playerStartRank = DefaultStartRank;
    /// Score and rank gained by a turn at success rate 1 (before the random factor): min to max.
    IntRange scoreIncrease{50, 150};
    IntRange rankIncrease{20, 50};
    int currentRank = DefaultStartRank;
    int playerScore = 50;
    /// Shown while a turn is pending (may be empty).
    Engine::Ref<Engine::GameObject> pendingBadge;

    /// Shows the panel and plays one turn at a success rate drawn from 0.2..1.0; `onFinishCallback`
    /// (may be empty) runs when the player closes the panel.
    void StartLeaderboard(std::function<void()> onFinishCallback) override;
    /// The same at `successRate` (0..1; outside it is logged and clamped).
    void UpdateLeaderboard(float successRate, std::function<void()> onFinishCallback);
    /// Reloads currentRank and playerScore from the store.
    void Init();
    /// True when a level was won since the last turn.
    bool HasPendingTurn() const;
    /// Plays the pending turn (StartLeaderboard without a callback); false when none is pending.
    bool PlayPendingTurn();
    /// Shows pendingBadge while a turn is pending.
    void RefreshBadge();

    /// A turn's gain over `range` at `successRate` with the random `factor`: factor × (max − min) ×
    /// rate + min, cut toward zero.
    static int Gain(const IntRange& range, float successRate, float factor);

    void Awake() override;

private:
    void OnReachFirstPlace();
};

}  // namespace UI::Leaderboard
