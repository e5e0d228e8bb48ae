#pragma once
// One row of the daily missions list: title, description (or "Mission Completed"), progress bar,
// reward icon and amount, the claim button while the goal is met and the reward not yet claimed, and
// the claimed mark. The row redraws whenever its mission may have changed: on OnMissionProgress for
// its type, on OnDailyMissionsReset, on OnMissionDataUpdated with its id, and when the language
// changes. It subscribes when it wakes or when it is first given a mission, whichever comes first, so
// a row built under a hidden panel follows its mission before the panel is ever shown.

#include <glm/vec4.hpp>
#include <optional>
#include <string>

#include "daily/missions/DailyMission.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Button;
class Image;
class Slider;
class Text;
}  // namespace Engine::UI

namespace Daily {

class DailyMissionItem : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> titleText;
    Engine::Ref<Engine::UI::Text> descriptionText;
    /// Shown while the goal is not met.
    Engine::Ref<Engine::UI::Slider> completionSlider;
    /// Shown while the goal is met and the reward not claimed.
    Engine::Ref<Engine::UI::Button> claimButton;
    Engine::Ref<Engine::UI::Image> rewardImage;
    Engine::Ref<Engine::UI::Text> rewardAmountText;
    /// Background while the reward is not claimed.
    glm::vec4 activeColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Background once the reward is claimed.
    glm::vec4 deactiveColor{0.80f, 0.84f, 0.85f, 1.0f};
    /// Shown (with its children) once the reward is claimed.
    Engine::Ref<Engine::UI::Image> claimedImage;
    Engine::Ref<Engine::UI::Image> BGImage;
    /// The mission shown; a row without one draws nothing and its claim button does nothing.
    std::optional<DailyMission> mission;

    /// Shows `shown` and draws it.
    void SetMission(const DailyMission& shown);
    /// Draws the mission's stored state.
    void UpdateItem();
    /// The claim button: claims the mission when its goal is met and it is not claimed yet.
    void ClaimReward();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnMissionProgress(DailyMission::MissionType type);
    void OnMissionDataUpdated(const std::string& id);
    void Subscribe();

    bool _subscribed = false;
};

}  // namespace Daily
