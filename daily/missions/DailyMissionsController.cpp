/*
 * Ties the missions table to the menu: Awake builds the rows, then subscribes to the buttons, the
 * menu's tick, mission completion, the end of a level and the currency. Level wins and gold gains
 * flow through ProgressOnMission into the matching missions and out again as one event.
 * DailyMission::OnMissionCompleted leads back to UpdateMainReward, which recomputes the main
 * reward from the claims instead of adjusting it. The main claim and the last clearing time are
 * kept in PlayerPrefKeys, so the tick compares times and calls ResetDailyMissions once the period
 * has passed. Table, row template and menu have to be set before Awake runs.
 */
#include "daily/missions/DailyMissionsController.h"

#include <cmath>
#include <string>

#include "daily/missions/DailyMissionItem.h"
#include "daily/missions/RewardIcon.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/EventManager.h"
#include "game/PlayerPrefKeys.h"
#include "game/StoreTransaction.h"
#include "meta/CurrencySaveController.h"
#include "ui/menus/MainMenu.h"

// missionsData, dailyMissionItemPrefab and clock are not registered here, so the code that creates
// the controller has to set the first two itself, as MakePanel does.
MM_REFLECT(Daily::DailyMissionsController, "DailyMissionsController") {
    using T = Daily::DailyMissionsController;
    type.Base<UI::UIPanel>()
        .Field("mainMenu", &T::mainMenu)
        .Field("contentParent", &T::contentParent)
        .Field("dailyMissionsButton", &T::dailyMissionsButton)
        .Field("closeButton", &T::closeButton)
        .Field("timeRemainingText", &T::timeRemainingText)
        .Field("dailyMissionsButtonText", &T::dailyMissionsButtonText)
        .Field("mainRewardClaimButton", &T::mainRewardClaimButton)
        .Field("mainRewardSlider", &T::mainRewardSlider)
        .Field("mainRewardImage", &T::mainRewardImage)
        .Field("mainRewardClaimedImage", &T::mainRewardClaimedImage)
        .Field("mainRewardBG", &T::mainRewardBG)
        .Field("mainRewardAmountText", &T::mainRewardAmountText)
        .Field("mainRewardActiveColor", &T::mainRewardActiveColor)
        .Field("mainRewardDeactiveColor", &T::mainRewardDeactiveColor)
        .Field("missionItems", &T::missionItems);
}

namespace Daily {

Engine::Event<DailyMission::MissionType> DailyMissionsController::OnMissionProgress;
Engine::Event<> DailyMissionsController::OnDailyMissionsReset;
// A new static event needs its own line here, or its subscribers would carry over from one World
// to the next.
MM_STATIC_RESET(DailyMissionsController::OnMissionProgress);
MM_STATIC_RESET(DailyMissionsController::OnDailyMissionsReset);

namespace {

using Casual::Scripts::CurrencySaveController;

// Gives the progress loops an empty list to bind to when there is no table. It returns a reference
// to a static, so both sides of their conditional are const lvalues and the table's vector is not
// copied.
const std::vector<DailyMission>& NoMissions() {
    static const std::vector<DailyMission> none;
    return none;
}

}  // namespace

// ---------------------------------------------------------------- creation

void DailyMissionsController::Awake() {
    // From here on missionsData is not null within Awake, which the row loop relies on.
    if (!missionsData) {
        Engine::Log::Error("DailyMissionsController '", gameObject->Path(),
                           "': no missions table; the built-in missions are listed");
        missionsData = std::make_shared<const DailyMissionsData>(DailyMissionsData::BuiltIn());
    }

    missionItems.clear();
    if (Engine::UI::RectTransform* content = contentParent.Get()) {
        content->transform->DestroyChildren();
        if (!dailyMissionItemPrefab) {
            Engine::Log::Error("DailyMissionsController '", gameObject->Path(),
                               "': no item template; the list stays empty");
        } else {
            for (const DailyMission& mission : missionsData->missions) {
                DailyMissionItem* item = dailyMissionItemPrefab(*content->transform);
                // A mission whose row could not be made is left out of the list but still counts
                // in MainRewardFraction.
                if (!item) continue;
                item->SetMission(mission);
                missionItems.emplace_back(item);
            }
        }
    } else {
        Engine::Log::Error("DailyMissionsController '", gameObject->Path(),
                           "': no content parent; the list stays empty");
    }

    UpdateMainReward();

    if (Engine::UI::Button* b = dailyMissionsButton.Get())
        b->onClick.Subscribe([this] { ShowPanel(); }, this);
    if (Engine::UI::Button* b = closeButton.Get()) b->onClick.Subscribe([this] { HidePanel(true); }, this);
    if (Engine::UI::Button* b = mainRewardClaimButton.Get())
        b->onClick.Subscribe(
            [this] {
                // ClaimMainReward pays without checking anything, so the check belongs to the
                // click.
                if (IsMainRewardClaimable()) ClaimMainReward();
            },
            this);

    if (::UI::MainMenu* menu = mainMenu.Get()) {
        menu->onMainMenuUpdatePerSecond.Subscribe(this, &DailyMissionsController::CheckDailyMissionsReset);
    } else {
        Engine::Log::Error("DailyMissionsController '", gameObject->Path(),
                           "': no main menu; the missions are never cleared");
    }
    DailyMission::OnMissionCompleted.Subscribe(this, &DailyMissionsController::UpdateMainReward);
    Game::EventManager::GameplayFinished.Subscribe(this, &DailyMissionsController::OnGameplayFinished);
    // Read before subscribing, so that gold already owned is the baseline and does not count as
    // earned at the first change.
    _knownGold = CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold);
    CurrencySaveController::OnCurrencyChanged.Subscribe(this, &DailyMissionsController::OnCurrencyChanged);

