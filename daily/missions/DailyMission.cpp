/*
 * Moves a mission's progress and claim flag through the preference store and tells listeners about
 * it. Each operation builds the mission's id, reads or writes the values under that key, and
 * raises the events after the writes, so a listener that reads back sees the new state.
 * AddProgress turns units into a fraction and leaves storing to SetCompletionPercent.
 */
#include "daily/missions/DailyMission.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/vec2.hpp>

#include "engine/core/StaticState.h"
#include "game/EventManager.h"
#include "game/PlayerPrefKeys.h"
#include "game/StoreTransaction.h"

namespace Daily {

Engine::Event<const std::string&> DailyMission::OnMissionDataUpdated;
Engine::Event<> DailyMission::OnMissionCompleted;
MM_STATIC_RESET(DailyMission::OnMissionDataUpdated);
MM_STATIC_RESET(DailyMission::OnMissionCompleted);

namespace {

constexpr glm::vec2 kScreenCentre{0.5f, 0.5f};
constexpr int kMinIcons = 5;
constexpr int kMaxIcons = 30;

float Clamp01(float value) {
    // std::clamp would pass NaN through, as its comparisons with NaN are false, and it would end
    // up in the store.
    if (std::isnan(value)) return 0.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

std::string_view ToString(DailyMission::MissionType type) {
    // In enumeration order. These names form the start of the stored keys, so changing one cuts
    // missions off from their saved progress.
    static constexpr std::array<std::string_view, 2> names{"CompleteLevels", "EarnGold"};
    // A negative value becomes a huge unsigned one, so the single test below covers both ends.
    const auto i = static_cast<size_t>(type);
    return i < names.size() ? names[i] : std::string_view{};
}

std::string_view ToString(DailyMission::MissionReward::RewardType type) {
    static constexpr std::array<std::string_view, 2> names{"Gem", "Gold"};
    const auto i = static_cast<size_t>(type);
    return i < names.size() ? names[i] : std::string_view{};
}

// ---------------------------------------------------------------- reward

std::optional<Game::CurrencyType> DailyMission::MissionReward::Currency() const {
    switch (type) {
        case RewardType::Gem:
            return Game::CurrencyType::Gem;
        case RewardType::Gold:
            return Game::CurrencyType::Gold;
    }
    return std::nullopt;
}

int DailyMission::MissionReward::IconCount(int amount) {
    return std::clamp(amount / 3, kMinIcons, kMaxIcons);
}

void DailyMission::MissionReward::Pay() const {
    if (const std::optional<Game::CurrencyType> currency = Currency())
        Game::EventManager::OnGameCurrencyEarned(*currency, kScreenCentre, IconCount(amount), amount);
}

// ---------------------------------------------------------------- stored state

std::string DailyMission::id() const {
    return std::string(ToString(missionType)) + std::to_string(amount);
}

float DailyMission::completionPercent() const {
    return Game::PlayerPrefKeys::GetMissionCompletionPercent(id());
}

bool DailyMission::isComplete() const {
    return completionPercent() >= 1.0f;
}

bool DailyMission::missionCompleted() const {
    return Game::PlayerPrefKeys::GetMissionCompleted(id());
}

void DailyMission::SetCompletionPercent(float percent) const {
    const std::string key = id();
    if (std::abs(Game::PlayerPrefKeys::GetMissionCompletionPercent(key) - percent) < ProgressTolerance)
        return;
    Game::PlayerPrefKeys::SetMissionCompletionPercent(key, Clamp01(percent));
    OnMissionDataUpdated.Raise(key);
}

void DailyMission::AddProgress(int units) const {
    if (amount <= 0) {
        if (units != 0) SetCompletionPercent(units > 0 ? 1.0f : 0.0f);
        return;
    }
    const double goal = amount;
    // Worked in units: a goal of 500 at 0.25 is 125, plus 50 makes 175, stored as 0.35. Doubles
    // keep the sum from overflowing an int.
    const double next = (static_cast<double>(completionPercent()) * goal + units) / goal;
    SetCompletionPercent(Clamp01(static_cast<float>(next)));
}

// Checks neither the goal nor an earlier claim; the caller must do so first, or the reward is paid
// again.
void DailyMission::CompleteMission() const {
    const std::string key = id();
    {
        Game::StoreTransaction claim;  // the claim and its amount, together
        reward.Pay();
        Game::PlayerPrefKeys::SetMissionCompleted(key, true);
        claim.Commit();
    }
    OnMissionDataUpdated.Raise(key);
    OnMissionCompleted.Raise();
}

void DailyMission::ClearMission() const {
    const std::string key = id();
    // Both values are reset before the one event, so no listener sees cleared progress beside an
    // old claim.
    Game::PlayerPrefKeys::SetMissionCompletionPercent(key, 0.0f);
    Game::PlayerPrefKeys::SetMissionCompleted(key, false);
    OnMissionDataUpdated.Raise(key);
}

}  // namespace Daily
