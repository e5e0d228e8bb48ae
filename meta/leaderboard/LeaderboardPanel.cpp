/*
 * Plays rank turns over a fixed set of slots, reusing the same few rival rows. StartLeaderboard
 * stops whatever is playing, deals ranks and scores to the rows and starts StepSequence, which
 * scrolls the rivals or moves the player's row once per step. The index of a row in
 * leaderboardItems is its slot, so any reordering has to keep positions and vector in step. A turn
 * ends either by showing the close object or by raising OnReachFirstPlace; both ways of closing
 * lead to FinishShowing, which runs the stored callback.
 */
#include "meta/leaderboard/LeaderboardPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/PlayerPrefKeys.h"
#include "meta/leaderboard/LeaderboardItem.h"
#include "meta/leaderboard/LeagueUpPanel.h"
#include "meta/leaderboard/PlayerRankSystem.h"

// isFinished and isInit describe the running showing, so they are marked as not saved.
MM_REFLECT(UI::Leaderboard::LeaderboardPanel, "LeaderboardPanel") {
    using T = UI::Leaderboard::LeaderboardPanel;
    type.Base<UI::UIPanel>()
        .Field("playerRankSystem", &T::playerRankSystem)
        .Field("leagueUpPanel", &T::leagueUpPanel)
        .Field("content", &T::content)
        .Field("player", &T::player)
        .Field("leaderboardItems", &T::leaderboardItems)
        .Field("leaderboardItemData", &T::leaderboardItemData)
        .Field("continueButton", &T::continueButton)
        .Field("showButton", &T::showButton)
        .Field("customizationButton", &T::customizationButton)
        .Field("closeButton", &T::closeButton)
        .Field("customizationPanel", &T::customizationPanel)
        .Field("increase", &T::increase)
        .Field("playerIndex", &T::playerIndex)
        .Field("defaultPlayerIndex", &T::defaultPlayerIndex)
        .Field("isFinished", &T::isFinished, Engine::FieldNotSaved)
        .Field("isInit", &T::isInit, Engine::FieldNotSaved);
}