    // Until the first tick the texts show what the tick will show; a clearing that is due shows the
    // full period it starts.
    const int64_t left = SecondsUntilReset();
    ShowTimeLeft(left < 0 ? static_cast<int64_t>(PeriodSeconds()) : left);

    HidePanel(false);
}

// The mission, gameplay and currency events are statics that do not belong to this controller, so
// a subscription left behind would call into a destroyed object. The menu may already be gone,
// hence the null check.
void DailyMissionsController::OnDestroy() {
    if (::UI::MainMenu* menu = mainMenu.Get())
        menu->onMainMenuUpdatePerSecond.Unsubscribe(this, &DailyMissionsController::CheckDailyMissionsReset);
    DailyMission::OnMissionCompleted.Unsubscribe(this, &DailyMissionsController::UpdateMainReward);
    Game::EventManager::GameplayFinished.Unsubscribe(this, &DailyMissionsController::OnGameplayFinished);
    CurrencySaveController::OnCurrencyChanged.Unsubscribe(this, &DailyMissionsController::OnCurrencyChanged);
}

// ---------------------------------------------------------------- progress

void DailyMissionsController::ProgressOnMission(MissionType type, int amount) {
    bool any = false;
    for (const DailyMission& mission : missionsData ? missionsData->missions : NoMissions()) {
        if (mission.missionType != type) continue;
        any = true;
        mission.AddProgress(amount);
    }
    // Raised once after the loop, so listeners find every mission of the type already updated. It
    // is also raised when the amount was 0, since only a matching type counts.
    if (any) OnMissionProgress.Raise(type);
}

// The argument's type picks the overload: 1 adds one unit, 1.0f sets the fraction. A double
// converts equally well to both and does not compile without a cast.
void DailyMissionsController::ProgressOnMission(MissionType type, float percent) {
    bool any = false;
    for (const DailyMission& mission : missionsData ? missionsData->missions : NoMissions()) {
        if (mission.missionType != type) continue;
        any = true;
        mission.SetCompletionPercent(percent);
    }
    if (any) OnMissionProgress.Raise(type);
}

void DailyMissionsController::OnGameplayFinished(bool success) {
    if (success) ProgressOnMission(MissionType::CompleteLevels, 1);
}

// Turns balance changes into whole units. With 0.5 carried, a rise of 2.75 makes 3.25: 3 units go
// to the missions and 0.25 stays for the next rise.
void DailyMissionsController::OnCurrencyChanged(Game::CurrencyType type, double amount) {
    if (type != Game::CurrencyType::Gold) return;
    const double gained = amount - _knownGold;
    // Updated on a fall as well, so gold earned after spending is measured from the lower balance.
    _knownGold = amount;
    // Written as a negation so that a NaN difference is rejected along with falls and unchanged
    // amounts.
    if (!(gained > 0.0)) return;
    _goldCarried += gained;
    const double units = std::floor(_goldCarried);
    if (units < 1.0) return;
    _goldCarried -= units;
    // The cap keeps the cast within int, whose maximum is 2147483647; a larger double would make
    // the conversion undefined.
    ProgressOnMission(MissionType::EarnGold, static_cast<int>(std::min(units, 2.0e9)));
}

// ---------------------------------------------------------------- main reward

float DailyMissionsController::MainRewardFraction() const {
    // Avoids dividing by zero, and keeps the main reward unclaimable when there are no missions.
    if (!missionsData || missionsData->missions.empty()) return 0.0f;
    int claimed = 0;
    for (const DailyMission& mission : missionsData->missions)
        if (mission.missionCompleted()) ++claimed;
    // 3 claimed of 4 gives 0.75. Equal counts divide to exactly 1.0, so comparing with >= 1.0f
    // needs no tolerance.
    return static_cast<float>(claimed) / static_cast<float>(missionsData->missions.size());
}

