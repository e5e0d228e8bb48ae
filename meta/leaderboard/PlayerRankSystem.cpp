/*
 * Turns a success rate into rank and score gains, stores the results and hands the old values and
 * the gains to the leaderboard panel to play. Awake repairs the scene's settings first, then loads
 * the stored progress and subscribes to the panel's first-place event. PlayPendingTurn leads
 * through StartLeaderboard, which draws a rate, to UpdateLeaderboard, which does the work. A lower
 * rank is better, so rank gains are subtracted while score gains are added.
 */
#include "meta/leaderboard/PlayerRankSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "game/LevelSaveData.h"
#include "game/PlayerPrefKeys.h"
#include "meta/leaderboard/LeaderboardPanel.h"

MM_REFLECT(UI::Leaderboard::PlayerRankSystem, "PlayerRankSystem") {
    using T = UI::Leaderboard::PlayerRankSystem;
    // currentRank and playerScore are marked FieldNotSaved because Init overwrites both from the
    // preference store.
    type.Base<Game::PlayerRankSystemBase>()
        .Field("leaderboardPanel", &T::leaderboardPanel)
        .Field("playerStartRank", &T::playerStartRank)
        .Field("scoreIncrease", &T::scoreIncrease)
        .Field("rankIncrease", &T::rankIncrease)
        .Field("currentRank", &T::currentRank, Engine::FieldNotSaved)
        .Field("playerScore", &T::playerScore, Engine::FieldNotSaved)
        .Field("pendingBadge", &T::pendingBadge);
}

