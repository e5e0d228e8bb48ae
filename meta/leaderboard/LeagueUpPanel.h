#pragma once
// The league-up panel: the old league's badge and name give way to the new league's (the animator's
// "LeagueUp" state), and the continue button appears half a second (real time) later. It is hidden
// when created; its continue button hides it with a fade, and every hide closes the leaderboard's
// showing (the leaderboard panel listens to OnPanelHidden).

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "ui/UIPanel.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace UI::Leaderboard {

struct LeagueData;
class LeagueUpAnimator;

class LeagueUpPanel : public UI::UIPanel {
public:
    /// Seconds (real time) from showing a change to showing the continue button.
    static constexpr float ContinueDelay = 0.5f;
    /// Seconds of the fade of a faded hide.
    static constexpr float FadeDuration = 0.25f;

    Engine::Ref<Engine::UI::Image> oldLeagueIcon;
    Engine::Ref<Engine::UI::Image> newLeagueIcon;
    Engine::Ref<Engine::UI::Text> oldLeagueName;
    Engine::Ref<Engine::UI::Text> newLeagueName;
    Engine::Ref<LeagueUpAnimator> animator;
    Engine::Ref<Engine::UI::Button> continueButton;

    /// Shows the panel with the change from `oldLeague` to `newLeague`.
    void ShowChange(const LeagueData& oldLeague, const LeagueData& newLeague);

    void Awake() override;
    /// A faded hide stops taking touches at once and fades out before the object is deactivated.
    void OnHidePanel(bool faded) override;
    void OnShowPanel() override;

private:
    Engine::Tween _continueDelay;
    Engine::Tween _fade;
};

}  // namespace UI::Leaderboard