bool DailyMissionsController::IsMainRewardClaimable() const {
    return MainRewardFraction() >= 1.0f && !Game::PlayerPrefKeys::GetMainMissionRewardClaimed();
}

// Button and claimed mark exclude each other: below a fraction of 1 without a claim neither shows,
// at 1 the button shows until the claim is stored, and then the mark replaces it. Widgets that are
// not set are skipped.
void DailyMissionsController::UpdateMainReward() {
    const float fraction = MainRewardFraction();
    const bool claimed = Game::PlayerPrefKeys::GetMainMissionRewardClaimed();
    const DailyMission::MissionReward reward =
        missionsData ? missionsData->mainReward : DailyMission::MissionReward{};
    if (Engine::UI::Slider* s = mainRewardSlider.Get()) s->SetValueWithoutNotify(fraction);
    if (Engine::UI::Text* t = mainRewardAmountText.Get()) t->text = std::to_string(reward.amount);
    if (Engine::UI::Image* i = mainRewardImage.Get()) ApplyRewardIcon(*i, reward);
    if (Engine::UI::Image* i = mainRewardClaimedImage.Get()) i->gameObject->SetActive(claimed);
    if (Engine::UI::Button* b = mainRewardClaimButton.Get())
        b->gameObject->SetActive(fraction >= 1.0f && !claimed);
    if (Engine::UI::Image* i = mainRewardBG.Get())
        i->color = claimed ? mainRewardDeactiveColor : mainRewardActiveColor;
}

void DailyMissionsController::ClaimMainReward() {
    Game::StoreTransaction claim;  // the claim and its amount, together
    if (missionsData) missionsData->mainReward.Pay();
    Game::PlayerPrefKeys::SetMainMissionRewardClaimed(true);
    claim.Commit();
    // Redrawn after the claim flag is set, which hides the button and shows the mark.
    UpdateMainReward();
}

// ---------------------------------------------------------------- period

double DailyMissionsController::PeriodSeconds() const {
    const float hours = missionsData ? missionsData->hoursBetweenDailyMissionsResets
                                     : DailyMissionsData::DefaultHoursBetweenResets;
    return static_cast<double>(hours) * 3600.0;
}

// Truncation goes toward zero, so half a second overdue still gives 0 and a negative result means
// at least one full second overdue. CheckDailyMissionsReset compares the untruncated time and can
// therefore clear while this returns 0.
int64_t DailyMissionsController::SecondsUntilReset() const {
    const double elapsed =
        Game::Dates::SecondsBetween(Game::PlayerPrefKeys::GetLastDailyMissionsResetDate(), clock.Now());
    return static_cast<int64_t>(std::trunc(PeriodSeconds() - elapsed));
}

void DailyMissionsController::CheckDailyMissionsReset() {
    double elapsed =
        Game::Dates::SecondsBetween(Game::PlayerPrefKeys::GetLastDailyMissionsResetDate(), clock.Now());
    // Strictly greater: at exactly 72000 s of a 20 h period the texts show "0m 0s" and a later
    // tick clears.
    if (elapsed > PeriodSeconds()) {
        ResetDailyMissions();
        // ResetDailyMissions has just stored the current time, so the texts restart at the full
        // period, "20h 0m" by default.
        elapsed = 0.0;
    }
    ShowTimeLeft(static_cast<int64_t>(std::trunc(PeriodSeconds() - elapsed)));
}

void DailyMissionsController::ResetDailyMissions() {
    // Stores the current time, not the old date plus one period, so several missed periods lead to
    // a single clearing.
    Game::PlayerPrefKeys::SetLastDailyMissionsResetDate(clock.Now());
    if (missionsData)
        for (const DailyMission& mission : missionsData->missions)
            mission.ClearMission();
    Game::PlayerPrefKeys::SetMainMissionRewardClaimed(false);
    UpdateMainReward();
    // Raised last, so listeners find the missions, the main claim and its display already reset.
    OnDailyMissionsReset.Raise();
}

// 11100 s gives "3h 5m": 11100 / 3600 = 3, and 185 whole minutes leave 5 over. Seconds are dropped
// from one hour up, while 3599 s gives "59m 59s".
std::string DailyMissionsController::FormatTimeLeft(int64_t seconds) {
    if (seconds >= 3600)
        return std::to_string(seconds / 3600) + "h " + std::to_string((seconds / 60) % 60) + "m";
    return std::to_string(seconds / 60) + "m " + std::to_string(seconds % 60) + "s";
}

void DailyMissionsController::ShowTimeLeft(int64_t seconds) {
    const std::string text = FormatTimeLeft(seconds);
    if (Engine::UI::Text* t = timeRemainingText.Get()) t->text = text;
    if (Engine::UI::Text* t = dailyMissionsButtonText.Get()) t->text = text;
}

}  // namespace Daily