namespace UI::Leaderboard {

using Game::PlayerPrefKeys;

// Two passes fill the list: one rises from `start`, the other falls from `end`. The falling pass
// runs second and wins where both write the same entry. Each pass moves its base value `v` by a
// whole step and re-anchors it on the player's score at one entry, so jitter never accumulates.
std::vector<int> LeaderboardPanel::PointList(Engine::RandomSource& random, int start, int end, int count,
                                             int playerSlot, int playerStart, int playerEnd, int rows) {
    const int n = rows - 1;
    const int N = std::max(count, 1);
    std::vector<int> entries(static_cast<size_t>(N), start);
    // Integer division, so the step rounds towards zero: 88 to 172 over 16 entries gives 84 / 15 =
    // 5, and jitter then draws 1 to 4. A single entry has no neighbour, and the test avoids
    // dividing by zero.
    const int step = N > 1 ? (end - start) / (N - 1) : 0;
    // A step below 2 leaves no room between neighbours: the entries then follow the step exactly,
    // which keeps them in order.
    auto jitter = [step, &random] { return step >= 2 ? random.Range(1, step) : 0; };
    // Returns null outside the list, so the passes can run past its ends when there are few rows.
    auto at = [&entries, N](int index) -> int* {
        return index >= 0 && index < N ? &entries[static_cast<size_t>(index)] : nullptr;
    };

    // Rising from the bottom; entry i + 1 belongs to the rival i rows up from the second-last row.
    int v = start;
    auto rise = [&](int i) {
        int* e = at(i + 1);
        if (!e) return;
        if (i == playerSlot) {
            *e = playerStart;
            // Later entries continue from the player's starting score instead of from the line
            // begun at `start`.
            v = playerStart;
        } else {
            *e = v + jitter();
            v += step;
        }
    };
    for (int i = 0; i <= n - 2; ++i)
        rise(i);
    if (n < N - n + 2)
        for (int index = n; index <= N - n + 1; ++index)
            rise(index - 1);

    // Falling from the top: the rows that end the turn above and around the player.
    v = end;
    // With 16 entries and 7 rows this covers entries 14 down to 8. The lower bound of 1 leaves
    // entry 0 to `start`.
    for (int j = N - 2; j >= std::max(N - n - 2, 1); --j) {
        int* e = at(j);
        if (!e) continue;
        // Entry N - 1 - playerSlot is the one that ends in the player's slot when every step
        // scrolls. With 16 entries and slot 4 that is entry 11: it comes in at the top on step 5
        // and moves down four slots by step 9.
        if (j == N - 1 - playerSlot) {
            *e = playerEnd - jitter();
            v = playerEnd;
        } else {
            *e = v - jitter();
            v -= step;
        }
    }
    // Pins both ends exactly. With a single entry the second write wins and the list holds just
    // `end`.
    entries.front() = start;
    entries.back() = end;
    return entries;
}

void LeaderboardPanel::Awake() {
    // A row reference that does not resolve would stop every turn; such slots are dropped.
    const size_t before = leaderboardItems.size();
    std::erase_if(leaderboardItems, [](const Engine::Ref<LeaderboardItem>& r) { return !r; });
    if (leaderboardItems.size() != before)
        Engine::Log::Error("LeaderboardPanel '", gameObject->Path(), "': ", before - leaderboardItems.size(),
                           " rival rows are missing; the list has ", leaderboardItems.size());
    if (leaderboardItemData.size() != leaderboardItems.size()) {
        if (!leaderboardItemData.empty())
            Engine::Log::Error("LeaderboardPanel '", gameObject->Path(), "': ", leaderboardItemData.size(),
                               " slots for ", leaderboardItems.size(),
                               " rows; the slots are taken from the rows");
        leaderboardItemData.clear();
        // Takes the slots from where the scene put the rows, so it must run before the PlaceAt
        // calls below.
        for (size_t i = 0; i < leaderboardItems.size(); ++i) {
            Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(*leaderboardItems[i]->gameObject);
            leaderboardItemData.push_back({static_cast<int>(i), glm::vec3(rect->anchoredPosition, 0.0f)});
        }
    }
    if (increase.max <= increase.min) {
        Engine::Log::Error("LeaderboardPanel '", gameObject->Path(), "': increase (", increase.min, ", ",
                           increase.max, ") is empty; (7, 15) is used");
        increase = {7, 15};
    }

    if (Engine::UI::Button* b = continueButton.Get())
        b->onClick.Subscribe(this, &LeaderboardPanel::OnContinueClicked);
    // The inner max keeps the upper bound from falling below 0 when there are no rows.
    // StartLeaderboard changes playerIndex later, so the default is taken here, after clamping.
    playerIndex = std::clamp(playerIndex, 0, std::max(RowCount() - 1, 0));
    defaultPlayerIndex = playerIndex;

    // Rivals from the bottom up, each a little ahead of the one below, then in score order.
    const int rows = RowCount();
    // With 7 rows and steps of 7 to 14, the bottom row has 125 and the top row ends up between 167
    // and 209.
    int score = BottomRivalScore;
    for (int i = rows - 1; i >= 0; --i) {
        LeaderboardItem& row = *leaderboardItems[static_cast<size_t>(i)];
        row.PlaceAt(SlotPosition(i));
        row.SetRandomIdentity();
        row.SetRank(FirstRivalRank + i);
        if (i != rows - 1) score += GetWorld().random.Range(increase.min, increase.max);
        row.SetScore(score);
    }
    std::stable_sort(leaderboardItems.begin(), leaderboardItems.end(),
                     [](const Engine::Ref<LeaderboardItem>& a, const Engine::Ref<LeaderboardItem>& b) {
                         return a->score > b->score;
                     });
    // Sorting reorders the vector but does not move the rows, so each is placed again at the slot
    // of its new index.
    for (int i = 0; i < rows; ++i)
        leaderboardItems[static_cast<size_t>(i)]->PlaceAt(SlotPosition(i));

    // The buttons come with the click sound from the UI factory.
    if (Engine::UI::Button* b = showButton.Get())
        b->onClick.Subscribe(this, &LeaderboardPanel::OnShowClicked);
    if (Engine::UI::Button* b = customizationButton.Get())
        b->onClick.Subscribe(this, &LeaderboardPanel::OnCustomizationClicked);
}

void LeaderboardPanel::Start() {
    if (LeaderboardItem* p = player.Get()) p->PlaceAt(SlotPosition(playerIndex));
    if (!IsShown()) HidePanel(false);
    // A turn that ends at rank 1 never shows the close object, so the hiding of the league-up
    // panel is what closes that showing.
    if (LeagueUpPanel* leagueUp = leagueUpPanel.Get())
        leagueUp->OnPanelHidden.Subscribe([this] { FinishShowing(); }, this);
}

void LeaderboardPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    if (Engine::GameObject* close = closeButton.Get()) close->SetActive(false);
    if (isInit) return;
    // Runs before the start rank and the stored values are read, so whatever it changes in them is
    // picked up.
    if (PlayerRankSystem* rankSystem = playerRankSystem.Get()) rankSystem->Init();
    Engine::PreferenceStore& store = PlayerPrefKeys::Store();
    const int startRank =
        playerRankSystem ? playerRankSystem->playerStartRank : PlayerRankSystem::DefaultStartRank;
    const int rank = store.GetInt(PlayerPrefKeys::Keys::PlayerRank, startRank);
    const int score = store.GetInt(PlayerPrefKeys::Keys::PlayerScore, PlayerPrefKeys::Defaults::PlayerScore);
    isInit = true;
    // Equal ranks give a turn with no steps and no score count-up. A stored score of 200 is passed
    // as 180 plus 20, so the rivals are spread around that span.
    StartLeaderboard({rank, rank, score - FirstOpeningScoreGain, FirstOpeningScoreGain}, nullptr);
    // Read after StartLeaderboard, which may have moved the player to another slot. The rival just
    // below then trails by one point, 199 against 200.
    const size_t below = static_cast<size_t>(playerIndex + 1);
    if (below < leaderboardItems.size()) leaderboardItems[below]->SetScore(score - 1);
    // StartLeaderboard left the row at the starting score, and without a rank change nothing
    // counts it up.
    if (LeaderboardItem* p = player.Get()) p->SetScore(score);
}

