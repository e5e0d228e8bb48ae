#pragma once
// The leaderboard panel: a column of rival rows with the player's row drawn over them, and the
// animation of a rank-progress turn. During a turn the rivals scroll down past the player's row one
// rank per step (the bottom row goes round to the top with a new identity), or, near the top of the
// board, the player's row climbs the slots; the steps slow down towards the end while the rank counts
// down and the score counts up.
//
// A showing goes: started → steps running → finished (the close object shown) → closed by the
// continue button, which deactivates the panel and runs the showing's callback. A turn that ends at
// rank 1 raises OnReachFirstPlace instead, and the showing closes when the league-up panel hides.
//
// The list is built from the stored rank and score on the first opening, and again on the first
// opening after a first place (the rank has started over by then).
//
// Slots: `leaderboardItemData` holds one slot per rival row, top first; the rows are children of
// `content` at their slots' positions (anchored positions, as the rows are centre-anchored in a
// centre-pivoted content).

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/Routine.h"
#include "engine/tween/Tween.h"
#include "meta/leaderboard/LeaderboardData.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
class RectTransform;
}  // namespace Engine::UI

namespace UI::Leaderboard {

class LeaderboardItem;
class LeagueUpPanel;
class PlayerRankSystem;

class LeaderboardPanel : public UI::UIPanel {
public:
    /// Seconds between steps and of a row's glide, before the slow-down (scaled by 0.25 at the start).
    static constexpr float StepInterval = 0.1f;
    static constexpr float StepMoveTime = 0.2f;
    /// Seconds from the start of a turn to its first step.
    static constexpr float StepStartDelay = 0.95f;
    /// Seconds from the last step to the end of the turn.
    static constexpr float EndDelay = 1.0f;
    /// Growth of the wait and the glide time per step over the last steps of a turn...
    static constexpr float SlowDownGrowth = 0.12f;
    /// ...from the step this many steps before the end on.
    static constexpr int SlowDownFrom = 5;
    /// How far the bottom row slides down before it goes round, and above the top slot it comes back.
    static constexpr float WrapDistance = 160.0f;
    /// The player's score count-up of a turn that changes the rank.
    static constexpr float ScoreCountDelay = 0.25f;
    static constexpr float ScoreCountDuration = 0.65f;
    /// The score the first opening counts up from (stored score minus this).
    static constexpr int FirstOpeningScoreGain = 20;
    /// Score of the bottom rival when the list is first filled.
    static constexpr int BottomRivalScore = 125;
    /// Rank of rival row i when the list is first filled: FirstRivalRank + i.
    static constexpr int FirstRivalRank = 900;

    /// Raised when a turn ends with the player at rank 1.
    Engine::Event<> OnReachFirstPlace;
    Engine::Ref<PlayerRankSystem> playerRankSystem;
    Engine::Ref<LeagueUpPanel> leagueUpPanel;
    /// The list's container.
    Engine::Ref<Engine::UI::RectTransform> content;
    /// The player's row, drawn over the rival rows.
    Engine::Ref<LeaderboardItem> player;
    /// The rival rows, in slot order from the top.
    std::vector<Engine::Ref<LeaderboardItem>> leaderboardItems;
    /// The slots, from the top.
    std::vector<LeaderboardItemData> leaderboardItemData;
    /// Closes a finished showing.
    Engine::Ref<Engine::UI::Button> continueButton;
    /// Opens the list as a finished showing (the menu's leaderboard button; it plays the rank system's
    /// pending turn instead when there is one).
    Engine::Ref<Engine::UI::Button> showButton;
    /// Opens the customisation panel.
    Engine::Ref<Engine::UI::Button> customizationButton;
    /// Shown when the showing may be closed.
    Engine::Ref<Engine::GameObject> closeButton;
    Engine::Ref<Engine::GameObject> customizationPanel;
    /// Score step between neighbouring rivals when the list is first filled: min to max - 1.
    IntRange increase{7, 15};
    /// The slot the player's row occupies.
    int playerIndex = 1;
    /// `playerIndex` as the scene set it.
    int defaultPlayerIndex = 1;
    /// The current showing may be closed.
    bool isFinished = false;
    /// The list has been built from the stored rank.
    bool isInit = false;
    /// Runs when the current showing closes.
    std::function<void()> OnComplete;

    /// Plays the animation of `data` (a turn from data.startRank to data.endRank, the score from
    /// data.startPoint up by data.scoreIncrease); `onFinish` (may be empty) runs when the showing closes.
    /// A turn already playing is cut short (its rows stand at their slots); its callback still runs, first,
    /// when the showing closes.
    void StartLeaderboard(const PlayerRankData& data, std::function<void()> onFinish);
    /// Opens the list as a finished showing (what showButton does).
    void ShowFinished();
    /// Closes the showing: runs and clears OnComplete, and hides the panel.
    void FinishShowing();
    /// True while a turn's steps are running.
    bool IsPlaying() const { return _sequence.IsRunning(); }

    /// The scores dealt to rival rows over a turn: `count` entries rising from `start` (entry 0) to `end`
    /// (the last) by about one step, (end - start) / (count - 1), each a random part of a step off the
    /// line. Entry count - 1 - playerSlot lies just under `playerEnd` (the rows shown at the end fall
    /// through it), and entry playerSlot + 1 is `playerStart` (the rows first shown rise through it)
    /// unless a short turn's falling entries reach back that far.
    /// With a step below 2 the entries follow the line exactly. `rows` is the number of rival rows;
    /// entry k goes to the row k slots up from the second-last when a turn starts, and entry
    /// rows - 1 + k to the row that comes round to the top at step k.
    static std::vector<int> PointList(Engine::RandomSource& random, int start, int end, int count,
                                      int playerSlot, int playerStart, int playerEnd, int rows);

    void Awake() override;
    void Start() override;
    void OnShowPanel() override;

private:
    Engine::Routine StepSequence(int steps, std::vector<int> points, float interval, float moveTime,
                                 float startDelay);
    void ScrollRows(int step, const std::vector<int>& points, float duration);
    void StopTurn();
    glm::vec3 SlotPosition(int slot) const;
    int RowCount() const { return static_cast<int>(leaderboardItems.size()); }
    void OnContinueClicked();
    void OnShowClicked();
    void OnCustomizationClicked();

    Engine::RoutineHandle _sequence;
    Engine::Tween _scoreCount;
};

}  // namespace UI::Leaderboard
