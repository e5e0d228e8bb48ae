#pragma once
// The ad-skip panel: offered instead of a rewarded ad when the player holds ad-skip tickets outside a
// run. It shows the tickets held ("x3") and two buttons: spend a ticket (the reward is paid at once) or
// watch the ad. Either button hides the panel and answers the stored callback once.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace TavlinSDK {

class AdSkipInfoPanel : public Engine::Component {
public:
    /// Shows "x" followed by the tickets held.
    Engine::Ref<Engine::UI::Text> skipperAmountText;
    /// Spends a ticket.
    Engine::Ref<Engine::UI::Button> skipperButton;
    /// Watches the ad instead.
    Engine::Ref<Engine::UI::Button> rewardedButton;
    /// The answer of the current offer: true to spend a ticket, false to watch the ad.
    std::function<void(bool)> onCompleted;

    /// Binds the two buttons and hides the panel (unless it is being shown).
    void Awake() override;

    /// Shows the panel with the tickets held and stores `rewardedCompletion` for the player's answer.
    void ShowPanel(std::function<void(bool)> rewardedCompletion);
    /// The skipper button: hides the panel and answers true.
    void OnSkipperClicked();
    /// The rewarded button: hides the panel and answers false.
    void OnRewardedClicked();
    /// True while the panel is shown.
    bool IsShown() const;

private:
    void Answer(bool spendTicket);
    bool _showing = false;
};

}  // namespace TavlinSDK