void LeaderboardPanel::StartLeaderboard(const PlayerRankData& data, std::function<void()> onFinish) {
    // Comes first, so the old routine and count-up cannot write to rows that are about to be dealt
    // new values.
    StopTurn();
    isFinished = false;
    // A showing that is cut short keeps its callback: it runs with this one when the showing closes.
    if (onFinish && OnComplete)
        OnComplete = [first = std::move(OnComplete), second = std::move(onFinish)] {
            first();
            second();
        };
    else if (onFinish)
        OnComplete = std::move(onFinish);
    LeaderboardItem* p = player.Get();
    const int rows = RowCount();
    // Dealing needs at least two rows. The callback stays stored and runs when the showing is
    // closed.
    if (!p || rows < 2) {
        Engine::Log::Error("LeaderboardPanel '", gameObject->Path(),
                           "': no player row or fewer than two rival rows; ", "the turn ends at once");
        if (Engine::GameObject* close = closeButton.Get()) close->SetActive(true);
        isFinished = true;
        return;
    }

    p->SetRank(data.startRank);
    // Near the top of the board the player's row sits higher, so that no rival above it ranks below 1.
    const int slot = data.startRank < defaultPlayerIndex + 1 ? std::clamp(data.startRank - 1, 0, rows - 1)
                                                             : defaultPlayerIndex;
    // With a default slot of 4, a start at rank 3 uses slot 2, which makes the top row rank 1; a
    // start at rank 900 keeps slot 4.
    playerIndex = slot;
    p->PlaceAt(SlotPosition(slot));
    p->SetScore(data.startPoint);

    const int endScore = data.startPoint + data.scoreIncrease;
    // The count-up ends 0.25 + 0.65 = 0.9 seconds in, just before the first step at 0.95.
    if (data.startRank != data.endRank) {
        p->Highlight();
        Engine::Ref<LeaderboardItem> ref(p);
        _scoreCount =
            Engine::DOVirtual::Float(
                static_cast<float>(data.startPoint), static_cast<float>(endScore), ScoreCountDuration,
                [ref](float v) {
                    if (LeaderboardItem* row = ref.Get()) row->SetScore(static_cast<int>(std::lround(v)));
                },
                this)
                .SetDelay(ScoreCountDelay);
    }

    // Margins of 10 to 14 points put the lowest dealt score below the player's start, though not
    // under 0, and the highest above the player's final score.
    const int a = GetWorld().random.Range(10, 15);
    const int b = GetWorld().random.Range(10, 15);
    int steps = data.startRank - data.endRank;
    if (steps < 0) {
        Engine::Log::Error("LeaderboardPanel: a turn from rank ", data.startRank, " down to rank ",
                           data.endRank, " is played without steps");
        steps = 0;
    }
    // Needs rows - 1 entries for the rows dealt now plus one for each step: 10 steps with 7 rows
    // make 16.
    std::vector<int> points = PointList(GetWorld().random, std::max(0, data.startPoint - a), endScore + b,
                                        steps + rows - 1, slot, data.startPoint, endScore, rows);
    // Entries 0 to 5 go to rows 5 up to 0 when there are 7 rows. The last row gets none here; it
    // takes its entry when it goes round to the top.
    for (int k = 0; k <= rows - 2; ++k)
        leaderboardItems[static_cast<size_t>(rows - 2 - k)]->SetScore(points[static_cast<size_t>(k)]);
    // The rival in the player's slot shares the player's rank and lies under that row. A start at
    // rank 900 in slot 4 numbers seven rows 896 to 902.
    for (int i = 0; i < rows; ++i)
        leaderboardItems[static_cast<size_t>(i)]->SetRank(data.startRank + i - slot);

    // The points are moved away here, so this has to stay after the loop that deals them.
    _sequence = Engine::StartRoutine(
        this, StepSequence(steps, std::move(points), StepInterval, StepMoveTime, StepStartDelay));
}

