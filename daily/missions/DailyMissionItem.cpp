/*
 * Shows one daily mission as a row and lets the player claim its reward. SetMission assigns the
 * mission, and UpdateItem redraws the whole row from the stored state. Progress, reset, data and
 * language events all lead back to UpdateItem, so the row keeps no progress or claim state of its
 * own. A claim takes the same route: the click completes the mission, and the event this raises
 * redraws the row.
 */
#include "daily/missions/DailyMissionItem.h"

#include "daily/missions/DailyMissionsController.h"
#include "daily/missions/RewardIcon.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

MM_REFLECT(Daily::DailyMissionItem, "DailyMissionItem") {
    using T = Daily::DailyMissionItem;
    type.Base<Engine::Component>()
        .Field("titleText", &T::titleText)
        .Field("descriptionText", &T::descriptionText)
        .Field("completionSlider", &T::completionSlider)
        .Field("claimButton", &T::claimButton)
        .Field("rewardImage", &T::rewardImage)
        .Field("rewardAmountText", &T::rewardAmountText)
        .Field("activeColor", &T::activeColor)
        .Field("deactiveColor", &T::deactiveColor)
        .Field("claimedImage", &T::claimedImage)
        .Field("BGImage", &T::BGImage);
}

namespace Daily {

namespace {

constexpr const char* kCompletedTerm = "Mission Completed";

}  // namespace

void DailyMissionItem::Awake() {
    Subscribe();
}

void DailyMissionItem::Subscribe() {
    // Awake and SetMission both come here, and whichever runs first binds the handlers; without
    // the flag the second would bind them again.
    if (_subscribed) return;
    _subscribed = true;
    DailyMissionsController::OnMissionProgress.Subscribe(this, &DailyMissionItem::OnMissionProgress);
    DailyMissionsController::OnDailyMissionsReset.Subscribe(this, &DailyMissionItem::UpdateItem);
    DailyMission::OnMissionDataUpdated.Subscribe(this, &DailyMissionItem::OnMissionDataUpdated);
    // The labels hold text that is already translated, so a language change has to rebuild them.
    GetWorld().Get<Engine::Localization>().languageChanged.Subscribe([this] { UpdateItem(); }, this);
    if (Engine::UI::Button* b = claimButton.Get()) b->onClick.Subscribe(this, &DailyMissionItem::ClaimReward);
}

void DailyMissionItem::OnDestroy() {
    // These events outlive the row, so a handler left behind would be called on a destroyed
    // object.
    DailyMissionsController::OnMissionProgress.Unsubscribe(this, &DailyMissionItem::OnMissionProgress);
    DailyMissionsController::OnDailyMissionsReset.Unsubscribe(this, &DailyMissionItem::UpdateItem);
    DailyMission::OnMissionDataUpdated.Unsubscribe(this, &DailyMissionItem::OnMissionDataUpdated);
    GetWorld().Get<Engine::Localization>().languageChanged.UnsubscribeAll(this);
}

void DailyMissionItem::SetMission(const DailyMission& shown) {
    mission = shown;
    Subscribe();
    UpdateItem();
}

void DailyMissionItem::OnMissionProgress(DailyMission::MissionType type) {
    // The event carries only a type, so every row of that type redraws, whatever its goal.
    if (mission && mission->missionType == type) UpdateItem();
}

void DailyMissionItem::OnMissionDataUpdated(const std::string& id) {
    if (mission && mission->id() == id) UpdateItem();
}

void DailyMissionItem::ClaimReward() {
    // The stored state is read again on each click, so a second click after a claim pays nothing.
    if (!mission || !mission->isComplete() || mission->missionCompleted()) return;
    // No redraw is needed here: CompleteMission raises OnMissionDataUpdated with this mission's
    // id, which reaches UpdateItem.
    mission->CompleteMission();
}

void DailyMissionItem::UpdateItem() {
    // Awake subscribes before a mission need be assigned, so an event can arrive while there is
    // nothing to show.
    if (!mission) return;
    const DailyMission& m = *mission;
    const Engine::Localization& localization = GetWorld().Get<Engine::Localization>();
    const float progress = m.completionPercent();
    // Must match the threshold in DailyMission::isComplete, or the button could show while
    // ClaimReward refuses the click.
    const bool complete = progress >= 1.0f;
    const bool claimed = m.missionCompleted();

    if (Engine::UI::Text* t = titleText.Get()) t->text = localization.Text(m.title);
    if (Engine::UI::Text* t = descriptionText.Get()) {
        if (complete) {
            t->text = localization.Text(kCompletedTerm);
        } else {
            std::string text = localization.Text(m.preDescription) + " ";
            // A goal of 0 is left out, so the two description texts join with one space and no
            // number between them.
            if (m.amount != 0) text += std::to_string(m.amount) + " ";
            t->text = text + localization.Text(m.postDescription);
        }
    }
    if (Engine::UI::Slider* s = completionSlider.Get()) {
        s->gameObject->SetActive(!complete);
        // Sets the bar without raising its change event, since this is a display update and not
        // player input.
        s->SetValueWithoutNotify(progress);
    }
    // The row has three looks: the slider while unfinished, the button once complete, and the
    // claimed image after the claim.
    if (Engine::UI::Button* b = claimButton.Get()) b->gameObject->SetActive(complete && !claimed);
    if (Engine::UI::Image* i = rewardImage.Get()) ApplyRewardIcon(*i, m.reward);
    if (Engine::UI::Text* t = rewardAmountText.Get()) t->text = std::to_string(m.reward.amount);
    if (Engine::UI::Image* i = claimedImage.Get()) i->gameObject->SetActive(claimed);
    if (Engine::UI::Image* i = BGImage.Get()) i->color = claimed ? deactiveColor : activeColor;
}

}  // namespace Daily