namespace UI::Leaderboard {

using Game::PlayerPrefKeys;

namespace {

// Replaces a reversed or negative range with an ordered one that starts at zero or above; a range
// of (50, -5) becomes (0, 50). The error is logged before the assignment so that it still quotes
// the original numbers.
void CheckRange(IntRange& range, const char* name, const Engine::GameObject& go) {
    if (range.max >= range.min && range.min >= 0) return;
    Engine::Log::Error("PlayerRankSystem '", go.Path(), "': ", name, " (", range.min, ", ", range.max,
                       ") is not a range of gains; (", std::max(0, std::min(range.min, range.max)), ", ",
                       std::max(0, std::max(range.min, range.max)), ") is used");
    range = {std::max(0, std::min(range.min, range.max)), std::max(0, std::max(range.min, range.max))};
}

}  // namespace

// The factor scales the span but not the minimum, so rate 0 gives exactly range.min. For a range
// of 20 to 50, rate 0.2 and factor 0.8, the sum is 0.8 × 30 × 0.2 + 20 = 24.8, cut to 24. With a
// factor above 1 and a high rate the gain can exceed range.max.
int PlayerRankSystem::Gain(const IntRange& range, float successRate, float factor) {
    return static_cast<int>(std::trunc(factor * static_cast<float>(range.max - range.min) * successRate +
                                       static_cast<float>(range.min)));
}

void PlayerRankSystem::Awake() {
    if (playerStartRank < 2) {
        Engine::Log::Error("PlayerRankSystem '", gameObject->Path(), "': playerStartRank ", playerStartRank,
                           " would be first place at once; 2 is used");
        playerStartRank = 2;
    }
    CheckRange(rankIncrease, "rankIncrease", *gameObject);
    CheckRange(scoreIncrease, "scoreIncrease", *gameObject);
    // Init must follow the check of playerStartRank, since it uses that value as the rank when
    // none is stored.
    Init();
    Engine::PreferenceStore& store = PlayerPrefKeys::Store();
    if (!store.HasKey(PlayerPrefKeys::Keys::LeaderboardTurnLevel))
        store.SetInt(PlayerPrefKeys::Keys::LeaderboardTurnLevel, Save::LevelSaveData::GetLevel());
    if (LeaderboardPanel* panel = leaderboardPanel.Get())
        panel->OnReachFirstPlace.Subscribe(this, &PlayerRankSystem::OnReachFirstPlace);
    RefreshBadge();
}

// With no stored counter the current level stands in for it, so the comparison is equal and
// nothing is pending.
bool PlayerRankSystem::HasPendingTurn() const {
    const int last = PlayerPrefKeys::Store().GetInt(PlayerPrefKeys::Keys::LeaderboardTurnLevel,
                                                    Save::LevelSaveData::GetLevel());
    return Save::LevelSaveData::GetLevel() > last;
}

bool PlayerRankSystem::PlayPendingTurn() {
    if (!HasPendingTurn()) return false;
    // The counter is stored before RefreshBadge, which asks HasPendingTurn again and would
    // otherwise leave the badge showing.
    PlayerPrefKeys::Store().SetInt(PlayerPrefKeys::Keys::LeaderboardTurnLevel,
                                   Save::LevelSaveData::GetLevel());
    RefreshBadge();
    StartLeaderboard(nullptr);
    return true;
}

void PlayerRankSystem::RefreshBadge() {
    if (Engine::GameObject* badge = pendingBadge.Get()) badge->SetActive(HasPendingTurn());
}

void PlayerRankSystem::Init() {
    Engine::PreferenceStore& store = PlayerPrefKeys::Store();
    currentRank = store.GetInt(PlayerPrefKeys::Keys::PlayerRank, playerStartRank);
    playerScore = store.GetInt(PlayerPrefKeys::Keys::PlayerScore, PlayerPrefKeys::Defaults::PlayerScore);
}

void PlayerRankSystem::StartLeaderboard(std::function<void()> onFinishCallback) {
    UpdateLeaderboard(GetWorld().random.Range(MinRandomSuccessRate, MaxRandomSuccessRate),
                      std::move(onFinishCallback));
}

void PlayerRankSystem::UpdateLeaderboard(float successRate, std::function<void()> onFinishCallback) {
    // The negated test also catches NaN, for which both comparisons are false. NaN is then mapped
    // to 0 separately, because std::clamp cannot bring it into range.
    if (!(successRate >= 0.0f && successRate <= 1.0f)) {
        Engine::Log::Error("PlayerRankSystem: success rate ", successRate, " is outside 0..1; clamped");
        successRate = std::isnan(successRate) ? 0.0f : std::clamp(successRate, 0.0f, 1.0f);
    }
    LeaderboardPanel* panel = leaderboardPanel.Get();
    if (!panel) {
        Engine::Log::Error("PlayerRankSystem '", gameObject->Path(),
                           "': no leaderboard panel; the turn is not played");
        // The callback still runs without a panel, so a caller that waits for it to continue its
        // flow is not left hanging.
        if (onFinishCallback) onFinishCallback();
        return;
    }
    panel->ShowPanel();

    const int rankGain =
        Gain(rankIncrease, successRate, GetWorld().random.Range(MinGainFactor, MaxGainFactor));
    // The rank stops at 1 however large the gain: from rank 40, a gain of 50 gives -10, which
    // becomes 1. Rank and score use separate random factors, so one turn can be generous with one
    // and sparing with the other.
    int endRank = currentRank - rankGain;
    if (endRank < 2) endRank = 1;
    Engine::PreferenceStore& store = PlayerPrefKeys::Store();
    store.SetInt(PlayerPrefKeys::Keys::PlayerRank, endRank);
    const int scoreGain =
        Gain(scoreIncrease, successRate, GetWorld().random.Range(MinGainFactor, MaxGainFactor));
    store.SetInt(PlayerPrefKeys::Keys::PlayerScore, playerScore + scoreGain);

    // The panel needs the rank and score from before the turn as its starting point, so the
    // members take the new values after this call.
    panel->StartLeaderboard({currentRank, endRank, playerScore, scoreGain}, std::move(onFinishCallback));
    currentRank = endRank;
    playerScore += scoreGain;
}

// Overwrites the rank of 1 that UpdateLeaderboard stored, so the next turn climbs from
// playerStartRank again. The score is kept.
void PlayerRankSystem::OnReachFirstPlace() {
    currentRank = playerStartRank;
    PlayerPrefKeys::Store().SetInt(PlayerPrefKeys::Keys::PlayerRank, currentRank);
}

}  // namespace UI::Leaderboard