// `points` is taken by value because the coroutine outlives the call that starts it. The player's
// row is looked up again after each wait, since it may be gone by then.
Engine::Routine LeaderboardPanel::StepSequence(int steps, std::vector<int> points, float interval,
                                               float moveTime, float startDelay) {
    if (steps != 0)
        if (LeaderboardItem* p = player.Get()) p->Highlight();
    co_await Engine::WaitForSeconds{startDelay};

    // Ten steps start with a wait of 0.025 and grow by 0.015 a step. The glide time exceeds the
    // wait, so a step can begin while rows are still moving; GlideTo picks them up from where they
    // are.
    float wait = interval * 0.25f;
    float move = moveTime * 0.25f;
    float waitGrowth = steps > 0 ? interval * 1.5f / static_cast<float>(steps) : 0.0f;
    float moveGrowth = steps > 0 ? moveTime * 1.5f / static_cast<float>(steps) : 0.0f;
    for (int k = 0; k < steps; ++k) {
        LeaderboardItem* p = player.Get();
        if (!p) co_return;
        // rank - playerIndex is the rank of the top row. While it is 2 or more there is a rival
        // left to bring in: rank 6 in slot 4 scrolls, then rank 5 climbs to slot 3, and so on up
        // to slot 0 at rank 1.
        if (p->rank - playerIndex >= 2) {
            ScrollRows(k, points, move);
        } else if (playerIndex > 0) {
            --playerIndex;
            p->GlideTo(SlotPosition(playerIndex), move);
        }
        co_await Engine::WaitForSeconds{wait};
        wait += waitGrowth;
        move += moveGrowth;
        // Tested after the growth is added, so the larger growth first shows two steps on. With 10
        // steps it is set at k = 5: the wait is 0.115 at k = 6 and 0.235 at k = 7. Turns of fewer
        // than 5 steps never reach it.
        if (k + SlowDownFrom == steps) waitGrowth = moveGrowth = SlowDownGrowth;
        // Lowered after the wait, so the scroll-or-climb test of the next step sees the new rank.
        if (LeaderboardItem* row = player.Get()) row->SetRank(row->rank - 1);
    }

    if (LeaderboardItem* p = player.Get()) p->StopHighlight();
    co_await Engine::WaitForSeconds{EndDelay};
    const LeaderboardItem* p = player.Get();
    if (p && p->rank <= 1) {
        // The rank starts over: the next opening builds the list again from the stored rank.
        isInit = false;
        OnReachFirstPlace.Raise();
    } else {
        if (Engine::GameObject* close = closeButton.Get()) close->SetActive(true);
        isFinished = true;
    }
}

void LeaderboardPanel::ScrollRows(int step, const std::vector<int>& points, float duration) {
    const int rows = RowCount();
    for (int i = 0; i < rows - 1; ++i)
        leaderboardItems[static_cast<size_t>(i)]->GlideTo(SlotPosition(i + 1), duration);
    LeaderboardItem& last = *leaderboardItems.back();
    // The first rows - 1 entries were dealt at the start, so step 0 with 7 rows takes entry 6.
    const size_t entry = static_cast<size_t>(step + rows - 1);
    if (entry < points.size()) last.SetScore(points[entry]);
    // The new top row must rank one above the old one: with rows 896 to 902, 902 - 7 = 895.
    last.SetRank(last.rank - rows);
    const glm::vec3 offset{0.0f, WrapDistance, 0.0f};
    last.WrapAround(SlotPosition(rows - 1) - offset, SlotPosition(0) + offset, SlotPosition(0), duration);
    // Moves the last element to the front, so that index equals slot again. It has to follow the
    // glides, which still use the old indices.
    std::rotate(leaderboardItems.rbegin(), leaderboardItems.rbegin() + 1, leaderboardItems.rend());
}

// Relies on leaderboardItems being in slot order even in mid-glide, which ScrollRows ensures by
// rotating at once. The player's score stays at whatever the count-up had reached.
void LeaderboardPanel::StopTurn() {
    _sequence.Stop();
    _scoreCount.Kill();
    for (int i = 0; i < RowCount(); ++i)
        leaderboardItems[static_cast<size_t>(i)]->PlaceAt(SlotPosition(i));
    if (LeaderboardItem* p = player.Get()) {
        p->ClearHighlight();
        p->PlaceAt(SlotPosition(playerIndex));
    }
}

void LeaderboardPanel::ShowFinished() {
    ShowPanel();
    // Follows ShowPanel because OnShowPanel hides the close object, and a first opening also
    // clears isFinished through StartLeaderboard.
    if (Engine::GameObject* close = closeButton.Get()) close->SetActive(true);
    isFinished = true;
}

void LeaderboardPanel::FinishShowing() {
    StopTurn();
    isFinished = false;
    // Taken out and cleared before it runs, so a callback that starts a new turn can store its own
    // without being chained to this one. The explicit null is needed because a moved-from
    // std::function has an unspecified value.
    std::function<void()> callback = std::move(OnComplete);
    OnComplete = nullptr;
    // Hidden before the callback runs, so a callback that opens the next showing keeps it open.
    if (IsShown() || gameObject->ActiveSelf()) HidePanel(false);
    if (callback) callback();
}

// Slots outside the list are clamped to the nearest end, and an empty list gives the origin.
glm::vec3 LeaderboardPanel::SlotPosition(int slot) const {
    if (leaderboardItemData.empty()) return glm::vec3(0.0f);
    return leaderboardItemData[static_cast<size_t>(
                                   std::clamp(slot, 0, static_cast<int>(leaderboardItemData.size()) - 1))]
        .position;
}

void LeaderboardPanel::OnContinueClicked() {
    // Clicks while a turn is still playing are ignored, because StartLeaderboard clears
    // isFinished.
    if (isFinished) FinishShowing();
}

void LeaderboardPanel::OnShowClicked() {
    // A true result means the rank system has taken over the showing, so the finished list is not
    // opened on top of it.
    if (PlayerRankSystem* rankSystem = playerRankSystem.Get())
        if (rankSystem->PlayPendingTurn()) return;
    ShowFinished();
}

void LeaderboardPanel::OnCustomizationClicked() {
    if (Engine::GameObject* panel = customizationPanel.Get()) panel->SetActive(true);
}

}  // namespace UI::Leaderboard
